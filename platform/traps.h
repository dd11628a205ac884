#pragma once
#include "platform/apperror.h"
#include "platform/guard.h"
#include "platform/messagebox.h"

#include <functional>
#include <span>

class Form;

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

// Every reporting trap of the program, by the handler that sets it. The windows name
// their trap by this key; the messages of each trap are the program's own, installed
// at its start (installTrapMessages).
enum class Trap {
    VokEinOpening,
    KEingOpening,
    TabüberOpening,
    VokAbOpening,
    Vokabfr2Opening,
    AuswPrint,
    Ausw2Print,
    KAuswPrint,
    VokEinInsert,
    KEingInsert,
};

// What the program tells through its traps, installed once at its start.
struct TrapMessages {
    // The table of messages of each reporting trap.
    const ReportingTrap &(*reportingTrap)(Trap);
    // A failure's message where the number matters to the reader (withFailureNumber).
    QString (*withFailureNumber)(const AppError &);
    // The title of the closing trap's message.
    const char *programTitle;
};
void installTrapMessages(const TrapMessages &messages);

// The reporting trap of a handler, with the table installed for it. Before any
// table is installed, every failure gets the general message.
const ReportingTrap &reportingTrap(Trap trap);

// The message for a code that a trap's table does not list:
// "Fehlernummer: 5; Beschreibung: …."
QString generalMessage(const AppError &error);

// A failure of the database file (read-only, locked, damaged, not ours, disk full,
// an error of the medium) as the general message with its number; any other
// failure by its description alone. Before the program's rule is installed, every
// failure reads as its description.
QString withFailureNumber(const AppError &error);

// The closing trap's message: "Error 5: …."
QString closingTrapMessage(const AppError &error);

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

// Runs a handler body under the reporting trap of that handler.
template <class Body>
void withTrap(Trap trap, Body &&body)
{
    withReportingTrap(reportingTrap(trap), std::forward<Body>(body));
}

// Closing trap: any failure shows its own message with the program's title, then
// the window is unloaded.
void withClosingTrap(Form *form, const std::function<void()> &body);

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
