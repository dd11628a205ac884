/*
 * Finds German meanings of French verbs in a dictd index and its dictzip data file. The first
 * meanings call runs load, which reads both files into memory and takes the chunk table from the
 * gzip header; m_status keeps the outcome until setFolder resets it. meaningsOf finds the
 * headword's index line, and read inflates just the chunks that cover that entry.
 */
#include "conjugation/translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <zlib.h>

namespace {
const QString IndexFile = QStringLiteral("freedict-fra-deu.index");
const QString DataFile = QStringLiteral("freedict-fra-deu.dict.dz");
constexpr int ColumnWidth = 50;

// dictd writes offsets and lengths in its own base 64.
qint64 base64Number(QByteArrayView text)
{
    // A character's place here is its digit, most significant first: "BA" is 1·64 + 0 = 64; any
    // other character gives -1, which read rejects.
    static const QByteArray digits = QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    qint64 n = 0;
    for (char c : text) {
        const qsizetype d = digits.indexOf(c);
        if (d < 0)
            return -1;
        n = n * 64 + d;
    }
    return n;
}

// Little-endian 16-bit field, as gzip stores them; callers check that at + 1 lies inside b.
int u16(const QByteArray &b, qint64 at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; }
} // namespace

GermanSense &GermanSense::instance()
{
    static GermanSense sense;
    return sense;
}

GermanSense::GermanSense() : m_folder(defaultFolder()) {}

// A setting of the build (SPRACHWABE_DICTIONARY_DIR), Debian's dictd folder by default.
QString GermanSense::defaultFolder() { return QStringLiteral(SPRACHWABE_DICTIONARY_DIR); }

void GermanSense::setFolder(const QString &folder)
{
    m_folder = folder;
    m_status = Status::NotLoaded;
    m_index.clear();
    m_compressed.clear();
    m_chunkOffsets.clear();
}

bool GermanSense::load()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Loads only on the application's thread; elsewhere it returns false without touching the
    // status, so a later call can still load.
    if (app && QThread::currentThread() != app->thread())
        return false;
    if (m_status != Status::NotLoaded)
        return m_status == Status::Ready;
    // Set before any check, so every failure below stays recorded and the files are not retried
    // until setFolder.
    m_status = Status::Missing;
    QFile index(m_folder + u'/' + IndexFile);
    QFile data(m_folder + u'/' + DataFile);
    if (!index.open(QIODevice::ReadOnly) || !data.open(QIODevice::ReadOnly))
        return false;
    // The added line break lets the first headword match meaningsOf's "\n" + headword + "\t" key
    // too.
    m_index = '\n' + index.readAll();
    m_compressed = data.readAll();

    // A dictzip file is a gzip file whose extra field lists its chunks, each of
    // which inflates on its own: a meaning is read without inflating the whole file.
    const QByteArray &z = m_compressed;
    // Gzip magic 0x1f 0x8b, deflate method 8 and the extra-field flag 4, which carries the dictzip
    // chunk table.
    if (z.size() < 12 || quint8(z[0]) != 0x1f || quint8(z[1]) != 0x8b || z[2] != 8 || !(z[3] & 4))
        return false;
    const int flags = z[3];
    const qint64 extraEnd = 12 + u16(z, 10);
    if (extraEnd > z.size())
        return false;
    for (qint64 at = 12; at + 4 <= extraEnd;) {
        const int length = u16(z, at + 2);
        // Only the RA subfield counts: version, chunk length, chunk count, then each chunk's
        // compressed size, all inside the extra field.
        if (z[at] == 'R' && z[at + 1] == 'A' && at + 4 + length <= extraEnd && length >= 6) {
            m_chunkLength = u16(z, at + 6);
            const int count = u16(z, at + 8);
            if (10 + 2 * count > length + 4)
                return false;
            // Running sums turn sizes into starts: sizes 300 and 250 give 0, 300 and 550, the last
            // marking the end.
            qint64 offset = 0;
            for (int i = 0; i < count; ++i) {
                m_chunkOffsets.append(offset);
                offset += u16(z, at + 10 + 2 * i);
            }
            m_chunkOffsets.append(offset);
        }
        at += 4 + length;
    }
    // Gzip puts the optional file name, the comment and the two-byte header CRC (flag 2) after the
    // extra field, in that order.
    qint64 start = extraEnd;
    for (int field : {8, 16}) // a file name, a comment: both end with a zero byte
        if (flags & field) {
            start = z.indexOf('\0', start);
            if (start < 0)
                return false;
            ++start;
        }
    if (flags & 2)
        start += 2;
    m_dataStart = start;
    if (m_chunkOffsets.isEmpty() || m_chunkLength <= 0 || m_dataStart + m_chunkOffsets.last() > z.size())
        return false;
    m_status = Status::Ready;
    return true;
}

