#include "store/wordlists.h"
#include "platform/apperror.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace wordlists {

namespace {
// Windows-1252 differs from Latin-1 only in 0x80–0x9F; five of those are unused.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QString fromCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b)));
    }
    return text;
}

bool isKvtml(const QByteArray &bytes)
{
    // Line 1 is the XML declaration and line 2 names kvtml, as the KDE readers expect.
    QByteArray head = bytes.left(512);
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3);
    if (!head.trimmed().startsWith("<?xml"))
        return false;
    return head.contains("kvtml");
}

QString normalisedName(QString name)
{
    return name.trimmed().toCaseFolded().remove(QLatin1Char(' '));
}

QChar detectSeparator(const QString &text)
{
    // Count outside quotes on the first lines; the separator that shows up at all
    // wins in the order tab, semicolon, comma.
    const QString sample = text.left(4096);
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (QChar c : sample) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tabs;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
    }
    if (tabs)
        return QLatin1Char('\t');
    if (semicolons)
        return QLatin1Char(';');
    if (commas)
        return QLatin1Char(',');
    return QLatin1Char(';');
}

QString quoted(const QString &value, QChar separator)
{
    if (!value.contains(separator) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')) && value.trimmed() == value)
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QByteArray writeDelimited(const QVector<QStringList> &rows, QChar separator)
{
    QString out;
    for (const QStringList &row : rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QString &v : row)
            fields.append(quoted(v, separator));
        out += fields.join(separator);
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

// 0, 1, 2 for the first, second and third person element of a number; -1 otherwise.
// The third person may be written male, female or neutral; the first one counts.
int personOf(QStringView name)
{
    if (name == QLatin1String("firstperson"))
        return 0;
    if (name == QLatin1String("secondperson"))
        return 1;
    if (name.startsWith(QLatin1String("thirdperson")))
        return 2;
    return -1;
}

const char *const PersonTags[6][2] = {{"singular", "firstperson"}, {"singular", "secondperson"},
                                      {"singular", "thirdpersonmale"}, {"plural", "firstperson"},
                                      {"plural", "secondperson"}, {"plural", "thirdpersonmale"}};
} // namespace

const QStringList &columnsOf(Kind kind)
{
    static const QStringList vocabulary{QStringLiteral("F-Vok"), QStringLiteral("D-Vok")};
    static const QStringList conjugation{QStringLiteral("Infinitiv"), QStringLiteral("Uebers"), QStringLiteral("Je"),
                                         QStringLiteral("Tu"),        QStringLiteral("Il/Elle"), QStringLiteral("Nous"),
                                         QStringLiteral("Vous"),      QStringLiteral("Ils/Elles")};
    return kind == Kind::Vocabulary ? vocabulary : conjugation;
}

int widthOf(Kind kind) { return kind == Kind::Vocabulary ? 100 : 50; }

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return fromCp1252(bytes);
}

std::optional<Kind> kindNamedBy(const QStringList &fields)
{
    QStringList names;
    for (const QString &f : fields)
        names.append(normalisedName(f));
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    const auto is = [&](std::initializer_list<const char *> expected) {
        if (names.size() != int(expected.size()))
            return false;
        int i = 0;
        for (const char *e : expected)
            if (names[i++] != normalisedName(QString::fromUtf8(e)))
                return false;
        return true;
    };
    if (is({"F-Vok", "D-Vok"}) || is({"D-Vok", "F-Vok"}) || is({"Französisch", "Deutsch"})
        || is({"Deutsch", "Französisch"}) || is({"French", "German"}) || is({"German", "French"}))
        return Kind::Vocabulary;
    if (names.size() == 8) {
        QStringList expected;
        for (const QString &c : columnsOf(Kind::Conjugation))
            expected.append(normalisedName(c));
        QStringList sorted = names, sortedExpected = expected;
        sorted.sort();
        sortedExpected.sort();
        if (sorted == sortedExpected)
            return Kind::Conjugation;
    }
    return std::nullopt;
}

Table readDelimited(const QString &text, int maxRows)
{
    Table table;
    table.format = Format::Delimited;
    table.separator = detectSeparator(text);
    const QChar sep = table.separator;

    QStringList fields;
    QString field;
    bool quoted = false;
    bool fieldWasQuoted = false;
    int line = 1;
    int rowLine = 1;
    bool first = true;
    const auto endRow = [&]() -> bool {
        fields.append(field);
        field.clear();
        fieldWasQuoted = false;
        const bool blank = fields.size() == 1 && fields.first().isEmpty();
        if (first) {
            first = false;
            table.header = fields;
            table.headerKind = kindNamedBy(fields);
            table.hasHeader = table.headerKind.has_value();
            if (!table.hasHeader && !blank) {
                table.rows.append(fields);
                table.lines.append(rowLine);
            }
        } else if (!blank) {
            table.rows.append(fields);
            table.lines.append(rowLine);
        }
        fields.clear();
        rowLine = line;
        if (maxRows >= 0 && table.rows.size() >= maxRows) {
            table.complete = false;
            return false;
        }
        return true;
    };

    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field.append(QLatin1Char('"'));
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty() && !fieldWasQuoted) {
            quoted = true;
            fieldWasQuoted = true;
        } else if (c == sep) {
            fields.append(field);
            field.clear();
            fieldWasQuoted = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++line;
            if (!endRow()) {
                // A preview stops here; whether more follows is all it needs to know.
                table.complete = i + 1 >= n;
                return table;
            }
        } else {
            field.append(c);
        }
    }
    if (!field.isEmpty() || !fields.isEmpty() || fieldWasQuoted)
        endRow();
    if (maxRows < 0 || table.rows.size() < maxRows)
        table.complete = true;
    return table;
}

