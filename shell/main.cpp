#include "platform/application.h"
#include "shell/Main.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    prepareApplication(app);
    Main();
    return app.exec();
}
