/*
 * Reads word lists from delimited text (UTF-8, UTF-16 or Windows-1252) or from KVTML XML into
 * rows, checks those rows against the program's vocabulary or conjugation columns, and writes rows
 * back out as CSV, TSV or KVTML. Reader's constructor peeks at the head of the device to choose
 * format, encoding and separator. It also reads the first record to decide whether that record
 * names columns. next() then hands out one row at a time, holding back the first line when it is a
 * header. read() gathers the rows into a Table, defaultMapping and mapRow place fields into
 * columns, and check() with rowProblem produces one German message per faulty row. Writer collects
 * output in a QBuffer and passes it to the device in blocks: add() is called once per row, and
 * finish() must follow to close the KVTML elements and write the rest.
 */
#include "store/wordlists.h"
#include "store/names.h"
#include "platform/apperror.h"
#include "store/statements.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace wordlists {

namespace {
// How much of the head decides format, encoding and separator, how much is read at
// a time, and how long a line may grow before the content counts as no word list.
constexpr qint64 HeadBytes = 256 * 1024;
constexpr qint64 ChunkBytes = 64 * 1024;
// Counts the raw bytes of one record, including line breaks inside quotes, so a quoted field
// running over many lines counts towards the limit too.
constexpr qsizetype MaxRecordBytes = 1024 * 1024;

// Windows-1252 differs from Latin-1 only in 0x80–0x9F; five of those are unused.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Maps each byte to exactly one UTF-16 unit, so the text has as many characters as there are
// bytes: 0x80–0x9F go through the table and every other byte becomes the code point of the same
// value.
QString fromCp1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b)));
    }
    return text;
}

// Upper-case hex padded with zeros on the left and never cut: hex(0x9D, 2) gives "9D", hex(0x7, 4)
// gives "0007", and hex(0x1F600, 4) keeps all five digits.
QString hex(uint value, int digits) { return QString::number(value, 16).rightJustified(digits, QLatin1Char('0')).toUpper(); }

// Only builds the error; each caller throws it.
AppError notAWordList(const QString &why) { return AppError(ErrorCode::NotAWordList, why); }

// Only the first 512 bytes count. After a UTF-8 mark is dropped and leading white space is
// ignored, they must begin with an XML declaration and contain "kvtml" somewhere. A UTF-16 file
// has zero bytes between the letters of "<?xml", so it does not pass here.
bool isKvtml(QByteArray head)
{
    // Line 1 is the XML declaration and line 2 names kvtml, as the KDE readers expect.
    head = head.left(512);
    // The mark is removed before trimming, since trimmed() treats it as an ordinary character and
    // leaves it in place.
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3);
    if (!head.trimmed().startsWith("<?xml"))
        return false;
    return head.contains("kvtml");
}

// UTF-16 without its mark shows as a zero byte in every other place: in the high
// byte of each latin letter, which stands first in big endian.
std::optional<Encoding> utf16ByZeros(const QByteArray &head)
{
    // Looks at no more than 4096 bytes, taken in pairs; fewer than two pairs decide nothing. One
    // side needs at least 40% zeros and the other fewer than 10%. Example: 100 pairs of big-endian
    // Latin text give evenZeros 100 and oddZeros 0, so 1000 >= 400 and 0 < 100 select Utf16BE.
    const qsizetype pairs = std::min<qsizetype>(head.size(), 4096) / 2;
    if (pairs < 2)
        return std::nullopt;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZeros += head[2 * i] == 0;
        oddZeros += head[2 * i + 1] == 0;
    }
    if (evenZeros * 10 >= pairs * 4 && oddZeros * 10 < pairs)
        return Encoding::Utf16BE;
    if (oddZeros * 10 >= pairs * 4 && evenZeros * 10 < pairs)
        return Encoding::Utf16LE;
    return std::nullopt;
}

// Valid UTF-8 sequences of two bytes or more, and bytes that fit no sequence; the
// place of the first such byte (-1: none).
qsizetype countUtf8(QByteArrayView bytes, qsizetype &valid, qsizetype &invalid)
{
    // Walks the bytes one at a time and skips ASCII. A sequence counts as valid only when it is
    // whole and accepted by isValidUtf8. Otherwise only its lead byte counts as invalid and the
    // walk goes on at the next byte, so each stray continuation byte is counted by itself.
    // Example: Latin-1 "café" (63 61 66 E9) gives valid 0, invalid 1 and first invalid place 3.
    valid = invalid = 0;
    qsizetype firstInvalid = -1;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes C2–DF start two-byte sequences, E0–EF three-byte ones and F0–F4 four-byte
        // ones; C0, C1, F5–FF and bare continuation bytes get length 0 and count as invalid.
        const int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (length > 0 && i + length <= n && QByteArrayView(bytes.data() + i, length).isValidUtf8()) {
            ++valid;
            i += length;
            continue;
        }
        ++invalid;
        if (firstInvalid < 0)
            firstInvalid = i;
        ++i;
    }
    return firstInvalid;
}

// Trims, case-folds and removes plain spaces only, so " D - Vok " and "d-vok" compare equal, while
// a tab or a non-breaking space inside the name stays.
QString normalisedName(QString name) { return name.trimmed().toCaseFolded().remove(QLatin1Char(' ')); }

char detectSeparator(QByteArrayView sample)
{
    // Count outside quotes on the first lines; the separator that shows up at all
    // wins in the order tab, semicolon, comma.
    sample = sample.first(std::min<qsizetype>(sample.size(), 4096));
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (char c : sample) {
        // Each quote toggles the state, so an escaped pair "" inside a quoted field flips twice
        // and leaves the state as it was.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\t')
            ++tabs;
        else if (!quoted && c == ';')
            ++semicolons;
        else if (!quoted && c == ',')
            ++commas;
    }
    // Presence decides, not the count: a sample with one tab and fifty commas gives tab. With none
    // of the three (one column per line) the semicolon is taken, which is the separator that CSV
    // output uses here.
    return tabs ? '\t' : semicolons ? ';' : commas ? ',' : ';';
}

