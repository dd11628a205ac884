#pragma once
#include <QList>
#include <QString>

class QWidget;

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel };
enum class MsgResult { Ok, Cancel };

// The program's only way to show a message box: modal, with text, title, icon and
// buttons; returns the button pressed.
MsgResult messageBox(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::None, const QString &title = QString());

// Tests answer message boxes through this instead of a screen: while intercepting,
// every box is recorded and answered from the queue (OK when the queue is empty).
namespace MessageBoxTesting {
struct Shown {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
};
void intercept(bool on);
bool intercepting();
void queueAnswer(MsgResult answer);
QList<Shown> takeShown();
} // namespace MessageBoxTesting
