// One start of the program, measured from the moment the benchmark spawned the
// process to the first paint of the welcome panel; prints milliseconds and peak
// memory, then leaves. "bare" measures a plain main window with a child-window
// area the same way, as the floor that no Qt program can beat.
#include "platform/form.h"
#include "platform/programfolder.h"
#include "shell/startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {
double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct FirstPaint : QObject {
    QString watched;
    double spawnedAt;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->objectName() == watched) {
            const double elapsed = nowMs() - spawnedAt;
            rusage ru{};
            getrusage(RUSAGE_SELF, &ru);
            std::printf("%.3f %ld\n", elapsed, ru.ru_maxrss);
            std::fflush(stdout);
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return false;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const bool bare = QByteArray(argv[1]) == "bare";
    const double spawnedAt = std::atof(argv[2]);
    QApplication app(argc, argv);
    FirstPaint probe;
    probe.spawnedAt = spawnedAt;
    app.installEventFilter(&probe);
    if (bare) {
        probe.watched = QStringLiteral("panel");
        QMainWindow w;
        auto *area = new QMdiArea(&w);
        w.setCentralWidget(area);
        auto *panel = new QWidget;
        panel->resize(444, 272);
        area->addSubWindow(panel)->setObjectName(QStringLiteral("panel"));
        w.showMaximized();
        panel->show();
        return app.exec();
    }
    probe.watched = QStringLiteral("frmWill");
    prepareApplication(app);
    Main();
    return app.exec();
}
