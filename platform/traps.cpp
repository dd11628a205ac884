/*
 * Holds the program's installed trap messages and turns a caught failure into at most one message
 * box. reportingTrap picks a handler's table through the installed callback. reportTrapped matches
 * the error code against that table's rows and falls back to its general message. withClosingTrap
 * shows the closing message and then unloads the window. Until installTrapMessages runs, every
 * lookup gets a trap with no rows, and withFailureNumber returns the bare description.
 */
#include "platform/traps.h"
#include "platform/form.h"

namespace {
// Zero-initialised, so every callback is null and there is no title until installTrapMessages
// runs; the functions below test for that.
TrapMessages g_messages{};

// The messages end the description with a full stop; one that ends in its own keeps it
// alone, so that no message reads "..".
QString closed(const QString &description)
{
    const QString trimmed = description.trimmed();
    // Trimming first means trailing blanks do not hide the punctuation: "Datei fehlt. " counts as
    // closed and comes back unchanged, blank included.
    if (trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1Char('!')) || trimmed.endsWith(QLatin1Char('?')))
        return description;
    return description + QStringLiteral(".");
}
} // namespace

void installTrapMessages(const TrapMessages &messages) { g_messages = messages; }

const ReportingTrap &reportingTrap(Trap trap)
{
    if (g_messages.reportingTrap)
        return g_messages.reportingTrap(trap);
    // With no rows, reportTrapped always falls through to generalMessage with the Information
    // icon.
    static const ReportingTrap generalOnly{{}, "", generalMessage, MsgIcon::Information};
    return generalOnly;
}

QString generalMessage(const AppError &error)
{
    return QStringLiteral("Fehlernummer:") + numberText(error.code()) + QStringLiteral("; Beschreibung: ")
           + closed(error.description());
}

QString withFailureNumber(const AppError &error)
{
    return g_messages.withFailureNumber ? g_messages.withFailureNumber(error) : error.description();
}

QString closingTrapMessage(const AppError &error)
{
    return QStringLiteral("Error ") + QString::number(error.code()) + QStringLiteral(": ") + closed(error.description());
}

void withClosingTrap(Form *form, const std::function<void()> &body)
{
    try {
        body();
    } catch (...) {
        const AppError error = currentErrorAsAppError();
        // A failure its detector already reported gets no second box, but the window is still
        // unloaded below.
        if (!error.reported())
            messageBox(closingTrapMessage(error), MsgButtons::Ok, MsgIcon::Exclamation,
                       QString::fromUtf8(g_messages.programTitle ? g_messages.programTitle : ""));
        if (form)
            Forms::unload(form->name());
    }
}

void reportTrapped(const ReportingTrap &trap, const AppError &error)
{
    if (error.reported())
        return;
    for (const TrapRow &row : trap.rows) {
        // The first row with a matching code wins, so a later row with the same code is never
        // shown.
        if (row.code == error.code()) {
            messageBox(QString::fromUtf8(row.message), MsgButtons::Ok, row.icon,
                       QString::fromUtf8(row.title ? row.title : trap.defaultTitle));
            return;
        }
    }
    messageBox(trap.generalMessage(error), MsgButtons::Ok, trap.generalIcon,
               QString::fromUtf8(trap.defaultTitle));
}
