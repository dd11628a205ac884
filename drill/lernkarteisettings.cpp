/*
 * Reads and writes the Lernkartei settings in the per-user QSettings store, one key per field
 * under the same organisation and application names in both functions. Loading clamps every number
 * into its allowed range and falls back to a default for any missing key. Saving clamps the same
 * way, so a saved value always loads back unchanged up to the rounding of the goal.
 */
#include "drill/lernkarteisettings.h"

#include <QSettings>

namespace drill {

Settings loadSettings()
{
    QSettings s(QStringLiteral("Sprachwabe"), QStringLiteral("Lernkartei"));
    Settings out;
    // Clamped to 0 … MaxNewPerDay, so a stored 5000 loads as 999 and a negative value as 0.
    out.newPerDay = qBound(0, s.value(QStringLiteral("NeuProTag"), out.newPerDay).toInt(), MaxNewPerDay);
    out.speakAfterAnswer = s.value(QStringLiteral("NachJederAntwortVorlesen"), false).toBool();
    out.tolerances.letterCase = s.value(QStringLiteral("GrossKleinEgal"), false).toBool();
    out.tolerances.missingAccents = s.value(QStringLiteral("FehlendeAkzenteErlaubt"), false).toBool();
    out.tolerances.outerBlanks = s.value(QStringLiteral("LeerzeichenAmRandErlaubt"), false).toBool();
    // Any other text, including a missing key, selects the memory model.
    out.plan = s.value(QStringLiteral("Zeitplan")).toString() == QLatin1String("feste_faecher") ? PlanKind::FixedBoxes
                                                                                               : PlanKind::MemoryModel;
    // Stored as a whole percent: 90 becomes 0.9, which is then held between MinimumGoal and
    // MaximumGoal.
    out.goal = qBound(MinimumGoal, s.value(QStringLiteral("BehaltenZielProzent"), 90).toInt() / 100.0, MaximumGoal);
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
    s.setValue(QStringLiteral("Zeitplan"), settings.plan == PlanKind::FixedBoxes ? QStringLiteral("feste_faecher")
                                                                                  : QStringLiteral("gedaechtnismodell"));
    // Saved as a rounded percent: a goal of 0.875 becomes 87.5, which qRound makes 88, so it loads
    // back as 0.88.
    s.setValue(QStringLiteral("BehaltenZielProzent"), qRound(qBound(MinimumGoal, settings.goal, MaximumGoal) * 100));
    s.sync();
}

} // namespace drill
