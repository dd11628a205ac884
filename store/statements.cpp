#include "store/statements.h"
#include "platform/apperror.h"
#include "store/database.h"

#include <QList>
#include <QSet>

namespace {
// The tables the program keeps beside the files, in upper case.
bool isInternalTableName(const QString &upper)
{
    return upper == QLatin1String("LERNKARTEI") || upper == QLatin1String("ANTWORTEN")
           // the Lernkartei's counts of the days before every answer was kept
           || upper == QLatin1String("TAGESZAHLEN")
           // the days of the pupil's tests, per file and direction
           || upper == QLatin1String("KLASSENARBEITEN")
           // the memory model's fits to the pupil's answers
           || upper == QLatin1String("GEDAECHTNISMODELL")
           // the class folder's: which files came from a class, which days were sent
           || upper == QLatin1String("KLASSENLISTEN") || upper == QLatin1String("KLASSENABGABEN");
}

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

bool isNameLetter(char32_t c)
{
    // Letters of the Latin alphabets: a–z, the umlauts and ß, the French letters.
    return c < 0x0250 && QChar::isLetter(c);
}

bool isNameDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Blanks of every width: the plain one, the non-breaking one, the typographic ones.
bool isBlank(char32_t c) { return QChar::category(c) == QChar::Separator_Space; }

// Characters that show nothing of their own or change how the text around them
// runs; written raw into a message they would hide or turn it.
bool drawsNothing(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    case QChar::Separator_Space: return c != U' ';
    default: break;
    }
    // Letters that are drawn empty.
    return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800;
}

// The code points of a text; a lone surrogate stays itself.
QList<char32_t> codePoints(const QString &text)
{
    QList<char32_t> out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            out.append(c.unicode());
        }
    }
    return out;
}

QString shownCodePoint(char32_t c)
{
    if (drawsNothing(c))
        return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return QString::fromUcs4(&c, 1);
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString checkedName(const QString &name)
{
    const QString problem = fileNameProblem(name);
    if (!problem.isEmpty())
        throw AppError(ErrorCode::InvalidName, problem);
    return quotedName(name);
}
} // namespace

QString shownName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (char32_t c : codePoints(name))
        out += shownCodePoint(c);
    return out;
}

bool sameFileName(const QString &a, const QString &b) { return a.toCaseFolded() == b.toCaseFolded(); }

QString fileNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Bitte gib einen Namen für die Datei ein.");
    if (name.size() > MaxFileNameLength)
        return QStringLiteral("Der Name ist zu lang: höchstens %1 Zeichen sind erlaubt.").arg(MaxFileNameLength);
    const QList<char32_t> characters = codePoints(name);
    if (isNameDigit(characters.front()))
        return QStringLiteral("Der Name darf nicht mit einer Ziffer beginnen.");
    for (char32_t c : characters) {
        if (isBlank(c))
            return QStringLiteral("Der Name darf keine Leerzeichen enthalten. Nimm stattdessen den Unterstrich _ "
                                  "(zum Beispiel „Lektion_3“).");
        if (!(isNameLetter(c) || isNameDigit(c) || c == U'_'))
            return QStringLiteral("Das Zeichen „%1“ ist in einem Dateinamen nicht erlaubt. Erlaubt sind Buchstaben, "
                                  "Ziffern und der Unterstrich _.").arg(shownCodePoint(c));
    }
    // The engine compares names case-blind in the ASCII letters only; a name with
    // another letter can be none of its words.
    if (!isAscii(name))
        return QString();
    const QString upper = name.toUpper();
    if (upper == QLatin1String("TABNAME") || upper == QLatin1String("TABNAME2"))
        return QStringLiteral("„%1“ ist der Name eines Verzeichnisses der Datenbank und kann kein Dateiname sein.").arg(name);
    // The Lernkartei's record and the answer log are tables of the program's own beside the files.
    if (isInternalTableName(upper))
        return QStringLiteral("„%1“ ist der Name einer Tabelle des Programms und kann kein Dateiname sein.").arg(name);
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

QString dropListedFileStatement(const QString &name)
{
    const QString upper = name.toUpper();
    if (name.trimmed().isEmpty() || upper == QLatin1String("TABNAME") || upper == QLatin1String("TABNAME2")
        || isInternalTableName(upper) || upper.startsWith(QLatin1String("SQLITE_")))
        return dropFileStatement(name); // refused there, with its reason
    return QStringLiteral("DROP TABLE ") + quotedName(name);
}
