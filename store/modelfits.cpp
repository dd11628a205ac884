/*
 * Stores and reads the memory model's fits in their own table of the database, each call on a
 * connection of its own. append() makes the table when it is missing and adds one row in a single
 * transaction: the time in UTC, the counts and measures, then one column per parameter. lastFit()
 * and keptParameters() both go through newest(), which reads the rows newest inserted first (only
 * kept ones for keptParameters) and returns the first that fitOf() accepts. The column order from
 * columns() is shared by the INSERT and by the indices fitOf() reads.
 */
#include "store/modelfits.h"
#include "store/directconnection.h"

#include <QStringList>

#include <cmath>

namespace modelfits {
namespace {
QString table() { return quotedName(QString::fromLatin1(Table)); }

// With ParameterCount 21 the parameter columns run from W0 to W20.
QString parameterColumn(int i) { return QStringLiteral("W%1").arg(i); }

QStringList columns()
{
    // This order is binding: fitOf() reads the eight measures at indices 0 to 7 and parameter i at
    // 8 + i, and append() binds its values in the same order.
    QStringList c{QStringLiteral("Zeitpunkt"),     QStringLiteral("Antworten"),      QStringLiteral("Zurueckgehalten"),
                  QStringLiteral("LogLossVorher"), QStringLiteral("LogLossNachher"), QStringLiteral("RmseVorher"),
                  QStringLiteral("RmseNachher"),   QStringLiteral("Uebernommen")};
    for (int i = 0; i < ParameterCount; ++i)
        c.append(parameterColumn(i));
    return c;
}

bool tableThere(DirectConnection &c)
{
    // Lets newest() return nothing for a database that has no fits yet, without querying a table
    // that is not there.
    return c.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                   {QString::fromLatin1(Table)})
        .next();
}

// A row whose parameters are not all numbers (edited by hand, or cut short) is no fit.
std::optional<Fit> fitOf(const QSqlQuery &q)
{
    Fit f;
    // append() writes the form "yyyy-MM-ddTHH:mm:ss.zzzZ", which ISODateWithMs reads back; a time
    // that does not parse makes the row no fit (checked below).
    f.at = QDateTime::fromString(q.value(0).toString(), Qt::ISODateWithMs);
    f.answers = q.value(1).toInt();
    f.heldOut = q.value(2).toInt();
    f.logLossBefore = q.value(3).toDouble();
    f.logLossAfter = q.value(4).toDouble();
    f.rmseBefore = q.value(5).toDouble();
    f.rmseAfter = q.value(6).toDouble();
    f.kept = q.value(7).toInt() != 0;
    for (int i = 0; i < ParameterCount; ++i) {
        const QVariant v = q.value(8 + i);
        bool number = false;
        f.parameters[i] = v.toDouble(&number);
        // isNull is tested on its own so that an empty parameter is not taken as 0; NaN and
        // infinity are rejected as well.
        if (v.isNull() || !number || !std::isfinite(f.parameters[i]))
            return std::nullopt;
    }
    if (!f.at.isValid())
        return std::nullopt;
    return f;
}

std::optional<Fit> newest(const QString &path, bool keptOnly)
{
    DirectConnection c(path);
    if (!tableThere(c))
        return std::nullopt;
    // Rows sorted by rowid descending come newest inserted first; keptOnly restricts them to rows
    // whose Uebernommen is 1.
    QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY rowid DESC")
                              .arg(columns().join(QLatin1String(", ")), table(),
                                   keptOnly ? QStringLiteral("WHERE Uebernommen = 1") : QString()));
    // A damaged row is skipped, so the next older valid row is returned instead of nothing.
    while (q.next())
        if (std::optional<Fit> f = fitOf(q))
            return f;
    return std::nullopt;
}
} // namespace

std::optional<Fit> lastFit(const QString &path) { return newest(path, false); }

std::optional<Parameters> keptParameters(const QString &path)
{
    if (const std::optional<Fit> f = newest(path, true))
        return f->parameters;
    return std::nullopt;
}

void append(const Fit &fit, const QString &path)
{
    DirectConnection c(path);
    // Making the table and inserting the row share one transaction, committed only at the end.
    DirectConnection::Transaction t(c);
    // The measures may be NULL, but every parameter column is NOT NULL.
    QStringList defined{QStringLiteral("Zeitpunkt TEXT NOT NULL"),      QStringLiteral("Antworten INTEGER NOT NULL"),
                        QStringLiteral("Zurueckgehalten INTEGER NOT NULL"), QStringLiteral("LogLossVorher REAL"),
                        QStringLiteral("LogLossNachher REAL"),          QStringLiteral("RmseVorher REAL"),
                        QStringLiteral("RmseNachher REAL"),             QStringLiteral("Uebernommen INTEGER NOT NULL")};
    for (int i = 0; i < ParameterCount; ++i)
        defined.append(parameterColumn(i) + QStringLiteral(" REAL NOT NULL"));
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table(), defined.join(QLatin1String(", "))));
    QVariantList values{fit.at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")),
                        fit.answers,
                        fit.heldOut,
                        fit.logLossBefore,
                        fit.logLossAfter,
                        fit.rmseBefore,
                        fit.rmseAfter,
                        fit.kept ? 1 : 0};
    // The 21 parameters follow the eight measures, giving 29 values for 29 columns.
    for (double w : fit.parameters)
        values.append(w);
    // One "?" per value, 29 in all, so every value is bound rather than pasted into the statement.
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks.append(QStringLiteral("?"));
    c.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table(), columns().join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
            values);
    t.commit();
}

} // namespace modelfits
