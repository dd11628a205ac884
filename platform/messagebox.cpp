#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {
bool g_intercept = false;
QList<MsgResult> g_answers;
QList<MessageBoxTesting::Shown> g_shown;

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
    const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
    if (g_intercept) {
        g_shown.append({text, caption, icon, buttons});
        MsgResult answer = g_answers.isEmpty() ? MsgResult::Ok : g_answers.takeFirst();
        if (buttons == MsgButtons::Ok)
            answer = MsgResult::Ok;
        return answer;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Without windows (the command line) the message goes to standard error and
        // counts as answered with OK.
        const QByteArray bytes = (caption + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        return MsgResult::Ok;
    }
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    QPushButton *ok = box.addButton(QMessageBox::Ok);
    if (buttons == MsgButtons::OkCancel)
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    else
        box.setEscapeButton(ok);
    box.setDefaultButton(ok);
    box.exec();
    return box.clickedButton() == ok ? MsgResult::Ok : MsgResult::Cancel;
}

namespace MessageBoxTesting {
void intercept(bool on)
{
    g_intercept = on;
    g_answers.clear();
    g_shown.clear();
}
bool intercepting() { return g_intercept; }
void queueAnswer(MsgResult answer) { g_answers.append(answer); }
QList<Shown> takeShown()
{
    QList<Shown> out;
    out.swap(g_shown);
    return out;
}
} // namespace MessageBoxTesting
