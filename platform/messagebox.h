#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel };
enum class MsgResult { Ok, Cancel };

// The program's only way to show a message box: modal, with text, title, icon and
// buttons; returns the button pressed.
MsgResult messageBox(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::None, const QString &title = QString());

// The windows' plain "this did not work" message: OK only, titled "Sprachwabe".
void tell(const QString &text, MsgIcon icon = MsgIcon::Exclamation);

// A message with buttons of its own captions; returns the index of the button
// pressed. The first button is the default and Escape's answer, so it must be the
// choice that loses nothing.
int choiceBox(const QString &text, const QStringList &choices, MsgIcon icon = MsgIcon::None,
              const QString &title = QString());

// While the program ends without anybody at the screen (a signal of the system, a
// lost display), messages go to standard error and count as answered with the
// default button.
void setUnattended(bool on);
bool unattended();

// Tests answer message boxes through this instead of a screen: while intercepting,
// every box is recorded and answered from the queue (OK when the queue is empty).
namespace MessageBoxTesting {
struct Shown {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
    QStringList choices = {}; // the captions of a choice box
};
void intercept(bool on);
bool intercepting();
void queueAnswer(MsgResult answer);
// The answer to the next choice box: the index of its button (0 when none is queued).
void queueChoice(int index);
QList<Shown> takeShown();
} // namespace MessageBoxTesting
