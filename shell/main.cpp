#include "platform/application.h"
#include <QApplication>
#include "shell/startup.h"
#include "exchange/commandline.h"
#include "shell/errortraps.h"

int main(int argc, char *argv[])
{
    // The command line tells database failures with their numbers, as the windows do.
    installErrorTraps();
    // Importing and exporting from the command line needs no display.
    if (const int exitCode = runCommandLine(argc, argv); exitCode >= 0)
        return exitCode;
    QApplication app(argc, argv);
    prepareApplication(app);
    Main();
    return app.exec();
}