Table readKvtml(const QByteArray &bytes, int maxRows)
{
    Table table;
    table.format = Format::Kvtml;
    QXmlStreamReader xml(bytes);
    QString frId = QStringLiteral("0"), deId = QStringLiteral("1");
    bool conjugations = false;

    // Translations are taken by their identifier; the identifiers' locales tell
    // French from German, and without locales the first is French.
    QStringList current;
    QString translationId;
    QString identifierId;
    int person = -1;
    QString number;
    bool inConjugation = false;
    bool inIdentifier = false;
    bool inEntries = false;
    int entryLine = 0;

    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("identifier") && !inIdentifier) {
                inIdentifier = true;
                identifierId = xml.attributes().value(QLatin1String("id")).toString();
            } else if (name == QLatin1String("locale") && inIdentifier) {
                const QString locale = xml.readElementText().trimmed().toLower();
                if (locale.startsWith(QLatin1String("fr")))
                    frId = identifierId;
                else if (locale.startsWith(QLatin1String("de")))
                    deId = identifierId;
            } else if (name == QLatin1String("entries")) {
                inEntries = true;
            } else if (name == QLatin1String("entry") && inEntries) {
                // Lessons list entries too, by reference only.
                current = QStringList(8);
                entryLine = int(xml.lineNumber());
            } else if (name == QLatin1String("translation")) {
                translationId = xml.attributes().value(QLatin1String("id")).toString();
            } else if (name == QLatin1String("conjugation")) {
                inConjugation = true;
            } else if (inConjugation && (name == QLatin1String("singular") || name == QLatin1String("plural"))) {
                number = name.toString();
            } else if (inConjugation && personOf(name) >= 0) {
                person = personOf(name) + (number == QLatin1String("plural") ? 3 : 0);
            } else if (name == QLatin1String("text") && !current.isEmpty()) {
                const QString text = xml.readElementText();
                if (inConjugation) {
                    if (person >= 0 && current[2 + person].isEmpty()) {
                        current[2 + person] = text;
                        conjugations = true;
                    }
                } else if (translationId == frId) {
                    current[0] = text;
                } else if (translationId == deId) {
                    current[1] = text;
                }
            }
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("identifier")) {
                inIdentifier = false;
            } else if (name == QLatin1String("entries")) {
                inEntries = false;
            } else if (name == QLatin1String("conjugation")) {
                inConjugation = false;
                person = -1;
            } else if (inConjugation && personOf(name) >= 0) {
                person = -1;
            } else if (name == QLatin1String("translation")) {
                translationId.clear();
            } else if (name == QLatin1String("entry") && !current.isEmpty()) {
                table.rows.append(current);
                table.lines.append(entryLine);
                current.clear();
                if (maxRows >= 0 && table.rows.size() >= maxRows) {
                    table.complete = false;
                    break;
                }
            }
        }
    }
    if (xml.hasError() && table.complete)
        throw AppError(ErrorCode::NotAWordList,
                       QStringLiteral("Die Datei ist keine lesbare KVTML-Vokabeldatei (Zeile %1: %2).")
                           .arg(xml.lineNumber())
                           .arg(xml.errorString()));
    // Vocabulary entries keep French and German; verb entries keep the infinitive, its
    // translation and the six present-tense forms.
    table.headerKind = conjugations ? Kind::Conjugation : Kind::Vocabulary;
    if (!conjugations)
        for (QStringList &row : table.rows)
            row = row.mid(0, 2);
    table.header = columnsOf(*table.headerKind);
    table.hasHeader = false;
    return table;
}