// A value stays bare unless it contains the separator, a quote, CR or LF, or begins or ends with
// white space. In those cases it is wrapped in quotes and each inner quote is doubled, so a"b is
// written as "a""b" and " x" as " x" in quotes.
QString quoted(const QString &value, QChar separator)
{
    if (!value.contains(separator) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')) && value.trimmed() == value)
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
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

// Row p of this table belongs to field 2 + p and gives that field's number element and person
// element. The third person is written in its male form, which personOf reads back as person 2.
const char *const PersonTags[6][2] = {{"singular", "firstperson"}, {"singular", "secondperson"},
                                      {"singular", "thirdpersonmale"}, {"plural", "firstperson"},
                                      {"plural", "secondperson"}, {"plural", "thirdpersonmale"}};
} // namespace

// ---- reading -------------------------------------------------------------------

struct Reader::Impl {
    // Only a reference is kept, so the device must outlive the Reader and must not be read by
    // anyone else in the meantime.
    QIODevice &device;
    Format format = Format::Delimited;
    Encoding encoding = Encoding::Utf8;
    char separator = ';';
    // The fields of the first record. They are kept whether or not they name columns, so the
    // caller can show them.
    QStringList firstLine;
    // Set when the first line's names match a file type; this alone makes hasHeader true until
    // setHeader overrules it.
    std::optional<FileType> headerKind;
    bool hasHeader = false;
    bool firstPending = false; // the first line is still to be given out as a row
    // The first record, read in the constructor; next() hands out a copy of it once while
    // firstPending is set.
    Row first;

    // Delimited text: bytes in UTF-8 (UTF-16 is turned into it as it comes) or
    // Windows-1252, parsed a chunk at a time.
    QByteArray buffer;
    // Index of the next unread byte in buffer. fill() removes the bytes before it and resets it to
    // 0.
    qsizetype pos = 0;
    // Set once a read returns nothing; from then on fill() returns false at once.
    bool deviceEnd = false;
    // The 1-based file line of the next byte. Line breaks inside quoted fields count too, so later
    // rows keep their true line numbers.
    int line = 1;
    bool startedFirst = false;

    // KVTML.
    std::unique_ptr<QXmlStreamReader> xml;
    // Set once any entry has a present-tense form. It turns headerKind into Conjugation, so that
    // answer is final only after all entries have been read.
    bool sawConjugations = false;
    QHash<QString, QString> identifierLocale; // id → locale
    // Identifier ids in document order. identifiersEnded hands French and German to the first ids
    // that no locale claimed.
    QStringList identifierOrder;
    // The ids taken as French and German. They are set once by identifiersEnded and compared with
    // every translation's id.
    QString frId, deId;
    // Set once French and German are settled, whether that happens at </identifiers> or at
    // <entries>.
    bool identifiersDone = false;
    // True between <entries> and </entries>. An <entry> outside that range is ignored, and an
    // <identifier> met inside it refuses the file.
    bool entriesSeen = false;
    // The entry ids seen so far: plain numbers (what trainers write) as bits, so
    // that a million entries take little memory; any other id by its text.
    std::vector<bool> numberIds;
    // Entry ids that are not plain numbers, such as "e12" or "007", are kept here by their text.
    QSet<QString> otherIds;
    // The number of entries read so far, so Row::entry counts from 1.
    qint64 entryCount = 0;

    explicit Impl(QIODevice &d) : device(d) {}

    // ---- delimited text
    bool fill()
    {
        // Drops the consumed bytes, then reads until at least one byte has been added or the
        // device ends. It returns whether the buffer grew, and afterwards pos is 0 whenever there
        // had been consumed bytes.
        if (deviceEnd)
            return false;
        if (pos > 0) {
            buffer.remove(0, pos);
            pos = 0;
        }
        // A read may give no whole character yet (one byte, half a pair).
        const qsizetype before = buffer.size();
        // The loop is needed because a UTF-16 chunk of one byte, or one ending in a waiting high
        // surrogate, can add nothing to the buffer. At the device's end, endUtf16 writes out
        // whatever was still held back.
        const bool wide = encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
        while (!deviceEnd && buffer.size() == before) {
            const QByteArray chunk = device.read(ChunkBytes);
            if (chunk.isEmpty()) {
                deviceEnd = true;
                if (wide)
                    endUtf16();
            } else if (wide) {
                appendUtf16(chunk);
            } else {
                buffer += chunk;
            }
        }
        // False only when the device gave nothing more for the buffer, which tells nextRecord the
        // input is over.
        return buffer.size() > before;
    }

    // UTF-16 is turned into UTF-8 as it comes, a character split between two reads
    // put together. What is no character (half of a surrogate pair, a last odd
    // byte) goes into the buffer as bytes that no UTF-8 has, so that its row finds
    // it: a lone surrogate as its three-byte form (0xED 0xA0–0xBF …), an odd byte as
    // 0xF8 and its two halves.
    QByteArray oddByte;        // the first byte of a unit still to come
    char16_t highSurrogate = 0; // waiting for its low half

    // Plain UTF-8 encoding by ranges, for example U+00E9 becomes C3 A9. A surrogate value
    // (D800–DFFF) falls into the three-byte branch and yields ED A0–BF xx, which isValidUtf8
    // rejects, so decodeField notices it later.
    void appendUnit(char32_t u)
    {
        if (u < 0x80) {
            buffer += char(u);
        } else if (u < 0x800) {
            buffer += char(0xC0 | (u >> 6));
            buffer += char(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            buffer += char(0xE0 | (u >> 12));
            buffer += char(0x80 | ((u >> 6) & 0x3F));
            buffer += char(0x80 | (u & 0x3F));
        } else {
            buffer += char(0xF0 | (u >> 18));
            buffer += char(0x80 | ((u >> 12) & 0x3F));
            buffer += char(0x80 | ((u >> 6) & 0x3F));
            buffer += char(0x80 | (u & 0x3F));
        }
    }

    // A byte left over from the previous chunk goes in front, and if the total is odd the last
    // byte waits in oddByte. Example: chunks of 3 and then 5 bytes give 1 unit (one byte kept),
    // then 6 bytes, which make 3 units.
    void appendUtf16(const QByteArray &chunk)
    {
        const bool little = encoding == Encoding::Utf16LE;
        QByteArray bytes = oddByte + chunk;
        const qsizetype units = bytes.size() / 2;
        oddByte = bytes.size() % 2 ? bytes.right(1) : QByteArray();
        // Three UTF-8 bytes per unit is enough for any mix, since a surrogate pair takes four
        // bytes for two units.
        buffer.reserve(buffer.size() + units * 3);
        for (qsizetype i = 0; i < units; ++i) {
            const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
            // In little endian the first byte of a unit is the low one; in big endian it is the
            // high one.
            const char16_t u = little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
            // A low half after a waiting high half makes one code point above U+FFFF. A low half
            // with nothing waiting goes out alone in the branch below.
            if (QChar::isLowSurrogate(u) && highSurrogate) {
                appendUnit(QChar::surrogateToUcs4(highSurrogate, u));
                highSurrogate = 0;
                continue;
            }
            // A high half that is not followed by a low one is written alone before the current
            // unit is handled.
            if (highSurrogate) {
                appendUnit(highSurrogate); // alone: its three-byte form is no UTF-8
                highSurrogate = 0;
            }
            if (QChar::isHighSurrogate(u))
                highSurrogate = u;
            else
                appendUnit(u);
        }
    }

    // At the device's end, a high half still waiting goes out alone, and an odd last byte becomes
    // F8, then 0x80 with its high nibble, then 0x80 with its low nibble. Example: byte 0x41
    // becomes F8 84 81. F8 starts no UTF-8 sequence, so decodeField finds it and rebuilds the
    // byte.
    void endUtf16()
    {
        if (highSurrogate) {
            appendUnit(highSurrogate);
            highSurrogate = 0;
        }
        if (!oddByte.isEmpty()) {
            const auto b = static_cast<unsigned char>(oddByte[0]);
            buffer += char(0xF8);
            buffer += char(0x80 | (b >> 4));
            buffer += char(0x80 | (b & 0x0F));
            oddByte.clear();
        }
    }

    // Decodes one raw field and sets problem only while it is still empty, so the first fault of
    // the row is the one reported. Decoding goes on either way; invalid UTF-8 turns into
    // replacement characters through fromUtf8.
    QString decodeField(const QByteArray &bytes, QString &problem) const
    {
        if (encoding == Encoding::Windows1252) {
            // Five bytes stand for no character in Windows-1252.
            if (problem.isEmpty())
                for (const char c : bytes)
                    if (const auto b = static_cast<unsigned char>(c); b >= 0x80 && b < 0xA0 && Cp1252High[b - 0x80] == 0xFFFD) {
                        problem = QStringLiteral("das Byte 0x%1 ist kein Zeichen (die Datei ist sonst Windows-1252)")
                                      .arg(hex(b, 2));
                        break;
                    }
            return fromCp1252(bytes);
        }
        if (!QByteArrayView(bytes).isValidUtf8() && problem.isEmpty()) {
            qsizetype valid = 0, invalid = 0;
            const qsizetype at = countUtf8(bytes, valid, invalid);
            const auto lead = static_cast<unsigned char>(at >= 0 ? bytes.at(at) : 0);
            // For a file read as UTF-8, the message names the first byte that fits no sequence.
            if (encoding == Encoding::Utf8) {
                problem = QStringLiteral("das Byte 0x%1 gehört zu keinem Zeichen (die Datei ist sonst UTF-8)").arg(hex(lead, 2));
            } else if (lead == 0xF8 && at + 2 < bytes.size()) {
                const uint b = ((uchar(bytes[at + 1]) & 0x0F) << 4) | (uchar(bytes[at + 2]) & 0x0F);
                problem = QStringLiteral("das letzte Byte 0x%1 der Datei ist nur ein halbes Zeichen (die Datei ist "
                                         "UTF-16)")
                              .arg(hex(b, 2));
            } else if (at >= 0 && at + 2 < bytes.size()) {
                // Otherwise it is a lone surrogate in its three-byte form, and the 16-bit unit is
                // rebuilt. Example: ED A0 80 gives 0xD800, which a little-endian file shows as
                // 0x00 0xD8 in file order.
                const uint u = ((lead & 0x0F) << 12) | ((uchar(bytes[at + 1]) & 0x3F) << 6) | (uchar(bytes[at + 2]) & 0x3F);
                const QString high = hex(u >> 8, 2), low = hex(u & 0xFF, 2);
                problem = QStringLiteral("die Bytes 0x%1 0x%2 sind nur ein halbes Zeichen (die Datei ist UTF-16)")
                              .arg(encoding == Encoding::Utf16LE ? low : high, encoding == Encoding::Utf16LE ? high : low);
            }
        }
        return QString::fromUtf8(bytes);
    }

    // One record of delimited text in raw fields; false at the end.
    bool nextRecord(Row &row)
    {
        // The outer loop repeats only to skip an empty line; each pass starts a fresh record at
        // the current line.
        for (;;) {
            row.fields.clear();
            row.problem.clear();
            // A row's line is where it starts; breaks inside its quotes move line on but not
            // row.line.
            row.line = line;
            QList<QByteArray> raw;
            QByteArray field;
            // quoted means inside quotes right now. wasQuoted means the current field began with a
            // quote, so a second opening quote in it is plain text and an empty quoted field still
            // counts. any means at least one byte of this record was read.
            bool quoted = false, wasQuoted = false, any = false;
            qsizetype size = 0;
            for (;;) {
                // End of input: if nothing at all was read, there are no more records; otherwise
                // the last line, missing its line break, is still a record.
                if (pos >= buffer.size() && !fill()) {
                    if (!any && field.isEmpty() && raw.isEmpty() && !wasQuoted)
                        return false;
                    break; // the last line without its line break
                }
                const char c = buffer[pos++];
                any = true;
                // The limit counts the bytes of this record. One over-long line stops the whole
                // read instead of letting one field grow without bound.
                if (++size > MaxRecordBytes)
                    throw notAWordList(QStringLiteral("Zeile %1 ist länger als ein Megabyte. Das ist keine Wortliste.")
                                           .arg(row.line));
                if (quoted) {
                    // Inside quotes, a quote ends quoting unless another quote follows right away,
                    // and that next byte may be in the next chunk, hence the fill. Example: "a""b"
                    // gives a"b.
                    if (c == '"') {
                        if (pos >= buffer.size())
                            fill();
                        if (pos < buffer.size() && buffer[pos] == '"') {
                            field += '"';
                            ++pos;
                        } else {
                            quoted = false;
                        }
                    } else {
                        // A CR at the end of a chunk: without the fill, a following LF in the next
                        // chunk would be counted as a second line break.
                        if (c == '\r' && pos >= buffer.size())
                            fill(); // a line feed may follow in the next chunk
                        // CRLF, a lone LF and a lone CR each count as one line, and the break
                        // stays part of the field's text.
                        if (c == '\n' || (c == '\r' && !(pos < buffer.size() && buffer[pos] == '\n')))
                            ++line;
                        field += c;
                    }
                    continue;
                }
                // A quote opens quoting only as the first byte of a field; elsewhere, as in ab"c,
                // it is kept as text.
                if (c == '"' && field.isEmpty() && !wasQuoted) {
                    quoted = wasQuoted = true;
                } else if (c == separator) {
                    raw.append(field);
                    field.clear();
                    wasQuoted = false;
                } else if (c == '\r' || c == '\n') {
                    // CRLF is taken as a single break, even when the LF arrives in the next chunk.
                    if (c == '\r') {
                        if (pos >= buffer.size())
                            fill();
                        if (pos < buffer.size() && buffer[pos] == '\n')
                            ++pos;
                    }
                    ++line;
                    break;
                } else {
                    field += c;
                }
            }
            // The last field is added at the end of the line, so "a;b" gives two fields and "a;"
            // gives a and an empty field.
            raw.append(field);
            // Empty lines are no rows.
            if (raw.size() == 1 && raw.first().isEmpty() && !wasQuoted)
                continue;
            // Fields are decoded only after the record is split, so separators and quotes are
            // matched as bytes. In the UTF-8 buffer and in Windows-1252 those bytes never occur
            // inside another character.
            for (const QByteArray &bytes : std::as_const(raw))
                row.fields.append(decodeField(bytes, row.problem));
            // Control characters are looked for only when decoding found nothing, so each row
            // carries one problem.
            if (row.problem.isEmpty())
                for (const QString &f : std::as_const(row.fields))
                    if (controlCharacterIn(f) >= 0) {
                        row.problem = QStringLiteral("„%1“ enthält ein Steuerzeichen").arg(shownValue(f));
                        break;
                    }
            return true;
        }
    }

    // ---- KVTML
    void refuseKvtml(const QString &why) const
    {
        // Always throws. The line is where the XML reader stands, so the pupil can find the place
        // in the file.
        throw notAWordList(QStringLiteral("Die KVTML-Datei ist nicht eindeutig (Zeile %1): %2. Sie wird nicht "
                                          "übernommen.")
                               .arg(xml->lineNumber())
                               .arg(why));
    }

    // Settles French and German once. A locale starting with "fr" or "de" claims its side, and two
    // claims on one side refuse the file. An unclaimed side takes the next id no locale claimed,
    // in document order, and without identifiers at all French is "0" and German "1". Example: ids
    // 0 (en), 1 (no locale), 2 (de) give French 0 and German 2.
    void identifiersEnded()
    {
        identifiersDone = true;
        QStringList fr, de;
        for (const QString &id : std::as_const(identifierOrder)) {
            const QString locale = identifierLocale.value(id);
            if (locale.startsWith(QLatin1String("fr")))
                fr.append(id);
            else if (locale.startsWith(QLatin1String("de")))
                de.append(id);
        }
        if (fr.size() > 1)
            refuseKvtml(QStringLiteral("zwei Sprachen sind als Französisch angegeben"));
        if (de.size() > 1)
            refuseKvtml(QStringLiteral("zwei Sprachen sind als Deutsch angegeben"));
        // Without locales the first language is French, the second German.
        QStringList rest = identifierOrder;
        for (const QString &id : fr + de)
            rest.removeAll(id);
        frId = !fr.isEmpty() ? fr.first() : rest.value(0, QStringLiteral("0"));
        if (fr.isEmpty() && !rest.isEmpty())
            rest.removeFirst();
        deId = !de.isEmpty() ? de.first() : rest.value(0, QStringLiteral("1"));
    }

    // Every identifier is recorded even without a locale, so a repeated id is refused. A later
    // <locale> child overrides an earlier one, the locale is lowercased ("FR-fr" counts as
    // French), and other children are skipped.
    void readIdentifier()
    {
        const QString id = xml->attributes().value(QLatin1String("id")).toString();
        if (identifierLocale.contains(id))
            refuseKvtml(QStringLiteral("die Kennung %1 ist zweimal vergeben").arg(shownValue(id)));
        identifierOrder.append(id);
        identifierLocale.insert(id, QString());
        while (xml->readNextStartElement()) {
            if (xml->name() == QLatin1String("locale"))
                identifierLocale[id] = xml->readElementText().trimmed().toLower();
            else
                xml->skipCurrentElement();
        }
    }

    // The present-tense forms of a translation's conjugation into fields 2–7.
    void readConjugation(QStringList &fields)
    {
        // The tense is not looked at. Forms from every <singular> or <plural> go to the same
        // fields, and a field that is still empty takes the next text found.
        while (xml->readNextStartElement()) {
            const auto number = xml->name();
            if (number != QLatin1String("singular") && number != QLatin1String("plural")) {
                xml->skipCurrentElement();
                continue;
            }
            // Field 2 + base + person: singular persons go to fields 2–4 and plural ones to 5–7.
            // For example, plural secondperson lands in 2 + 3 + 1 = 6.
            const int base = number == QLatin1String("plural") ? 3 : 0;
            while (xml->readNextStartElement()) {
                const int person = personOf(xml->name());
                if (person < 0) {
                    xml->skipCurrentElement();
                    continue;
                }
                // A person element may hold several children; only <text> is taken and the others
                // are skipped whole.
                while (xml->readNextStartElement()) {
                    if (xml->name() == QLatin1String("text")) {
                        const QString text = readText();
                        if (fields[2 + base + person].isEmpty()) {
                            fields[2 + base + person] = text;
                            sawConjugations = true;
                        }
                    } else {
                        xml->skipCurrentElement();
                    }
                }
            }
        }
    }

    // The XML reader raises an error when a child element appears inside the text. Its reading
    // loops then stop, and nextEntry reports the error as invalid XML.
    QString readText()
    {
        const QString text = xml->readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        return text;
    }

    // The text of an element that should hold text only; false (the element passed
    // over) when it holds elements of its own.
    bool readPlainText(QString &text)
    {
        // Walks tokens up to the element's own end. Text is gathered, a child element is skipped
        // whole and makes the value not plain, and checkToken refuses any entity met on the way.
        text.clear();
        bool plain = true;
        while (!xml->atEnd()) {
            const QXmlStreamReader::TokenType token = xml->readNext();
            checkToken();
            if (token == QXmlStreamReader::Characters) {
                text += xml->text();
            } else if (token == QXmlStreamReader::StartElement) {
                plain = false;
                xml->skipCurrentElement();
            } else if (token == QXmlStreamReader::EndElement) {
                break;
            }
        }
        return plain;
    }

    // A whole number as another program may write it, taken into 0 … max: a count
    // beyond any number type still is a large count, never a negative one.
    static std::optional<int> wholeNumber(const QString &text, int max)
    {
        // An empty value counts as 0; a bare sign or any non-digit is unreadable. While digits
        // come in, the value is capped at max + 1 so it cannot overflow, then it is clamped to
        // max, and a negative number becomes 0. With max 7: "12" gives 7, "-3" gives 0, "+5" gives
        // 5, "+" gives nullopt.
        if (text.isEmpty())
            return 0;
        qsizetype i = 0;
        const bool negative = text[0] == QLatin1Char('-');
        if (negative || text[0] == QLatin1Char('+'))
            ++i;
        if (i == text.size())
            return std::nullopt;
        qint64 value = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
                return std::nullopt;
            value = std::min<qint64>(value * 10 + (text[i].unicode() - '0'), qint64(max) + 1);
        }
        return negative ? 0 : int(std::min<qint64>(value, max));
    }

    // One <grade>: what it holds, or why it cannot be read. Elements of other
    // trainers beside the values are passed over.
    QString readGrade(Grade &grade)
    {
        // Only currentgrade, count, errorcount and date are read. The first fault is kept in why
        // while reading goes on, so the whole <grade> is used up either way.
        QString why;
        while (xml->readNextStartElement()) {
            const QString name = xml->name().toString();
            int *target = name == QLatin1String("currentgrade") ? &grade.grade
                          : name == QLatin1String("count")      ? &grade.count
                          : name == QLatin1String("errorcount") ? &grade.errors
                                                                 : nullptr;
            if (!target && name != QLatin1String("date")) {
                xml->skipCurrentElement();
                continue;
            }
            QString text;
            if (!readPlainText(text)) {
                if (why.isEmpty())
                    why = QStringLiteral("in <%1> des Lernstands steht ein Element statt eines Werts").arg(name);
                continue;
            }
            text = text.trimmed();
            if (target) {
                // The grade is clamped to 0–7 and both counts to 0–MaxGradeCount.
                const std::optional<int> n = wholeNumber(text, target == &grade.grade ? 7 : MaxGradeCount);
                if (n)
                    *target = *n;
                else if (why.isEmpty())
                    why = QStringLiteral("„%1“ in <%2> des Lernstands ist keine ganze Zahl").arg(shownValue(text), name);
            } else if (!text.isEmpty()) {
                // An empty date leaves grade.date as it was; any other text must parse as an ISO
                // date.
                grade.date = QDateTime::fromString(text, Qt::ISODate);
                if (!grade.date.isValid() && why.isEmpty())
                    why = QStringLiteral("„%1“ in <date> des Lernstands ist kein Datum").arg(shownValue(text));
            }
        }
        return why;
    }

    // One translation: its text, for the French side the conjugation, and the grade
    // of the direction that asks for it. Other elements of a translation
    // (comparisons, pictures, grades from a third language) are passed over.
    void readTranslation(Row &row, QSet<QString> &seen)
    {
        // A translation id repeated within one entry refuses the file. side is 0 for French, 1 for
        // German and -1 for any other language. A third language's text is read but dropped, and
        // its conjugation and grades are skipped.
        const QString id = xml->attributes().value(QLatin1String("id")).toString();
        if (seen.contains(id))
            refuseKvtml(QStringLiteral("ein Eintrag hat zwei Übersetzungen mit der Kennung %1").arg(shownValue(id)));
        seen.insert(id);
        const int side = id == frId ? 0 : id == deId ? 1 : -1;
        while (xml->readNextStartElement()) {
            const auto name = xml->name();
            if (name == QLatin1String("text")) {
                const QString text = readText();
                if (side >= 0)
                    row.fields[side] = text;
            } else if (name == QLatin1String("conjugation") && side == 0) {
                readConjugation(row.fields);
            } else if (name == QLatin1String("grade") && side >= 0) {
                // French asked from German is German → French, and the other way round.
                const QString from = xml->attributes().value(QLatin1String("fromid")).toString();
                Grade grade;
                const QString why = readGrade(grade);
                // The grade is read whole before its fromid is compared, so the XML reader stays
                // in step. Grades asked from any other language are dropped together with their
                // faults.
                if (from != (side == 0 ? deId : frId))
                    continue;
                // A faulty grade counts as no grade and leaves its message in the row, unless the
                // row already has one.
                if (!why.isEmpty()) {
                    if (row.problem.isEmpty())
                        row.problem = why;
                    continue;
                }
                (side == 0 ? row.grades.toFrench : row.grades.toGerman) = grade;
            } else {
                xml->skipCurrentElement();
            }
        }
    }

    // False when the id was seen before.
    bool newEntryId(const QString &id)
    {
        // Plain decimal ids without a leading zero and no larger than 64 Mi go into the bit
        // vector; anything else, such as "012", "1a" or a longer number, goes into the set.
        // Example: "12" sets bit 12. Inside the loop, the n <= MaxNumberId test stops adding
        // digits before n can overflow.
        constexpr qint64 MaxNumberId = 64 * 1024 * 1024;
        bool number = !id.startsWith(QLatin1Char('0')) || id.size() == 1;
        qint64 n = 0;
        for (QChar c : id) {
            number = number && c >= QLatin1Char('0') && c <= QLatin1Char('9') && n <= MaxNumberId;
            if (number)
                n = n * 10 + (c.unicode() - '0');
        }
        if (number && n <= MaxNumberId) {
            if (qsizetype(numberIds.size()) <= n)
                numberIds.resize(std::max<size_t>(size_t(n) + 1, numberIds.size() * 2));
            if (numberIds[size_t(n)])
                return false;
            numberIds[size_t(n)] = true;
            return true;
        }
        if (otherIds.contains(id))
            return false;
        otherIds.insert(id);
        return true;
    }

    bool readEntry(Row &row)
    {
        const QString id = xml->attributes().value(QLatin1String("id")).toString();
        // An entry without an id is not checked for repeats.
        if (!id.isEmpty() && !newEntryId(id))
            refuseKvtml(QStringLiteral("die Eintragsnummer %1 ist zweimal vergeben").arg(shownValue(id)));
        // Eight empty fields: 0 holds French or the infinitive, 1 holds German or the translation,
        // 2–7 hold the present-tense forms. read() later cuts vocabulary rows down to two fields.
        row.fields = QStringList(8);
        row.problem.clear();
        row.line = int(xml->lineNumber());
        row.entry = ++entryCount;
        row.grades = {};
        QSet<QString> seen;
        while (xml->readNextStartElement()) {
            const auto name = xml->name();
            if (name == QLatin1String("translation"))
                readTranslation(row, seen);
            else if (name == QLatin1String("entry"))
                refuseKvtml(QStringLiteral("ein Eintrag steht in einem anderen"));
            else
                xml->skipCurrentElement();
        }
        // Any field holding a control character gives the row this problem.
        for (const QString &f : std::as_const(row.fields))
            if (controlCharacterIn(f) >= 0) {
                row.problem = QStringLiteral("„%1“ enthält ein Steuerzeichen").arg(shownValue(f));
                break;
            }
        return true;
    }

    void checkToken()
    {
        // Refuses a DTD that declares entities of its own, and any entity reference the XML reader
        // could not resolve.
        if (xml->tokenType() == QXmlStreamReader::DTD && !xml->entityDeclarations().isEmpty())
            refuseKvtml(QStringLiteral("sie erklärt eigene Entitäten"));
        if (xml->tokenType() == QXmlStreamReader::EntityReference)
            refuseKvtml(QStringLiteral("sie verweist auf die unbekannte Entität „%1“").arg(shownValue(xml->name().toString())));
    }

    bool nextEntry(Row &row)
    {
        // Reads tokens until the next <entry> inside <entries> has been read into row. The
        // languages are settled at </identifiers>, or at <entries> if that comes first. Returns
        // false at the end of the document, after throwing if the XML reader stopped on an error.
        while (!xml->atEnd()) {
            xml->readNext();
            checkToken();
            if (xml->isStartElement()) {
                const auto name = xml->name();
                if (name == QLatin1String("identifier")) {
                    if (entriesSeen)
                        refuseKvtml(QStringLiteral("die Sprachen stehen nach den Einträgen"));
                    readIdentifier();
                } else if (name == QLatin1String("entries")) {
                    if (!identifiersDone)
                        identifiersEnded();
                    entriesSeen = true;
                } else if (name == QLatin1String("entry") && entriesSeen) {
                    if (readEntry(row))
                        return true;
                } else if (name == QLatin1String("lessons") || name == QLatin1String("information")
                           || name == QLatin1String("wordtypes") || name == QLatin1String("leitner")) {
                    // Lessons list entries too, by reference only.
                    xml->skipCurrentElement();
                }
            } else if (xml->isEndElement() && xml->name() == QLatin1String("identifiers")) {
                identifiersEnded();
            } else if (xml->isEndElement() && xml->name() == QLatin1String("entries")) {
                // After </entries>, further <entry> elements are not read.
                entriesSeen = false;
            }
        }
        if (xml->hasError()) {
            // The reader's own words are English; the pupil gets the place.
            throw notAWordList(QStringLiteral("Die Datei ist keine lesbare KVTML-Vokabeldatei: Zeile %1, Spalte %2 ist "
                                              "kein gültiges XML.")
                                   .arg(xml->lineNumber())
                                   .arg(xml->columnNumber()));
        }
        return false;
    }
};

Reader::Reader(QIODevice &device) : d(std::make_unique<Impl>(device))
{
    // peek leaves the bytes in the device, so the XML reader or the record parser starts from the
    // very first byte.
    const QByteArray head = device.peek(HeadBytes);
    if (isKvtml(head)) {
        d->format = Format::Kvtml;
        d->xml = std::make_unique<QXmlStreamReader>(&device);
        return;
    }
    // The encoding comes from the evidence of the head: a byte order mark, the zero
    // bytes of UTF-16, and UTF-8 unless the high bytes form no UTF-8 at all.
    qint64 skip = 0;
    // A mark decides first, then UTF-16 zero patterns, then the binary and UTF-8 tests. A head
    // with any valid multi-byte sequence stays UTF-8 even with stray bytes, which then become row
    // problems.
    if (head.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        d->encoding = head.startsWith("\xFF\xFE") ? Encoding::Utf16LE : Encoding::Utf16BE;
        skip = 2;
    } else if (const auto wide = utf16ByZeros(head)) {
        d->encoding = *wide;
    } else {
        // More zero bytes than the larger of 2 and one per thousand means binary; a full 256 KiB
        // head allows 262.
        if (head.count('\0') > std::max<qsizetype>(2, head.size() / 1000))
            throw notAWordList(QStringLiteral("Die Datei enthält Binärdaten und ist keine Wortliste."));
        qsizetype valid = 0, invalid = 0;
        countUtf8(head, valid, invalid);
        if (invalid > 0 && valid == 0)
            d->encoding = Encoding::Windows1252;
    }
    // The mark is read off the device so parsing starts after it. UTF-16 found by its zeros has no
    // mark to skip.
    if (skip)
        device.read(skip);

    // The separator from the first lines, as they read after decoding.
    QByteArray sample = head.mid(skip, 8192);
    // UTF-16 is decoded to UTF-8 first, so separators and quotes are single bytes for
    // detectSeparator.
    if (d->encoding == Encoding::Utf16LE || d->encoding == Encoding::Utf16BE) {
        QStringDecoder probe(d->encoding == Encoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        sample = QString(probe(sample)).toUtf8();
    }
    d->separator = detectSeparator(sample);

    // The first record is read now to decide about the header. With a header it is kept as
    // firstLine and next() does not hand it out; without one, next() gives it out first. An empty
    // file leaves firstLine empty and no header.
    if (d->nextRecord(d->first)) {
        d->firstLine = d->first.fields;
        d->headerKind = kindNamedBy(d->firstLine);
        d->hasHeader = d->headerKind.has_value();
        d->firstPending = !d->hasHeader;
    }
}

Reader::~Reader() = default;

Format Reader::format() const { return d->format; }
Encoding Reader::encoding() const { return d->encoding; }
QChar Reader::separator() const { return QLatin1Char(d->separator); }
const QStringList &Reader::firstLine() const { return d->firstLine; }
std::optional<FileType> Reader::headerKind() const
{
    // For KVTML the answer follows sawConjugations, so it can change while entries are read.
    if (d->format == Format::Kvtml)
        return d->sawConjugations ? FileType::Conjugation : FileType::Vocabulary;
    return d->headerKind;
}
bool Reader::hasHeader() const { return d->hasHeader; }
bool Reader::sawConjugations() const { return d->sawConjugations; }

void Reader::setHeader(bool firstLineNamesColumns)
{
    // Lets the caller overrule the guess. It does nothing for KVTML or when there was no first
    // line.
    if (d->format != Format::Delimited || d->firstLine.isEmpty())
        return;
    d->hasHeader = firstLineNamesColumns;
    d->firstPending = !firstLineNamesColumns;
}

bool Reader::next(Row &row)
{
    if (d->format == Format::Kvtml)
        return d->nextEntry(row);
    if (d->firstPending) {
        d->firstPending = false;
        row = d->first;
        return true;
    }
    return d->nextRecord(row);
}

Table read(QIODevice &device, int maxRows)
{
    Reader reader(device);
    Table table;
    table.format = reader.format();
    table.encoding = reader.encoding();
    table.separator = reader.separator();
    table.header = reader.firstLine();
    table.hasHeader = reader.hasHeader();
    table.headerKind = reader.headerKind();
    Row row;
    // A negative maxRows reads every row.
    while (maxRows < 0 || table.rows.size() < maxRows) {
        if (!reader.next(row))
            break;
        table.rows.append(row.fields);
        table.lines.append(row.line);
        table.readProblems.append(row.problem);
    }
    // With a limit that was reached, one more row is read only to learn whether any were left, and
    // it is dropped. Example: maxRows 10 and 12 rows give 10 rows with complete false.
    if (maxRows >= 0 && table.rows.size() >= maxRows)
        table.complete = !reader.next(row);
    if (table.format == Format::Kvtml) {
        // Vocabulary entries keep French and German; verb entries keep the infinitive,
        // its translation and the six present-tense forms.
        table.headerKind = reader.headerKind();
        table.header = columnsOf(*table.headerKind);
        if (table.headerKind == FileType::Vocabulary)
            for (QStringList &r : table.rows)
                r = r.mid(0, 2);
    }
    // No rows at all is refused; this covers an empty file and a file holding only a header line.
    if (table.rows.isEmpty())
        throw notAWordList(QStringLiteral("In der Datei stehen keine Wörter."));
    return table;
}

Table read(const QByteArray &bytes, int maxRows)
{
    // A copy is made because QBuffer takes a pointer to a non-const QByteArray.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer, maxRows);
}

// ---- columns -------------------------------------------------------------------

const QStringList &columnsOf(FileType kind)
{
    // Both lists are built once and returned by reference, so the reference stays valid for the
    // whole program.
    static const QStringList vocabulary{names::French, names::German};
    static const QStringList conjugation = QStringList{names::Infinitive, names::Translation} + names::Persons;
    return kind == FileType::Vocabulary ? vocabulary : conjugation;
}

// The same widths as Text(100) and Text(50) in the create statements, counted in UTF-16 units by
// rowProblem.
int widthOf(FileType kind) { return kind == FileType::Vocabulary ? 100 : 50; }

std::optional<FileType> kindNamedBy(const QStringList &fields)
{
    QStringList names;
    for (const QString &f : fields)
        names.append(normalisedName(f));
    // Trailing empty names are dropped, so "F-Vok;D-Vok;;" still names a vocabulary file.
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
    // Vocabulary needs exactly two names in either order: the column names, or the German or
    // English names of the languages.
    if (is({"F-Vok", "D-Vok"}) || is({"D-Vok", "F-Vok"}) || is({"Französisch", "Deutsch"})
        || is({"Deutsch", "Französisch"}) || is({"French", "German"}) || is({"German", "French"}))
        return FileType::Vocabulary;
    if (names.size() == 8) {
        QStringList expected;
        for (const QString &c : columnsOf(FileType::Conjugation))
            expected.append(normalisedName(c));
        // A conjugation header must hold all eight column names; sorting both lists lets them
        // stand in any order.
        QStringList sorted = names, sortedExpected = expected;
        sorted.sort();
        sortedExpected.sort();
        if (sorted == sortedExpected)
            return FileType::Conjugation;
    }
    return std::nullopt;
}

QVector<int> defaultMapping(bool hasHeader, std::optional<FileType> headerKind, const QStringList &header, int fields,
                            FileType kind)
{
    const QStringList &columns = columnsOf(kind);
    QVector<int> mapping(columns.size(), -1);
    // mapping[c] is the field for column c, or -1 for none. With a header of the same kind,
    // columns are found by name, so "D-Vok;F-Vok" maps French to field 1 and German to field 0,
    // and a column that no name matches gets -1.
    if (hasHeader && headerKind == kind) {
        // Vocabulary headers may name the languages instead of the columns.
        const auto fieldFor = [&](const QStringList &names) {
            // The first field matching any of the names wins.
            for (int f = 0; f < header.size(); ++f)
                for (const QString &n : names)
                    if (normalisedName(header[f]) == normalisedName(n))
                        return f;
            return -1;
        };
        for (int c = 0; c < columns.size(); ++c) {
            QStringList names{columns[c]};
            if (kind == FileType::Vocabulary)
                names += c == 0 ? QStringList{QStringLiteral("Französisch"), QStringLiteral("French")}
                                : QStringList{QStringLiteral("Deutsch"), QStringLiteral("German")};
            mapping[c] = fieldFor(names);
        }
        return mapping;
    }
    // Otherwise fields are taken in order. A two-field row read as Conjugation maps to 0, 1 and
    // six times -1.
    for (int c = 0; c < columns.size(); ++c)
        mapping[c] = c < fields ? c : -1;
    return mapping;
}

QVector<int> defaultMapping(const Table &table, FileType kind)
{
    // The first row's width stands for every row.
    const int fields = table.rows.isEmpty() ? 0 : int(table.rows.first().size());
    return defaultMapping(table.hasHeader, table.headerKind, table.header, fields, kind);
}

QStringList mapRow(const QStringList &fields, const QVector<int> &mapping)
{
    QStringList values;
    values.reserve(mapping.size());
    // A missing or out-of-range field gives an empty value, so short rows map without an error.
    for (int f : mapping)
        values.append(f >= 0 && f < fields.size() ? fields[f] : QString());
    return values;
}

int trimValues(QStringList &values)
{
    // Returns how many values changed.
    int trimmed = 0;
    for (QString &v : values) {
        QString t = v.trimmed();
        if (t.size() != v.size()) {
            v = std::move(t);
            ++trimmed;
        }
    }
    return trimmed;
}

// ---- checks --------------------------------------------------------------------

QString shownValue(const QString &value, int length)
{
    const bool cut = value.size() > length;
    QString head = value.left(length);
    // A cut that would split a surrogate pair drops its high half, so no lone half reaches
    // shownName.
    if (cut && head.back().isHighSurrogate())
        head.chop(1);
    return shownName(head) + (cut ? QStringLiteral("…") : QString());
}

int controlCharacterIn(const QString &value)
{
    for (QChar c : value) {
        const char16_t u = c.unicode();
        // C0 controls other than tab, LF and CR, plus DEL and the C1 range 0x7F–0x9F; the first
        // such unit is returned, or -1.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u < 0xA0))
            return u;
    }
    return -1;
}

namespace {
// Where a row stands, for the pupil: its line, and for a KVTML entry its place
// among the entries and its first word, so that it can be found in the other
// program too.
QString placeOf(const Row &row)
{
    // entry is 0 for delimited rows, which get only their line; a KVTML entry also gets its number
    // and its first non-blank field.
    if (row.entry <= 0)
        return QStringLiteral("Zeile %1: ").arg(row.line);
    QString word;
    for (const QString &f : row.fields)
        if (!(word = f.trimmed()).isEmpty())
            break;
    if (word.isEmpty())
        return QStringLiteral("Eintrag %1 (Zeile %2): ").arg(row.entry).arg(row.line);
    return QStringLiteral("Eintrag %1 „%2“ (Zeile %3): ").arg(row.entry).arg(shownValue(word)).arg(row.line);
}
} // namespace

// Only the first of these checks that fails is reported: a read problem, a field count different
// from expectedFields (-1 turns this off), all values blank, then a value longer than the column
// allows. Example: a vocabulary value of 101 characters fails, while 100 passes.
QString rowProblem(const Row &row, const QStringList &values, int expectedFields, FileType kind)
{
    // Where the row stands is worked out only for a row with a problem.
    const auto at = [&row] { return placeOf(row); };
    if (!row.problem.isEmpty())
        return at() + row.problem + QLatin1Char('.');
    if (expectedFields >= 0 && row.fields.size() != expectedFields)
        return at() + QStringLiteral("%1 statt %2 Spalten.").arg(row.fields.size()).arg(expectedFields);
    if (std::all_of(values.begin(), values.end(), [](const QString &v) { return v.trimmed().isEmpty(); }))
        return at() + QStringLiteral("leerer Eintrag.");
    const int width = widthOf(kind);
    for (int c = 0; c < values.size(); ++c)
        if (values[c].size() > width)
            return at() + QStringLiteral("„%1“ ist %2 Zeichen lang; im Feld %3 sind höchstens %4 erlaubt.")
                            .arg(shownValue(values[c]))
                            .arg(values[c].size())
                            .arg(columnsOf(kind).value(c))
                            .arg(width);
    return {};
}

QVector<Problem> check(const Table &table, FileType kind, const QVector<int> &mapping)
{
    QVector<Problem> problems;
    // Delimited rows must match the header's width, or the first row's width without a header;
    // KVTML rows have a fixed width and are not counted.
    int expectedFields = -1;
    if (table.format == Format::Delimited)
        expectedFields = table.hasHeader ? int(table.header.size()) : table.rows.isEmpty() ? -1 : int(table.rows.first().size());
    for (int r = 0; r < table.rows.size(); ++r) {
        // KVTML rows get entry r + 1, the same number the reader gave, so the messages name the
        // same entries.
        const Row row{table.rows[r], table.lines.value(r), table.readProblems.value(r),
                      table.format == Format::Kvtml ? r + 1 : 0, {}};
        QStringList values = mapRow(row.fields, mapping);
        // Values are trimmed first, so blank-only values count as empty and surrounding spaces do
        // not count towards the width.
        trimValues(values);
        if (const QString text = rowProblem(row, values, expectedFields, kind); !text.isEmpty())
            problems.append({r, row.line, text});
    }
    return problems;
}

// ---- writing -------------------------------------------------------------------

namespace {
// XML turns a carriage return into a line feed when it reads text: it is written as
// a character reference so that it comes back as it was.
void writeText(QXmlStreamWriter &xml, const QString &value)
{
    xml.writeStartElement(QStringLiteral("text"));
    // Example: "a\rb" is written as a&#13;b, and the reference brings the CR back when the file is
    // read.
    const QStringList parts = value.split(QLatin1Char('\r'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!parts[i].isEmpty())
            xml.writeCharacters(parts[i]);
    }
    xml.writeEndElement();
}

// French is translation 0, German translation 1 (the identifiers written below).
void writeGrade(QXmlStreamWriter &xml, const std::optional<Grade> &grade, int fromId)
{
    // No grade means no element; the date is written only when it is valid.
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

// What is written goes out to the device a block at a time.
constexpr qsizetype FlushBytes = 256 * 1024;
} // namespace

struct Writer::Impl {
    QIODevice &device;
    Output output;
    FileType kind;
    // Rows added so far: KVTML entry ids count from 0 with it, error messages from 1.
    qint64 entries = 0;
    QBuffer sink; // what is not yet written to the device
    std::unique_ptr<QXmlStreamWriter> xml;

    Impl(QIODevice &d, Output o, FileType k) : device(d), output(o), kind(k) { sink.open(QIODevice::WriteOnly); }

    void flush(bool always = false)
    {
        // Writes the sink out once it holds FlushBytes, or whenever forced. A short write throws
        // and leaves the sink unchanged.
        if (sink.data().isEmpty() || (!always && sink.data().size() < FlushBytes))
            return;
        if (device.write(sink.data()) != sink.data().size())
            throw AppError(ErrorCode::PathAccess, QStringLiteral("Die Wortliste konnte nicht geschrieben werden."));
        // The position goes back to 0 as well, so the next block starts at the beginning of the
        // emptied buffer.
        sink.buffer().clear();
        sink.seek(0);
    }

    void line(const QStringList &row, QChar separator)
    {
        QString text;
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += separator;
            text += quoted(row[i], separator);
        }
        // Every line ends in CRLF and is written as UTF-8.
        text += QStringLiteral("\r\n");
        sink.write(text.toUtf8());
    }
};

Writer::Writer(QIODevice &device, Output output, FileType kind, const QString &title)
    : d(std::make_unique<Impl>(device, output, kind))
{
    // CSV begins with a UTF-8 mark and a semicolon-separated header of the kind's columns. TSV has
    // neither mark nor header. KVTML writes its head here and leaves <kvtml> and <entries> open
    // for add() and finish().
    switch (output) {
    case Output::Csv:
        d->sink.write("\xEF\xBB\xBF");
        d->line(columnsOf(kind), QLatin1Char(';'));
        break;
    case Output::Tsv:
        break;
    case Output::Kvtml: {
        if (const int c = controlCharacterIn(title); c >= 0)
            throw AppError(ErrorCode::NotAWordList,
                           QStringLiteral("Der Name „%1“ enthält das Steuerzeichen U+%2, das keine KVTML-Datei halten "
                                          "kann. Es wurde nichts geschrieben.")
                               .arg(shownValue(title), hex(uint(c), 4)));
        // The KDE readers look for "kvtml" on the second line, so the head is written
        // by hand: declaration, then the doctype; the elements follow on a line of
        // their own.
        d->sink.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">");
        // The XML writer uses the same sink after the hand-written lines, so its elements follow
        // the doctype.
        d->xml = std::make_unique<QXmlStreamWriter>(&d->sink);
        QXmlStreamWriter &xml = *d->xml;
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(1);
        xml.writeStartElement(QStringLiteral("kvtml"));
        xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
        xml.writeStartElement(QStringLiteral("information"));
        xml.writeTextElement(QStringLiteral("generator"), QStringLiteral("Sprachwabe"));
        xml.writeTextElement(QStringLiteral("title"), title);
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("identifiers"));
        // Ids 0 and 1 are the ones add() and writeGrade use for French and German. Their locales
        // make identifiersEnded read them back to the same sides.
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
        break;
    }
    }
}

