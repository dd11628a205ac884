/*
 * Runs every handler it is given, and turns anything the handler throws into one AppError. That
 * error goes either to a handler installed with setDefaultErrorHandler or to a critical message
 * box, so a failure never reaches the event loop. currentErrorAsAppError does the translation and
 * reportUntrapped does the showing. runGuarded joins them, and the report itself is kept from
 * throwing back out.
 */
#include "platform/guard.h"
#include "platform/messagebox.h"

#include <new>

namespace {
DefaultErrorHandler g_default;
}

void setDefaultErrorHandler(DefaultErrorHandler handler) { g_default = std::move(handler); }

void reportUntrapped(const AppError &error)
{
    // An error that says it was already reported is dropped here, so the user never sees the same
    // failure twice.
    if (error.reported())
        return;
    // An installed handler takes the place of the message box completely.
    if (g_default) {
        g_default(error);
        return;
    }
    messageBox(QStringLiteral("Fehler%1: %2").arg(numberText(error.code()), error.description()),
               MsgButtons::Ok, MsgIcon::Critical);
}

AppError currentErrorAsAppError()
{
    try {
        // Rethrows the exception that is being handled, so this may only be called from inside a
        // catch block. With no active exception the program terminates.
        throw;
    } catch (const AppError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return AppError(ErrorCode::OutOfMemory, QStringLiteral("Nicht genügend Speicher"));
    } catch (const std::exception &) {
        // The library's own words are English and mean nothing to a pupil.
        return AppError(ErrorCode::Internal, QStringLiteral("Unerwarteter interner Fehler"));
    } catch (...) {
        return AppError(ErrorCode::Internal, QStringLiteral("Unbekannter interner Fehler"));
    }
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        const AppError error = currentErrorAsAppError();
        // The report can fail too, for example while a message box is being shown. Catching here
        // keeps that second failure out of the event loop.
        try {
            reportUntrapped(error);
        } catch (...) {
            // Reporting must never take the program down.
        }
    }
}
