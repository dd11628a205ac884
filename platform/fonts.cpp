/*
 * Tells Qt which free families to try, first one then the other, when a window asks for a font
 * family that is not installed, and builds fonts from the family, point size and weight of the
 * window tables.
 */
#include "platform/fonts.h"

#include <QStringList>

void installFontSubstitutes()
{
    const auto substitute = [](const char *family, const char *first, const char *second) {
        QFont::insertSubstitutions(QString::fromLatin1(family),
                                   QStringList() << QString::fromLatin1(first) << QString::fromLatin1(second));
    };
    substitute("Comic Sans MS", "Comic Neue", "DejaVu Sans");
    substitute("MS Sans Serif", "Liberation Sans", "DejaVu Sans");
    substitute("Arial", "Liberation Sans", "DejaVu Sans");
    substitute("Times New Roman", "Liberation Serif", "DejaVu Serif");
}

QFont tableFont(const QString &family, double points, bool bold)
{
    QFont f(family);
    // Fractional point sizes from the tables are kept rather than rounded to whole points.
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
