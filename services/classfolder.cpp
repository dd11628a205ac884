/*
 * Reads and writes the three kinds of class-folder file: klasse.json through QJsonDocument,
 * handed-out lists as KVTML carrying an extra element in the information block, and day files as
 * tab-separated lines with backslash escapes; it also builds the paths and checks names. The
 * day-file reader is written by hand for speed: it splits lines into views, parses dates and times
 * by fixed positions, and shares repeated strings through a hash. The readers drop single entries
 * that fail a check, and they throw only when the header or the list version is missing.
 */
#include "services/classfolder.h"
#include "store/statements.h"
#include "store/wordlists.h"
#include "services/transport.h"

#include <QBuffer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QXmlStreamReader>

namespace klasse {

// Paths are relative to the class folder: the list "Verben" lies at "listen/Verben.kvtml".
QString listPath(const QString &list) { return ListsFolder + QLatin1Char('/') + list + QStringLiteral(".kvtml"); }
QString pupilFolder(const QString &user) { return AnswersFolder + QLatin1Char('/') + user; }
QString dayPath(const QString &user, const QDate &day)
{
    return pupilFolder(user) + QLatin1Char('/') + day.toString(Qt::ISODate) + QStringLiteral(".tsv");
}

QString listOfFileName(const QString &fileName)
{
    if (isHiddenName(fileName) || !fileName.endsWith(QLatin1String(".kvtml")))
        return {};
    // chopped(6) removes ".kvtml", so "Verben.kvtml" gives "Verben".
    return fileName.chopped(6);
}

std::optional<QDate> dayOfFileName(const QString &fileName)
{
    // Exactly 14 characters, ten for the yyyy-MM-dd day and four for ".tsv"; any other length
    // fails before the date is parsed.
    if (fileName.size() != 14 || !fileName.endsWith(QLatin1String(".tsv")))
        return std::nullopt;
    const QDate day = QDate::fromString(fileName.left(10), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QString userNameProblem(const QString &user)
{
    // The first rule that fails gives the message; the length counts UTF-16 units of the QString.
    if (user.isEmpty())
        return QStringLiteral("Bitte gib deinen Benutzernamen auf dem Server an.");
    if (user.size() > 64)
        return QStringLiteral("Der Benutzername ist länger als 64 Zeichen.");
    // Dots elsewhere are allowed, so "a.b" passes while ".a" fails.
    if (user.startsWith(QLatin1Char('.')))
        return QStringLiteral("Ein Benutzername kann nicht mit einem Punkt beginnen.");
    // isLetterOrNumber accepts any Unicode letter or digit, so umlauts pass; a blank or "/" is
    // named in the message.
    for (QChar c : user)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-')
              || c == QLatin1Char('@')))
            return QStringLiteral("Ein Benutzername besteht aus Buchstaben, Ziffern und den Zeichen . _ - @; "
                                  "„%1“ gehört nicht dazu.")
                .arg(shownName(QString(c)));
    return {};
}

namespace {
// Only "konjugation" reads as Conjugation; any other key, or a missing one, reads as Vocabulary.
QString kindKey(FileType kind) { return kind == FileType::Conjugation ? QStringLiteral("konjugation") : QStringLiteral("vokabeln"); }
FileType kindOfKey(const QString &key) { return key == QLatin1String("konjugation") ? FileType::Conjugation : FileType::Vocabulary; }

AppError unreadable(const QString &what, const QString &why)
{
    return AppError(ErrorCode::NotAWordList, QStringLiteral("„%1“ aus dem Klassenordner ist nicht lesbar: %2").arg(what, why));
}
} // namespace

QByteArray writeClassInfo(const ClassInfo &info)
{
    QJsonArray pupils;
    for (const QString &p : info.pupils)
        pupils.append(p);
    QJsonArray lists;
    for (const ListInfo &l : info.lists) {
        QJsonObject o{{QStringLiteral("name"), l.name}, {QStringLiteral("art"), kindKey(l.kind)},
                      {QStringLiteral("version"), l.version}};
        // The test date is written only when it is set; readClassInfo turns an absent one back
        // into an invalid QDate.
        if (l.testDate.isValid())
            o.insert(QStringLiteral("klassenarbeit"), l.testDate.toString(Qt::ISODate));
        lists.append(o);
    }
    const QJsonObject root{{QStringLiteral("name"), info.name},
                           {QStringLiteral("schueler"), pupils},
                           {QStringLiteral("listen"), lists}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ClassInfo readClassInfo(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Only a JSON object passes; an array or broken bytes throw, while missing fields later read
    // as empty.
    if (!doc.isObject())
        throw unreadable(ClassFile, QStringLiteral("kein gültiges JSON."));
    const QJsonObject root = doc.object();
    ClassInfo info;
    info.name = root.value(QStringLiteral("name")).toString();
    // Pupil entries that are no string or fail userNameProblem are dropped silently, so one bad
    // name does not make the whole class unreadable.
    for (const QJsonValue &p : root.value(QStringLiteral("schueler")).toArray())
        if (p.isString() && userNameProblem(p.toString()).isEmpty())
            info.pupils.append(p.toString());
    for (const QJsonValue &v : root.value(QStringLiteral("listen")).toArray()) {
        const QJsonObject o = v.toObject();
        ListInfo l;
        l.name = o.value(QStringLiteral("name")).toString();
        // Lists whose name fileNameProblem rejects are skipped; a missing version reads as 0.
        if (!fileNameProblem(l.name).isEmpty())
            continue;
        l.kind = kindOfKey(o.value(QStringLiteral("art")).toString());
        l.version = o.value(QStringLiteral("version")).toInt();
        l.testDate = QDate::fromString(o.value(QStringLiteral("klassenarbeit")).toString(), Qt::ISODate);
        info.lists.append(l);
    }
    return info;
}

QByteArray writeList(const HandedOutList &list)
{
    QByteArray out = wordlists::writeKvtml(list.info.kind, list.info.name, list.rows);
    // What only this program reads rides in the information block, where other
    // trainers skip what they do not know.
    QByteArray own = "<sprachwabe-klasse version=\"" + QByteArray::number(list.info.version) + "\" art=\""
                     + kindKey(list.info.kind).toLatin1() + "\"";
    if (list.info.testDate.isValid())
        own += " klassenarbeit=\"" + list.info.testDate.toString(Qt::ISODate).toLatin1() + "\"";
    // Each tolerance is written as "1" or "0"; readList treats only "1" as true.
    own += " gross-klein-egal=\"" + QByteArray(list.tolerances.letterCase ? "1" : "0") + "\"";
    own += " fehlende-akzente-erlaubt=\"" + QByteArray(list.tolerances.missingAccents ? "1" : "0") + "\"";
    own += " leerzeichen-am-rand-erlaubt=\"" + QByteArray(list.tolerances.outerBlanks ? "1" : "0") + "\"/>";
    const QByteArray generator = "<generator>Sprachwabe</generator>";
    // The element goes directly after the generator element from writeKvtml; if that element is
    // absent, nothing is inserted and readList of the result throws for the missing version.
    const qsizetype at = out.indexOf(generator);
    if (at >= 0)
        out.insert(at + generator.size(), "\n  " + own);
    return out;
}

HandedOutList readList(const QByteArray &bytes, const QString &name)
{
    HandedOutList list;
    list.info.name = name;
    bool found = false;
    {
        QXmlStreamReader xml(bytes);
        // Reads only until the element is found or the information block ends, so the list body is
        // not scanned here; wordlists::read parses the whole file again for the rows.
        while (!xml.atEnd() && !found) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sprachwabe-klasse")) {
                const QXmlStreamAttributes a = xml.attributes();
                list.info.version = a.value(QStringLiteral("version")).toInt();
                list.info.kind = kindOfKey(a.value(QStringLiteral("art")).toString());
                list.info.testDate = QDate::fromString(a.value(QStringLiteral("klassenarbeit")).toString(), Qt::ISODate);
                list.tolerances.letterCase = a.value(QStringLiteral("gross-klein-egal")) == QLatin1String("1");
                list.tolerances.missingAccents = a.value(QStringLiteral("fehlende-akzente-erlaubt")) == QLatin1String("1");
                list.tolerances.outerBlanks = a.value(QStringLiteral("leerzeichen-am-rand-erlaubt")) == QLatin1String("1");
                found = true;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("information")) {
                break;
            }
        }
    }
    // A version below 1 marks the file as not handed out, and so does a missing attribute, which
    // reads as 0.
    if (!found || list.info.version < 1)
        throw unreadable(listPath(name), QStringLiteral("keine ausgeteilte Liste (Version fehlt)."));
    const wordlists::Table table = wordlists::read(bytes);
    // Each row is cut or padded to the kind's column count, 8 for conjugation and 2 for
    // vocabulary: a vocabulary row of three values keeps two, and a row of one value gets an empty
    // second.
    const int fields = list.info.kind == FileType::Conjugation ? 8 : 2;
    for (const QStringList &row : table.rows) {
        QStringList values = row.mid(0, fields);
        while (values.size() < fields)
            values.append(QString());
        wordlists::trimValues(values);
        list.rows.append(values);
    }
    return list;
}

namespace {
void appendEscaped(QByteArray &out, const QString &value)
{
    // Escapes byte by byte over UTF-8, where every byte of a multi-byte character is 0x80 or
    // above, so none of them matches a tab, break or backslash: a value of a, tab, b, backslash
    // becomes "a\tb\\".
    const QByteArray utf8 = value.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
}

QString unescaped(QByteArrayView field)
{
    // Without a backslash the field converts directly, with no copy built.
    if (!field.contains('\\'))
        return QString::fromUtf8(field);
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        // A backslash takes the next byte: t, n and r become control characters and any other byte
        // stands for itself, so "\\" gives one backslash and "\x" gives "x"; a lone backslash at
        // the end stays.
        if (c == '\\' && i + 1 < field.size()) {
            const char n = field[++i];
            c = n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        }
        out += c;
    }
    return QString::fromUtf8(out);
}

// Dates and times in the fixed forms the writer uses, read without the general
// parser: a teacher's class view reads hundreds of thousands of them.
int digits(QByteArrayView s, qsizetype from, qsizetype count)
{
    // Accumulates left to right, so "07" gives 7; the first non-digit returns -1 at once. The
    // caller checks the length beforehand.
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

QDate dateOf(QByteArrayView s)
{
    // Only the length and the two dashes are checked; the digits are read by position, so any text
    // after the date is ignored.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return {};
    return QDate(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
}

QDateTime timeOf(QByteArrayView s)
{
    // yyyy-MM-ddTHH:mm:ss.zzzZ
    const QDate d = dateOf(s);
    // A shorter string or a bad date goes to Qt's ISO parser, which also takes forms without
    // milliseconds.
    if (!d.isValid() || s.size() < 24)
        return QDateTime::fromString(QString::fromLatin1(s), Qt::ISODateWithMs);
    // "…T12:34:56.789Z" gives ((12·60 + 34)·60 + 56)·1000 + 789 = 45296789 ms, added to the start
    // of the day in UTC.
    const qint64 ms = ((qint64(digits(s, 11, 2)) * 60 + digits(s, 14, 2)) * 60 + digits(s, 17, 2)) * 1000 + digits(s, 20, 3);
    return QDateTime::fromMSecsSinceEpoch((d.toJulianDay() - 2440588) * 86400000 + ms, Qt::UTC);
}

// Ten significant digits in 'g' form: one third is written as 0.3333333333.
QByteArray number(double v) { return QByteArray::number(v, 'g', 10); }
} // namespace

QByteArray writeDayFile(const QVector<answerlog::Row> &rows)
{
    // The header is the answer log's column names joined by tabs; readDayFile accepts only exactly
    // this line.
    QByteArray out = answerlog::columns().join(QLatin1Char('\t')).toUtf8() + '\n';
    for (const answerlog::Row &r : rows) {
        appendEscaped(out, r.file);
        out += '\t' + QByteArray::number(r.direction) + '\t';
        appendEscaped(out, r.key);
        // Always UTC with milliseconds and "Z": the 24-character form that timeOf reads by
        // position.
        out += '\t' + r.at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toLatin1();
        out += '\t' + r.day.toString(Qt::ISODate).toLatin1();
        out += '\t' + QByteArray::number(int(r.outcome)) + '\t';
        appendEscaped(out, r.mistake);
        out += '\t' + QByteArray::number(r.milliseconds) + '\t' + (r.first ? "1" : "0") + '\t';
        // An unset optional leaves its field empty, which readDayFile turns back into an unset
        // value.
        if (r.stability)
            out += number(*r.stability);
        out += '\t';
        if (r.difficulty)
            out += number(*r.difficulty);
        out += '\t' + (r.due.isValid() ? r.due.toString(Qt::ISODate).toLatin1() : QByteArray()) + '\t';
        appendEscaped(out, r.mode);
        out += '\t' + QByteArray(r.overridden ? "1" : "0") + '\n';
    }
    return out;
}

QVector<answerlog::Row> readDayFile(const QByteArray &bytes)
{
    const qsizetype headerEnd = bytes.indexOf('\n');
    const QByteArray header = answerlog::columns().join(QLatin1Char('\t')).toUtf8();
    // Compared byte for byte, so a header with other columns, or one ending in "\r", is rejected.
    if (headerEnd < 0 || QByteArrayView(bytes).first(headerEnd) != header)
        throw AppError(ErrorCode::NotAWordList, QStringLiteral("Eine Antwortdatei im Klassenordner hat nicht die "
                                                               "erwarteten Spalten."));
    QVector<answerlog::Row> out;
    // The same file, card, mistake and way of practising come back on many lines:
    // one string each, shared, instead of one per line.
    QHash<QByteArray, QString> strings;
    auto shared = [&strings](QByteArrayView field) {
        // The lookup uses a view of the line that owns nothing; only a miss stores a copied key
        // and unescapes, once per distinct value.
        const QByteArray raw = QByteArray::fromRawData(field.data(), field.size());
        auto it = strings.constFind(raw);
        if (it == strings.cend())
            it = strings.insert(QByteArray(field.data(), field.size()), unescaped(field));
        return *it;
    };
    const int columns = int(answerlog::columns().size());
    QByteArrayView f[14];
    qsizetype pos = headerEnd + 1;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line(bytes.constData() + pos, end - pos);
        pos = end + 1;
        int n = 0;
        qsizetype start = 0;
        // Splitting stops at `columns` fields, so anything after the last expected tab is ignored;
        // a line with fewer fields is skipped, and so is an empty final line.
        for (qsizetype i = 0; i <= line.size() && n < columns; ++i) {
            if (i == line.size() || line[i] == '\t') {
                f[n++] = line.sliced(start, i - start);
                start = i + 1;
            }
        }
        if (n != columns)
            continue;
        answerlog::Row r;
        r.file = shared(f[0]);
        r.direction = f[1].toInt();
        r.key = shared(f[2]);
        r.at = timeOf(f[3]);
        r.day = dateOf(f[4]);
        // Clamped to the three outcomes: 7 reads as 2 and -1 as 0.
        r.outcome = answerlog::Outcome(qBound(0, f[5].toInt(), 2));
        r.mistake = shared(f[6]);
        r.milliseconds = f[7].toInt();
        r.first = f[8] == "1";
        if (!f[9].isEmpty())
            r.stability = f[9].toDouble();
        if (!f[10].isEmpty())
            r.difficulty = f[10].toDouble();
        r.due = dateOf(f[11]);
        r.mode = shared(f[12]);
        r.overridden = f[13] == "1";
        // A row without a list name or without a valid day is dropped; other bad fields just read
        // as 0 or empty.
        if (r.file.isEmpty() || !r.day.isValid())
            continue;
        out.append(std::move(r));
    }
    return out;
}

} // namespace klasse
