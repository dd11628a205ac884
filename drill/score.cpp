#include "drill/score.h"

#include <QLocale>

namespace drill {

QString percentText(long long right, long long asked)
{
    const double quotient = double(right) / double(asked);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(quotient * 100.0, 'f', 1) + QLatin1Char('%');
}

QString Score::percent() const
{
    // Before the first answer the row keeps the text it was designed with.
    return asked == 0 ? QStringLiteral("100%") : percentText(right, asked);
}

} // namespace drill
