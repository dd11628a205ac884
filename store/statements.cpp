#include "store/statements.h"
#include "platform/apperror.h"
#include "store/database.h"

#include <QSet>

namespace {
// The engine's keywords: none of them may name a file.
const QSet<QString> &sqlKeywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char *w :
             {"ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS", "ASC",
              "ATTACH", "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST",
              "CHECK", "COLLATE", "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT",
              "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT", "DEFERRABLE",
              "DEFERRED", "DELETE", "DESC", "DETACH", "DISTINCT", "DO", "DROP", "EACH", "ELSE", "END",
              "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXISTS", "EXPLAIN", "FAIL", "FILTER", "FIRST",
              "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL", "GENERATED", "GLOB", "GROUP", "GROUPS", "HAVING",
              "IF", "IGNORE", "IMMEDIATE", "IN", "INDEX", "INDEXED", "INITIALLY", "INNER", "INSERT", "INSTEAD",
              "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LAST", "LEFT", "LIKE", "LIMIT", "MATCH",
              "MATERIALIZED", "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL", "NULLS", "OF", "OFFSET",
              "ON", "OR", "ORDER", "OTHERS", "OUTER", "OVER", "PARTITION", "PLAN", "PRAGMA", "PRECEDING",
              "PRIMARY", "QUERY", "RAISE", "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX", "RELEASE",
              "RENAME", "REPLACE", "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWS", "SAVEPOINT",
              "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TO", "TRANSACTION", "TRIGGER",
              "UNBOUNDED", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW", "VIRTUAL", "WHEN",
              "WHERE", "WINDOW", "WITH", "WITHOUT",
              // Names the engine gives a meaning of its own in a table's place.
              "ROWID", "OID", "_ROWID_", "MAIN"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

bool isNameLetter(QChar c)
{
    // Letters of the Latin alphabets: a–z, the umlauts and ß, the French letters.
    return c.isLetter() && c.unicode() < 0x0250;
}

QString checkedName(const QString &name)
{
    const QString problem = fileNameProblem(name);
    if (!problem.isEmpty())
        throw AppError(ErrorCode::InvalidName, problem);
    return quotedName(name);
}
} // namespace

QString fileNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Bitte gib einen Namen für die Datei ein.");
    if (name.size() > MaxFileNameLength)
        return QStringLiteral("Der Name ist zu lang: höchstens %1 Zeichen sind erlaubt.").arg(MaxFileNameLength);
    if (name.front().isDigit())
        return QStringLiteral("Der Name darf nicht mit einer Ziffer beginnen.");
    for (QChar c : name) {
        if (c == QLatin1Char(' '))
            return QStringLiteral("Der Name darf keine Leerzeichen enthalten. Nimm stattdessen den Unterstrich _ "
                                  "(zum Beispiel „Lektion_3“).");
        if (!(isNameLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')))
            return QStringLiteral("Das Zeichen „%1“ ist in einem Dateinamen nicht erlaubt. Erlaubt sind Buchstaben, "
                                  "Ziffern und der Unterstrich _.").arg(c);
    }
    const QString upper = name.toUpper();
    if (upper == QLatin1String("TABNAME") || upper == QLatin1String("TABNAME2"))
        return QStringLiteral("„%1“ ist der Name eines Verzeichnisses der Datenbank und kann kein Dateiname sein.").arg(name);
    if (upper.startsWith(QLatin1String("SQLITE_")))
        return QStringLiteral("Namen, die mit „%1“ beginnen, sind für die Datenbank reserviert.").arg(name.left(7));
    if (sqlKeywords().contains(upper))
        return QStringLiteral("„%1“ ist ein reserviertes Wort der Datenbank und kann kein Dateiname sein.").arg(name);
    return QString();
}

QString createVocabularyFileStatement(const QString &name)
{
    return QStringLiteral("CREATE TABLE ") + checkedName(name) + QStringLiteral(" ([F-Vok] Text(100), [D-Vok] Text(100))");
}

QString createConjugationFileStatement(const QString &name)
{
    return QStringLiteral("CREATE TABLE ") + checkedName(name)
           + QStringLiteral(" ([Infinitiv] Text(50), [Uebers] Text(50), [Je] Text(50), [Tu] Text(50), "
                            "[Il/Elle] Text(50), [Nous] Text(50), [Vous] Text(50), [Ils/Elles] Text(50))");
}

QString dropFileStatement(const QString &name) { return QStringLiteral("DROP TABLE ") + checkedName(name); }
