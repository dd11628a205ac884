#include "platform/application.h"
#include "platform/guard.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    runGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

void installGermanTranslations(QCoreApplication &app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *base : {"qtbase", "qt"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QLocale(QLocale::German, QLocale::Germany), QString::fromLatin1(base),
                             QStringLiteral("_"), dir))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}
