#include "platform/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installGermanTranslations(QCoreApplication &app)
{
    // "qt" pulls in the catalogues of every module the program uses.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