Writer::~Writer() = default;

void Writer::add(const QStringList &row, const EntryGrades &grades)
{
    // Every value is checked before anything is written, so a refused row leaves no part of itself
    // in the output.
    for (const QString &v : row)
        if (const int c = controlCharacterIn(v); c >= 0)
            throw AppError(ErrorCode::NotAWordList,
                           QStringLiteral("Eintrag %1: „%2“ enthält das Steuerzeichen U+%3, das keine Wortliste "
                                          "halten kann. Es wurde nichts geschrieben.")
                               .arg(d->entries + 1)
                               .arg(shownValue(v), hex(uint(c), 4)));
    switch (d->output) {
    case Output::Csv:
        d->line(row, QLatin1Char(';'));
        break;
    case Output::Tsv:
        d->line(row, QLatin1Char('\t'));
        break;
    case Output::Kvtml: {
        QXmlStreamWriter &xml = *d->xml;
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(d->entries));
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        writeText(xml, row.value(0));
        if (d->kind == FileType::Conjugation) {
            xml.writeStartElement(QStringLiteral("conjugation"));
            xml.writeTextElement(QStringLiteral("tense"), QStringLiteral("Présent"));
            // Singular first, then plural; PersonTags selects the three persons of that number, so
            // fields 2–4 and then 5–7 are written.
            for (const char *number : {"singular", "plural"}) {
                xml.writeStartElement(QString::fromUtf8(number));
                for (int p = 0; p < 6; ++p) {
                    if (qstrcmp(PersonTags[p][0], number) != 0)
                        continue;
                    xml.writeStartElement(QString::fromUtf8(PersonTags[p][1]));
                    writeText(xml, row.value(2 + p));
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        // The German → French grade sits on the French translation with fromid 1, and the German
        // side's grade has fromid 0, matching how readTranslation reads them.
        writeGrade(xml, grades.toFrench, 1);
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        writeText(xml, row.value(1));
        writeGrade(xml, grades.toGerman, 0);
        xml.writeEndElement();
        xml.writeEndElement();
        break;
    }
    }
    ++d->entries;
    // Passes the output on only once a whole block is full.
    d->flush();
}

void Writer::finish()
{
    // Closes </entries> and </kvtml>. finish() must come after the last add(), or the tail stays
    // in the sink and is never written.
    if (d->xml) {
        d->xml->writeEndElement();
        d->xml->writeEndElement();
        d->xml->writeEndDocument();
    }
    d->flush(true);
}

namespace {
QByteArray writeAll(Output output, FileType kind, const QString &title, const QVector<QStringList> &rows,
                    const QVector<EntryGrades> &grades = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Writer writer(buffer, output, kind, title);
    // grades.value(i) gives an empty EntryGrades past its end, so grades may be shorter than rows.
    for (int i = 0; i < rows.size(); ++i)
        writer.add(rows[i], grades.value(i));
    writer.finish();
    return bytes;
}
} // namespace

QByteArray writeCsv(FileType kind, const QVector<QStringList> &rows) { return writeAll(Output::Csv, kind, {}, rows); }

// The kind only fills the parameter, since TSV output has neither header nor conjugation.
QByteArray writeTsv(const QVector<QStringList> &rows) { return writeAll(Output::Tsv, FileType::Vocabulary, {}, rows); }

QByteArray writeKvtml(FileType kind, const QString &title, const QVector<QStringList> &rows, const QVector<EntryGrades> &grades)
{
    return writeAll(Output::Kvtml, kind, title, rows, grades);
}

QVector<EntryGrades> readKvtmlGrades(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Reader reader(buffer);
    QVector<EntryGrades> out;
    // A file not recognised as KVTML gives an empty list; otherwise there is one EntryGrades per
    // entry, in file order.
    if (reader.format() != Format::Kvtml)
        return out;
    Row row;
    while (reader.next(row))
        out.append(row.grades);
    return out;
}

} // namespace wordlists