QByteArray GermanSense::read(qint64 offset, qint64 length)
{
    QByteArray out;
    // With chunks of 1000 bytes, offset 2500 and length 700 span chunks 2 and 3; the 2000 inflated
    // bytes are cut to mid(500, 700).
    const qint64 first = offset / m_chunkLength;
    const qint64 last = (offset + length - 1) / m_chunkLength;
    if (offset < 0 || length <= 0 || last + 1 >= m_chunkOffsets.size())
        return {};
    for (qint64 chunk = first; chunk <= last; ++chunk) {
        QByteArray plain(m_chunkLength, Qt::Uninitialized);
        z_stream s{};
        if (inflateInit2(&s, -15) != Z_OK)
            return {};
        s.next_in = reinterpret_cast<Bytef *>(m_compressed.data() + m_dataStart + m_chunkOffsets[chunk]);
        s.avail_in = uInt(m_chunkOffsets[chunk + 1] - m_chunkOffsets[chunk]);
        s.next_out = reinterpret_cast<Bytef *>(plain.data());
        s.avail_out = uInt(plain.size());
        // A chunk need not end the stream, so Z_OK is accepted as well; total_out trims the buffer
        // to what was produced.
        const int result = inflate(&s, Z_SYNC_FLUSH);
        plain.truncate(qsizetype(s.total_out));
        inflateEnd(&s);
        if (result != Z_OK && result != Z_STREAM_END)
            return {};
        out += plain;
    }
    return out.mid(offset - first * m_chunkLength, length);
}

QStringList GermanSense::meaningsOf(const QString &headword)
{
    // Anchored by the line break and the tab, so "fair" never matches the line of "faire".
    const QByteArray key = '\n' + headword.toUtf8() + '\t';
    for (qsizetype at = m_index.indexOf(key); at >= 0; at = m_index.indexOf(key, at + 1)) {
        const qsizetype fields = at + key.size();
        const qsizetype end = m_index.indexOf('\n', fields);
        const QList<QByteArray> parts = m_index.mid(fields, end < 0 ? -1 : end - fields).split('\t');
        if (parts.size() != 2)
            continue;
        const QString entry = QString::fromUtf8(read(base64Number(parts[0]), base64Number(parts[1])));
        // "faire /fɛʁ/ <v>", then the German senses: the first line, and every line that
        // begins with its sense number ("3. machen, tun 2."). The lines between them are
        // French explanations; a line of a lone number (" 3.") is left over from them.
        const QStringList lines = entry.split(u'\n', Qt::SkipEmptyParts);
        // Not a verb entry: the next index line of the same headword is tried.
        if (lines.size() < 2 || !lines.first().contains(QStringLiteral("<v>")))
            continue;
        static const QRegularExpression numbered(QStringLiteral("^\\d+\\.\\s+"));
        static const QRegularExpression senseNumber(QStringLiteral("(^|\\s)\\d+\\.(?=\\s|$)"));
        QStringList out;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QString line = lines.at(i);
            if (i > 1 && !numbered.match(line).hasMatch())
                continue;
            // For example, "2. tun, machen 3." loses its leading "2. " and the lone trailing "3.",
            // which gives "tun" and "machen".
            line.remove(numbered);
            line.remove(senseNumber);
            for (QString word : line.split(u',', Qt::SkipEmptyParts)) {
                word = word.simplified();
                if (!word.isEmpty() && !out.contains(word))
                    out << word;
            }
        }
        return out;
    }
    return {};
}

QStringList GermanSense::meanings(const QString &infinitive, bool reflexive, const QString &bare)
{
    if (infinitive.isEmpty() || !load())
        return {};
    QStringList found = meaningsOf(infinitive);
    // bare is tried only when the infinitive itself gives nothing, and its meanings then get "sich
    // " in front.
    const bool addSich = found.isEmpty() && reflexive;
    if (addSich)
        found = meaningsOf(bare);
    QStringList out;
    for (const QString &word : std::as_const(found)) {
        const QString meaning = addSich ? QStringLiteral("sich ") + word : word;
        // The 50-character limit is checked with "sich " included.
        if (meaning.size() <= ColumnWidth && !out.contains(meaning))
            out << meaning;
    }
    return out;
}
