#include "drill/lernkarteisettings.h"

#include <QSettings>

namespace drill {

Settings loadSettings()
{
    QSettings s(QStringLiteral("Sprachwabe"), QStringLiteral("Lernkartei"));
    Settings out;
    out.newPerDay = qBound(0, s.value(QStringLiteral("NeuProTag"), out.newPerDay).toInt(), MaxNewPerDay);
    out.speakAfterAnswer = s.value(QStringLiteral("NachJederAntwortVorlesen"), false).toBool();
    out.tolerances.letterCase = s.value(QStringLiteral("GrossKleinEgal"), false).toBool();
    out.tolerances.missingAccents = s.value(QStringLiteral("FehlendeAkzenteErlaubt"), false).toBool();
    out.tolerances.outerBlanks = s.value(QStringLiteral("LeerzeichenAmRandErlaubt"), false).toBool();
    return out;
}

void saveSettings(const Settings &settings)
{
    QSettings s(QStringLiteral("Sprachwabe"), QStringLiteral("Lernkartei"));
    s.setValue(QStringLiteral("NeuProTag"), qBound(0, settings.newPerDay, MaxNewPerDay));
    s.setValue(QStringLiteral("NachJederAntwortVorlesen"), settings.speakAfterAnswer);
    s.setValue(QStringLiteral("GrossKleinEgal"), settings.tolerances.letterCase);
    s.setValue(QStringLiteral("FehlendeAkzenteErlaubt"), settings.tolerances.missingAccents);
    s.setValue(QStringLiteral("LeerzeichenAmRandErlaubt"), settings.tolerances.outerBlanks);
    s.sync();
}

} // namespace drill
