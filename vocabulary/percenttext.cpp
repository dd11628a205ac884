/*
 * Formats right out of asked for the score row and also stores the plain quotient in the shared
 * PercentValue.
 */
#include "vocabulary/percenttext.h"
#include "store/sharedvariables.h"

#include <QLocale>

QString GetPercentText(long long right, long long asked)
{
    PercentValue = double(right) / double(asked);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(*PercentValue * 100.0, 'f', 1) + QLatin1Char('%');
}