Table read(const QByteArray &bytes, int maxRows)
{
    Table table = isKvtml(bytes) ? readKvtml(bytes, maxRows) : readDelimited(decode(bytes), maxRows);
    if (table.rows.isEmpty())
        throw AppError(ErrorCode::NotAWordList, QStringLiteral("In der Datei stehen keine Wörter."));
    return table;
}

QVector<int> defaultMapping(const Table &table, Kind kind)
{
    const QStringList &columns = columnsOf(kind);
    QVector<int> mapping(columns.size(), -1);
    if (table.hasHeader && table.headerKind == kind) {
        // Vocabulary headers may name the languages instead of the columns.
        const auto fieldFor = [&](const QStringList &names) {
            for (int f = 0; f < table.header.size(); ++f)
                for (const QString &n : names)
                    if (normalisedName(table.header[f]) == normalisedName(n))
                        return f;
            return -1;
        };
        for (int c = 0; c < columns.size(); ++c) {
            QStringList names{columns[c]};
            if (kind == Kind::Vocabulary)
                names += c == 0 ? QStringList{QStringLiteral("Französisch"), QStringLiteral("French")}
                                : QStringList{QStringLiteral("Deutsch"), QStringLiteral("German")};
            mapping[c] = fieldFor(names);
        }
        return mapping;
    }
    const int fields = table.rows.isEmpty() ? 0 : int(table.rows.first().size());
    for (int c = 0; c < columns.size(); ++c)
        mapping[c] = c < fields ? c : -1;
    return mapping;
}

QStringList mapRow(const QStringList &fields, const QVector<int> &mapping)
{
    QStringList values;
    values.reserve(mapping.size());
    for (int f : mapping)
        values.append(f >= 0 && f < fields.size() ? fields[f] : QString());
    return values;
}

QVector<Problem> check(const Table &table, Kind kind, const QVector<int> &mapping)
{
    QVector<Problem> problems;
    const QStringList &columns = columnsOf(kind);
    const int width = widthOf(kind);
    int expectedFields = -1;
    if (table.format == Format::Delimited)
        expectedFields = table.hasHeader ? int(table.header.size()) : -1;
    for (int r = 0; r < table.rows.size(); ++r) {
        const QStringList &fields = table.rows[r];
        const int line = table.lines.value(r);
        if (table.format == Format::Delimited) {
            if (expectedFields < 0)
                expectedFields = int(fields.size());
            if (fields.size() != expectedFields) {
                problems.append({line, QStringLiteral("Zeile %1: %2 statt %3 Spalten.")
                                           .arg(line)
                                           .arg(fields.size())
                                           .arg(expectedFields)});
                continue;
            }
        }
        const QStringList values = mapRow(fields, mapping);
        bool empty = true;
        for (const QString &v : values)
            empty = empty && v.trimmed().isEmpty();
        if (empty) {
            problems.append({line, QStringLiteral("Zeile %1: leerer Eintrag.").arg(line)});
            continue;
        }
        for (int c = 0; c < values.size(); ++c) {
            if (values[c].size() > width) {
                problems.append({line, QStringLiteral("Zeile %1: „%2“ ist %3 Zeichen lang; im Feld %4 sind höchstens "
                                                      "%5 erlaubt.")
                                           .arg(line)
                                           .arg(values[c].left(30) + (values[c].size() > 30 ? QStringLiteral("…") : QString()))
                                           .arg(values[c].size())
                                           .arg(columns.value(c))
                                           .arg(width)});
                break;
            }
        }
    }
    return problems;
}

QByteArray writeCsv(Kind kind, const QVector<QStringList> &rows)
{
    QVector<QStringList> all;
    all.reserve(rows.size() + 1);
    all.append(columnsOf(kind));
    all += rows;
    return QByteArray("\xEF\xBB\xBF") + writeDelimited(all, QLatin1Char(';'));
}

QByteArray writeTsv(const QVector<QStringList> &rows) { return writeDelimited(rows, QLatin1Char('\t')); }

namespace {
// French is translation 0, German translation 1 (the identifiers written below).
void writeGrade(QXmlStreamWriter &xml, const std::optional<Grade> &grade, int fromId)
{
    if (!grade)
        return;
    xml.writeStartElement(QStringLiteral("grade"));
    xml.writeAttribute(QStringLiteral("fromid"), QString::number(fromId));
    xml.writeTextElement(QStringLiteral("currentgrade"), QString::number(grade->grade));
    xml.writeTextElement(QStringLiteral("count"), QString::number(grade->count));
    xml.writeTextElement(QStringLiteral("errorcount"), QString::number(grade->errors));
    if (grade->date.isValid())
        xml.writeTextElement(QStringLiteral("date"), grade->date.toString(Qt::ISODate));
    xml.writeEndElement();
}
} // namespace

