/*
 * Stores a value label's caption in a dynamic property on the label and builds the accessible name
 * from that caption and the label's current text. exposeValue sets the caption once;
 * refreshValueName has to run again after every text change.
 */
#include "platform/valuelabel.h"

#include <QLabel>

namespace {
const char *const CaptionProperty = "sprachwabeValueCaption";
} // namespace

void exposeValue(QLabel *label, const QString &what)
{
    label->setProperty(CaptionProperty, what);
    refreshValueName(label);
}

void refreshValueName(QLabel *label)
{
    const QString what = valueCaption(label);
    // A label without a caption keeps whatever accessible name it already has.
    if (!what.isEmpty())
        label->setAccessibleName(what + QStringLiteral(": ") + label->text());
}

QString valueCaption(const QLabel *label) { return label->property(CaptionProperty).toString(); }

QString withoutAccessKey(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&Datei && Ende" gives "Datei & Ende": a lone "&" is dropped, and a doubled one is kept
        // once by skipping its second character.
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                plain += QLatin1Char('&');
            else
                continue;
            ++i;
            continue;
        }
        plain += caption[i];
    }
    return plain;
}
