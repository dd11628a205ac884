/*
 * Every message box and choice box in the program goes through one of three paths. While
 * intercepting for tests, each box is recorded in g_shown and answered from queues filled
 * beforehand. With unattended mode on, or with no QApplication, the text goes to standard error
 * and the first button counts as pressed. Otherwise a modal QMessageBox is shown over the active
 * window. intercept() empties the queues and the record, so each test starts clean.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

namespace {
bool g_intercept = false;
// Answers for OK and OK/Cancel boxes, used from the front. An empty queue answers OK.
QList<MsgResult> g_answers;
// Button indexes for choice boxes, used from the front. An empty queue answers 0.
QList<int> g_choices;
// Every box shown while intercepting, in order. takeShown() hands the list over and empties it.
QList<MessageBoxTesting::Shown> g_shown;
bool g_unattended = false;

void toStandardError(const QString &caption, const QString &text)
{
    // Written as "caption: text" plus a newline, in the local 8-bit encoding.
    const QByteArray bytes = (caption + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

MsgResult messageBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    // An empty title falls back to the application's display name.
    const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
    if (g_intercept) {
        g_shown.append({text, caption, icon, buttons});
        // A queued answer is used up even by an OK-only box. With [Cancel] queued, an OK box still
        // returns Ok, and the Cancel is gone.
        MsgResult answer = g_answers.isEmpty() ? MsgResult::Ok : g_answers.takeFirst();
        if (buttons == MsgButtons::Ok)
            answer = MsgResult::Ok;
        return answer;
    }
    // qobject_cast fails for a plain QCoreApplication, as on the command line, so no widget may be
    // created there.
    if (g_unattended || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Without windows (the command line) the message goes to standard error and
        // counts as answered with OK.
        toStandardError(caption, text);
        return MsgResult::Ok;
    }
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    // OK is always the default button. Escape maps to Cancel when there is one, otherwise to OK.
    QPushButton *ok = box.addButton(QMessageBox::Ok);
    if (buttons == MsgButtons::OkCancel)
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    else
        box.setEscapeButton(ok);
    box.setDefaultButton(ok);
    box.exec();
    // Any other outcome returns Cancel, including no clicked button at all.
    return box.clickedButton() == ok ? MsgResult::Ok : MsgResult::Cancel;
}

void tell(const QString &text, MsgIcon icon) { messageBox(text, MsgButtons::Ok, icon, QStringLiteral("Sprachwabe")); }

int choiceBox(const QString &text, const QStringList &choices, MsgIcon icon, const QString &title)
{
    const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
    if (g_intercept) {
        g_shown.append({text, caption, icon, MsgButtons::OkCancel, choices});
        const int answer = g_choices.isEmpty() ? 0 : g_choices.takeFirst();
        // Out-of-range queued indexes are clamped: with three choices, 5 gives 2 and −1 gives 0.
        return std::clamp(answer, 0, int(choices.size()) - 1);
    }
    if (g_unattended || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        toStandardError(caption, text);
        // 0 is the first button, which is also the default and Escape's answer.
        return 0;
    }
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    QList<QAbstractButton *> buttons;
    for (const QString &choice : choices)
        buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
    if (!buttons.isEmpty()) {
        box.setDefaultButton(static_cast<QPushButton *>(buttons.front()));
        box.setEscapeButton(buttons.front());
    }
    box.exec();
    const int chosen = int(buttons.indexOf(box.clickedButton()));
    // indexOf gives −1 when no known button was clicked, and that counts as the first choice.
    return chosen < 0 ? 0 : chosen;
}

void setUnattended(bool on) { g_unattended = on; }
bool unattended() { return g_unattended; }

namespace MessageBoxTesting {
void intercept(bool on)
{
    // Switching either way clears the queues and the record, so answers left over from one test
    // never reach the next.
    g_intercept = on;
    g_answers.clear();
    g_choices.clear();
    g_shown.clear();
}
bool intercepting() { return g_intercept; }
void queueAnswer(MsgResult answer) { g_answers.append(answer); }
void queueChoice(int index) { g_choices.append(index); }
QList<Shown> takeShown()
{
    QList<Shown> out;
    out.swap(g_shown);
    return out;
}
} // namespace MessageBoxTesting