QVector<EntryGrades> readKvtmlGrades(const QByteArray &bytes)
{
    // A pass of its own over the file: the words are read by readKvtml(), this
    // only picks up the grades, entry by entry, French and German told apart by
    // the identifiers' locales as there.
    QXmlStreamReader xml(bytes);
    QString frId = QStringLiteral("0"), deId = QStringLiteral("1"), identifierId, translationId;
    QVector<EntryGrades> out;
    bool inEntries = false, inIdentifier = false, inEntry = false;
    EntryGrades current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("identifier") && !inIdentifier) {
                inIdentifier = true;
                identifierId = xml.attributes().value(QLatin1String("id")).toString();
            } else if (name == QLatin1String("locale") && inIdentifier) {
                const QString locale = xml.readElementText().trimmed().toLower();
                if (locale.startsWith(QLatin1String("fr")))
                    frId = identifierId;
                else if (locale.startsWith(QLatin1String("de")))
                    deId = identifierId;
            } else if (name == QLatin1String("entries")) {
                inEntries = true;
            } else if (name == QLatin1String("entry") && inEntries) {
                inEntry = true;
                current = {};
            } else if (name == QLatin1String("translation") && inEntry) {
                translationId = xml.attributes().value(QLatin1String("id")).toString();
            } else if (name == QLatin1String("grade") && inEntry) {
                const QString from = xml.attributes().value(QLatin1String("fromid")).toString();
                Grade g;
                while (xml.readNextStartElement()) {
                    const QString field = xml.name().toString();
                    const QString text = xml.readElementText().trimmed();
                    if (field == QLatin1String("currentgrade"))
                        g.grade = text.toInt();
                    else if (field == QLatin1String("count"))
                        g.count = text.toInt();
                    else if (field == QLatin1String("errorcount"))
                        g.errors = text.toInt();
                    else if (field == QLatin1String("date"))
                        g.date = QDateTime::fromString(text, Qt::ISODate);
                }
                if (translationId == frId && from == deId)
                    current.toFrench = g;
                else if (translationId == deId && from == frId)
                    current.toGerman = g;
            }
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("identifier"))
                inIdentifier = false;
            else if (name == QLatin1String("entries"))
                inEntries = false;
            else if (name == QLatin1String("translation"))
                translationId.clear();
            else if (name == QLatin1String("entry") && inEntry) {
                out.append(current);
                inEntry = false;
            }
        }
    }
    return out;
}

QByteArray writeKvtml(Kind kind, const QString &title, const QVector<QStringList> &rows, const QVector<EntryGrades> &grades)
{
    // The KDE readers look for "kvtml" on the second line, so the head is written
    // by hand: declaration, then the doctype.
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n");
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartElement(QStringLiteral("kvtml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("information"));
    xml.writeTextElement(QStringLiteral("generator"), QStringLiteral("Sprachwabe"));
    xml.writeTextElement(QStringLiteral("title"), title);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("identifiers"));
    const char *const names[2][2] = {{"Französisch", "fr"}, {"Deutsch", "de"}};
    for (int id = 0; id < 2; ++id) {
        xml.writeStartElement(QStringLiteral("identifier"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(id));
        xml.writeTextElement(QStringLiteral("name"), QString::fromUtf8(names[id][0]));
        xml.writeTextElement(QStringLiteral("locale"), QString::fromUtf8(names[id][1]));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("entries"));
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("text"), row.value(0));
        if (kind == Kind::Conjugation) {
            xml.writeStartElement(QStringLiteral("conjugation"));
            xml.writeTextElement(QStringLiteral("tense"), QStringLiteral("Présent"));
            for (const char *number : {"singular", "plural"}) {
                xml.writeStartElement(QString::fromUtf8(number));
                for (int p = 0; p < 6; ++p) {
                    if (qstrcmp(PersonTags[p][0], number) != 0)
                        continue;
                    xml.writeStartElement(QString::fromUtf8(PersonTags[p][1]));
                    xml.writeTextElement(QStringLiteral("text"), row.value(2 + p));
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        writeGrade(xml, grades.value(i).toFrench, 1);
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        xml.writeTextElement(QStringLiteral("text"), row.value(1));
        writeGrade(xml, grades.value(i).toGerman, 0);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (body.startsWith('\n'))
        body.remove(0, 1);
    return out + body;
}

} // namespace wordlists
