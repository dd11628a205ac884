#include "platform/application.h"
#include <QApplication>
#include "shell/startup.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);
    Main();
    return app.exec();
}
