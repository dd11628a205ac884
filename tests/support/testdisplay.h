#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// An X server of the test's own (Xvfb picks a free display and names it), for
// running the real program as a pupil meets it and typing into it with xdotool.
class TestDisplay {
public:
    // The tools a test on the display needs, besides Xvfb and xdotool; empty when
    // all are there, else a line naming the first that is missing.
    static QString missingTool(const QStringList &more = {})
    {
        for (const QString &tool : QStringList{QStringLiteral("Xvfb"), QStringLiteral("xdotool")} + more)
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QStringLiteral("%1 is missing: tools/install-deps.sh --tests installs it").arg(tool);
        return {};
    }

    // Starts the server; false when it did not come up within 30 s.
    bool start()
    {
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x1024x24")});
        if (!m_server.waitForStarted())
            return false;
        QByteArray number;
        QDeadlineTimer deadline(30000);
        while (!number.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            number += m_server.readAllStandardOutput();
        }
        if (!number.contains('\n'))
            return false;
        m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return true;
    }

    ~TestDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }

    QString name() const { return m_name; }

    // The environment of a program shown on this display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // Runs xdotool on the display; false when it failed. `out` gets what it printed.
    bool xdotool(const QStringList &args, QByteArray *out = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return false;
        if (out)
            *out = p.readAllStandardOutput().trimmed();
        return true;
    }

    // Gives the keyboard to the program's main window, found by its caption.
    bool focusMainWindow() const
    {
        QByteArray window;
        if (!xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                      QStringLiteral("^Sprachwabe Second Edition")},
                     &window))
            return false;
        return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window.split('\n').first())});
    }

private:
    QProcess m_server;
    QString m_name;
};
