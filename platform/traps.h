#pragma once
#include "platform/apperror.h"
#include "platform/guard.h"
#include "platform/messagebox.h"

#include <span>

// The four kinds of error trap a handler can set at its start. The reporting trap
// gets its table of messages from the caller; everything else is mechanism.

struct TrapRow {
    int code;
    const char *message;
    MsgIcon icon;
    const char *title; // nullptr: the trap's standard title
};

struct ReportingTrap {
    std::span<const TrapRow> rows;
    const char *defaultTitle;
    // The message for a code the table does not list.
    QString (*generalMessage)(const AppError &);
    MsgIcon generalIcon;
};

// Shows the message the trap has for this error (exactly one box). A failure that
// its detector already reported ends the handler silently.
void reportTrapped(const ReportingTrap &trap, const AppError &error);

// Runs a handler body under a reporting trap: a failure shows one message and ends
// the body; the steps before it are not undone.
template <class Body>
void withReportingTrap(const ReportingTrap &trap, Body &&body)
{
    try {
        body();
    } catch (...) {
        reportTrapped(trap, currentErrorAsAppError());
    }
}

// Silent trap: any failure ends the body without a message.
template <class Body>
void withSilentTrap(Body &&body)
{
    try {
        body();
    } catch (...) {
    }
}

// Resume-next trap: each step runs on its own; a failing step is ignored and the
// next step runs.
class ResumeNext {
public:
    template <class Step>
    ResumeNext &step(Step &&s)
    {
        try {
            s();
        } catch (...) {
        }
        return *this;
    }
};
