/*
 * Keeps a pupil's database in step with a class folder on a server reached through a Transport,
 * and lets the teacher hand lists out to that folder. PupilSync fetches the handed-out lists into
 * local files, recording each one in a lists table keyed by the local file name together with its
 * class, list name, kind, version, ETag, test date and tolerances. It then sends the answers given
 * to those files, one day file per day, and remembers per class and day the highest answer-log row
 * already sent. handOut writes a list under a raised version number and rewrites klasse.json with
 * that list and the pupils found in the answers folder. A single process-wide callback can be set
 * and fired when a round ends.
 */
#include "services/classsync.h"
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "store/exchange.h"
#include "store/fileoperations.h"
#include "store/lernkarteistore.h"
#include "store/statements.h"
#include "store/wordlists.h"

#include <QHash>
#include <QSqlQuery>

namespace klasse {
namespace {
// Table names are spliced into the SQL text, because a statement can only bind values, not names.
QString listsTable() { return quotedName(QString::fromLatin1(ListsTable)); }
QString sentTable() { return quotedName(QString::fromLatin1(SentTable)); }
QString answersTable() { return quotedName(QString::fromLatin1(answerlog::Table)); }
QString recordTable() { return quotedName(QString::fromLatin1(lernkartei::Table)); }

// The name is bound as a value, so it has to match the case stored in sqlite_master.
bool tableExists(const QSqlDatabase &db, const char *table)
{
    QSqlQuery q = runStatement(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                               {QString::fromLatin1(table)});
    return q.next();
}

// The lists table holds one row per local file (Datei). The sent table holds one row per class and
// day, where BisZeile is the highest answer-log rowid already sent. IF NOT EXISTS makes every
// later call harmless.
void createTablesIn(DirectConnection &c)
{
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Datei TEXT PRIMARY KEY, Klasse TEXT NOT NULL, "
                             "Liste TEXT NOT NULL, Art INTEGER NOT NULL, Version INTEGER NOT NULL, ETag TEXT, "
                             "Klassenarbeit TEXT, Toleranzen TEXT)")
                  .arg(listsTable()));
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Klasse TEXT NOT NULL, Tag TEXT NOT NULL, "
                             "BisZeile INTEGER NOT NULL, PRIMARY KEY (Klasse, Tag))")
                  .arg(sentTable()));
}


// Three digits of 0 or 1 in the order letterCase, missingAccents, outerBlanks; for example, case
// and blanks tolerated but not accents gives "101".
QString tolerancesText(const drill::Tolerances &t)
{
    return QStringLiteral("%1%2%3").arg(int(t.letterCase)).arg(int(t.missingAccents)).arg(int(t.outerBlanks));
}
// Any position that is missing or holds anything but '1' reads as off, so a shorter or NULL column
// turns the remaining tolerances off.
drill::Tolerances tolerancesOf(const QString &s)
{
    auto on = [&s](int i) { return i < s.size() && s.at(i) == QLatin1Char('1'); };
    return {on(0), on(1), on(2)};
}

// Reads the columns by position, so the query must select ListColumns in that order. Art 1 is a
// conjugation list and any other number a vocabulary list; a NULL test date becomes an invalid
// QDate.
ClassList classListOfQuery(const QSqlQuery &q)
{
    ClassList l;
    l.file = q.value(0).toString();
    l.classId = q.value(1).toString();
    l.list = q.value(2).toString();
    l.kind = q.value(3).toInt() == 1 ? FileType::Conjugation : FileType::Vocabulary;
    l.version = q.value(4).toInt();
    l.etag = q.value(5).toString();
    l.testDate = QDate::fromString(q.value(6).toString(), Qt::ISODate);
    l.tolerances = tolerancesOf(q.value(7).toString());
    return l;
}
// The order here must match the indexes in classListOfQuery and the eight placeholders of the
// INSERT in fetchLists.
const QString ListColumns = QStringLiteral("Datei, Klasse, Liste, Art, Version, ETag, Klassenarbeit, Toleranzen");

// Whether the database holds anything of that name already, in any case of its
// letters: a file of either kind, a name a registry lists, any other table.
bool nameTaken(DirectConnection &c, const QString &name)
{
    // Every name listed in both registries is compared through sameFileName, so names that differ
    // only in case count as taken.
    for (FileType type : {FileType::Vocabulary, FileType::Conjugation}) {
        QSqlQuery q = c.query(QStringLiteral("SELECT TabName FROM %1").arg(quotedName(registryOf(type))));
        while (q.next())
            if (sameFileName(q.value(0).toString(), name))
                return true;
    }
    // Tables that no registry lists are checked too, so a new file can never take the name of the
    // lists or sent table.
    QSqlQuery q = c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (q.next())
        if (sameFileName(q.value(0).toString(), name))
            return true;
    return false;
}

// The name a new class list takes in the pupil's database: the list's own, or,
// when one of his files already has it, the name with "_Klasse" (then "_Klasse2",
// "_Klasse3" …), shortened at the front part so that the whole fits.
QString localNameFor(DirectConnection &c, const QString &list)
{
    // The list keeps its own name whenever nothing in the database is called that way in any case.
    if (!nameTaken(c, list))
        return list;
    // n counts up until a name is both valid and free: "Verben" becomes "Verben_Klasse", then
    // "Verben_Klasse2", then "Verben_Klasse3".
    for (int n = 1;; ++n) {
        const QString suffix = n == 1 ? QStringLiteral("_Klasse") : QStringLiteral("_Klasse%1").arg(n);
        // The end of the list's name is cut so that name plus suffix fit MaxFileNameLength; the
        // suffix always stays whole.
        const QString name = list.left(MaxFileNameLength - int(suffix.size())) + suffix;
        if (fileNameProblem(name).isEmpty() && !nameTaken(c, name))
            return name;
    }
}

// Why the rows of a list from the server cannot become a file (German), empty when they can.
QString rowsProblem(const HandedOutList &list)
{
    // The first offending value ends the check, and a list without rows passes it.
    const int width = wordlists::widthOf(list.info.kind);
    for (const QStringList &row : list.rows)
        for (const QString &value : row) {
            if (value.size() > width)
                return QStringLiteral("ein Wert ist länger als %1 Zeichen").arg(width);
            if (wordlists::controlCharacterIn(value) >= 0)
                return QStringLiteral("ein Wert enthält ein Steuerzeichen");
        }
    return {};
}

// Inserts one statement per row with bound values. A value that is empty, or missing because the
// row is shorter than the kind's columns, is stored as NULL; values beyond the last column are
// ignored.
void insertRows(DirectConnection &c, const QString &file, FileType kind, const QVector<QStringList> &rows)
{
    const QStringList columns = wordlists::columnsOf(kind);
    QStringList quoted, marks;
    for (const QString &column : columns) {
        quoted.append(quotedName(column));
        marks.append(QStringLiteral("?"));
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quotedName(file), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (const QStringList &row : rows) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values.append(row.value(i).isEmpty() ? QVariant() : QVariant(row.value(i)));
        c.query(insert, values);
    }
}

// A new version keeps what the pupil learned with the pairs it did not change;
// the cards of changed and removed pairs go, so that changed ones start afresh.
// The answers given to them stay in the log: they were given.
void forgetRemovedPairs(DirectConnection &c, const QString &file, const QVector<QStringList> &rows)
{
    // A pair of the new version whose fields changed no longer yields its old key, so its cards
    // count as removed here.
    QSet<QString> kept;
    for (const QStringList &row : rows)
        kept.insert(lernkartei::keyOf(row));
    auto forget = [&](const QString &table, const QString &extraCondition) {
        QSqlQuery q = c.query(QStringLiteral("SELECT DISTINCT Schluessel FROM %1 WHERE Datei = ?%2").arg(table, extraCondition),
                              {file});
        QStringList gone;
        while (q.next())
            if (!kept.contains(q.value(0).toString()))
                gone.append(q.value(0).toString());
        // All keys are gathered and the select is finished before any delete runs on the same
        // table.
        q.finish();
        for (const QString &key : std::as_const(gone))
            c.query(QStringLiteral("DELETE FROM %1 WHERE Datei = ? AND Schluessel = ?%2").arg(table, extraCondition),
                    {file, key});
    };
    // The record's rows per day (their direction above the offset) count answers, not pairs.
    if (tableExists(c.database(), lernkartei::Table))
        forget(recordTable(), QStringLiteral(" AND Richtung < %1").arg(lernkartei::DayLogOffset));
}
} // namespace

// Opens the database at path. Gives nothing when that database has no lists table or the file did
// not come from a class.
std::optional<ClassList> classListOf(const QString &file, const QString &path)
{
    DirectConnection c(path);
    if (!tableExists(c.database(), ListsTable))
        return std::nullopt;
    QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM %2 WHERE Datei = ?").arg(ListColumns, listsTable()), {file});
    if (!q.next())
        return std::nullopt;
    return classListOfQuery(q);
}

// The local names of all files that came from any class, or an empty set when no list was ever
// fetched.
QSet<QString> classListFiles(const QString &path)
{
    DirectConnection c(path);
    QSet<QString> out;
    if (!tableExists(c.database(), ListsTable))
        return out;
    QSqlQuery q = c.query(QStringLiteral("SELECT Datei FROM %1").arg(listsTable()));
    while (q.next())
        out.insert(q.value(0).toString());
    return out;
}

// The user name becomes part of the server paths of the day files and the pupil's folder, so an
// invalid one is refused before any transfer.
PupilSync::PupilSync(Transport &transport, const QString &classId, const QString &user, const QString &path)
    : m_transport(transport), m_classId(classId), m_user(user), m_path(path)
{
    if (const QString problem = userNameProblem(user); !problem.isEmpty())
        throw AppError(ErrorCode::InvalidName, problem);
}

// Lists are fetched before answers are sent. An error in fetching propagates and nothing is sent
// in that run.
SyncReport PupilSync::synchronize()
{
    SyncReport report;
    fetchLists(report);
    sendAnswers(report);
    return report;
}

void PupilSync::fetchLists(SyncReport &report)
{
    QVector<Entry> entries;
    try {
        // A missing lists folder leaves no entries, but the tables are still created below.
        entries = m_transport.list(ListsFolder);
    } catch (const TransportError &e) {
        // A class whose teacher has handed nothing out yet has no lists.
        if (e.failure() != Failure::NotFound)
            throw;
    }
    DirectConnection c(m_path);
    requireOurDatabase(c.database());
    {
        // Created in a transaction of their own, so the lookups below can rely on both tables.
        DirectConnection::Transaction t(c);
        createTablesIn(c);
        t.commit();
    }
    for (const Entry &entry : entries) {
        // listOfFileName gives an empty name for anything that is no list file; such names and
        // folders are passed over.
        const QString list = listOfFileName(entry.name);
        if (entry.folder || list.isEmpty())
            continue;
        // The list's name must also be valid as a local file name; otherwise the list is noted and
        // skipped.
        if (const QString problem = fileNameProblem(list); !problem.isEmpty()) {
            report.notes.append(QStringLiteral("„%1“: %2").arg(shownName(entry.name), problem));
            continue;
        }
        std::optional<ClassList> known;
        {
            // A known list is found by class and list name, because its local file may carry a
            // "_Klasse" suffix.
            QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM %2 WHERE Klasse = ? AND Liste = ?").arg(ListColumns, listsTable()),
                                  {m_classId, list});
            if (q.next())
                known = classListOfQuery(q);
        }
        // A file the pupil deleted comes back as a new one.
        if (known && !registeredType(known->file, m_path)) {
            DirectConnection::Transaction t(c);
            c.query(QStringLiteral("DELETE FROM %1 WHERE Datei = ?").arg(listsTable()), {known->file});
            t.commit();
            known.reset();
        }
        // An unchanged ETag in the listing saves the fetch. An empty ETag from the listing always
        // leads to a fetch.
        if (known && !entry.etag.isEmpty() && known->etag == entry.etag)
            continue;
        // The known ETag goes along with the fetch, so an unknown list is fetched without one. An
        // empty result leaves the list as it is.
        const std::optional<Fetched> fetched = m_transport.fetch(listPath(list), known ? known->etag : QString());
        if (!fetched)
            continue;
        HandedOutList handed;
        try {
            // A file that cannot be read as a list is only noted, so the other lists are still
            // taken over.
            handed = readList(fetched->data, list);
        } catch (const AppError &e) {
            report.notes.append(e.description());
            continue;
        }
        if (const QString problem = rowsProblem(handed); !problem.isEmpty()) {
            report.notes.append(QStringLiteral("Die Liste „%1“ wurde nicht übernommen: %2.").arg(shownName(list), problem));
            continue;
        }
        // A list that changed its kind is refused, and the pupil's file and its mark stay as they
        // were.
        if (known && known->kind != handed.info.kind) {
            report.notes.append(QStringLiteral("Die Liste „%1“ ist jetzt eine Liste einer anderen Art und wurde nicht "
                                               "übernommen.")
                                    .arg(shownName(list)));
            continue;
        }
        // The list, its record and its mark change together or not at all.
        DirectConnection::Transaction t(c);
        QString file;
        if (known) {
            file = known->file;
            // Old rows are emptied and the cards of changed or removed pairs are dropped before
            // the new rows go in. The record of the unchanged pairs stays.
            c.execute(QStringLiteral("DELETE FROM %1").arg(quotedName(file)));
            forgetRemovedPairs(c, file, handed.rows);
        } else {
            // The free name is chosen inside the transaction that creates the file, so a rollback
            // leaves no half-named file.
            file = localNameFor(c, list);
            createFileIn(c, handed.info.kind, file);
        }
        insertRows(c, file, handed.info.kind, handed.rows);
        // INSERT OR REPLACE on the key Datei overwrites the previous mark of the file. The ETag
        // stored is the one of the fetched copy.
        c.query(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(listsTable(), ListColumns),
                {file, m_classId, list, int(handed.info.kind), handed.info.version, fetched->etag,
                 handed.info.testDate.isValid() ? QVariant(handed.info.testDate.toString(Qt::ISODate)) : QVariant(),
                 tolerancesText(handed.tolerances)});
        t.commit();
        (known ? report.updatedLists : report.newLists).append(file);
    }
}

// A day is pending when the highest answer-log rowid among its answers to this class's files
// exceeds the BisZeile sent for it; a day never sent counts as 0. For example, rows up to 57 with
// 42 sent is pending, and 57 sent is not. The ISO day text sorts the days by date.
QVector<QDate> PupilSync::pendingDays()
{
    DirectConnection c(m_path);
    QVector<QDate> out;
    if (!tableExists(c.database(), ListsTable) || !tableExists(c.database(), answerlog::Table))
        return out;
    // The sent table is created only by fetchLists, so before the first fetch every day counts as
    // unsent.
    const bool anySent = tableExists(c.database(), SentTable);
    QSqlQuery q = c.query(
        QStringLiteral("SELECT a.Tag, MAX(a.rowid) AS last FROM %1 a JOIN %2 k ON k.Datei = a.Datei WHERE k.Klasse = ? "
                       "GROUP BY a.Tag ORDER BY a.Tag")
            .arg(answersTable(), listsTable()),
        {m_classId});
    QHash<QString, qint64> sent;
    if (anySent) {
        QSqlQuery s = c.query(QStringLiteral("SELECT Tag, BisZeile FROM %1 WHERE Klasse = ?").arg(sentTable()), {m_classId});
        while (s.next())
            sent.insert(s.value(0).toString(), s.value(1).toLongLong());
    }
    while (q.next())
        if (q.value(1).toLongLong() > sent.value(q.value(0).toString(), 0))
            out.append(QDate::fromString(q.value(0).toString(), Qt::ISODate));
    return out;
}

void PupilSync::sendAnswers(SyncReport &report)
{
    const QVector<QDate> days = pendingDays();
    if (days.isEmpty())
        return;
    DirectConnection c(m_path);
    QHash<QString, QString> listOfFile;
    {
        // Maps each local file of this class to the list's name on the server.
        QSqlQuery q = c.query(QStringLiteral("SELECT Datei, Liste FROM %1 WHERE Klasse = ?").arg(listsTable()), {m_classId});
        while (q.next())
            listOfFile.insert(q.value(0).toString(), q.value(1).toString());
    }
    for (const QDate &day : days) {
        QVector<answerlog::Row> rows;
        qint64 last = 0;
        // Only the answers to this class's lists leave the machine, each under the
        // list's name in the class folder; his own files stay his.
        for (answerlog::Stored &s : answerlog::rowsOfDay(c, day)) {
            const auto list = listOfFile.constFind(s.row.file);
            if (list == listOfFile.cend())
                continue;
            // A local file such as "Verben_Klasse" is sent under its list's name "Verben".
            s.row.file = *list;
            rows.append(s.row);
            last = qMax(last, s.id);
        }
        if (rows.isEmpty())
            continue;
        // The day file is stored under the same day path each time the day is sent.
        const QByteArray bytes = writeDayFile(rows);
        // On the first Conflict or NotFound the pupil's folder is made and the store tried once
        // more. Any later failure, or any other failure, propagates.
        try {
            m_transport.store(dayPath(m_user, day), bytes);
        } catch (const TransportError &e) {
            // His folder may not be there yet; where the server lets him, he makes it.
            if (m_pupilFolderChecked || (e.failure() != Failure::Conflict && e.failure() != Failure::NotFound))
                throw;
            m_pupilFolderChecked = true;
            m_transport.makeFolder(pupilFolder(m_user));
            m_transport.store(dayPath(m_user, day), bytes);
        }
        // Set after a successful store as well, so later failures in this PupilSync are never
        // answered by making the folder.
        m_pupilFolderChecked = true;
        DirectConnection::Transaction t(c);
        // The day is marked only after its file was stored, so a failed store leaves it pending
        // for the next run.
        c.query(QStringLiteral("INSERT OR REPLACE INTO %1 (Klasse, Tag, BisZeile) VALUES (?, ?, ?)").arg(sentTable()),
                {m_classId, day.toString(Qt::ISODate), last});
        t.commit();
        ++report.daysSent;
        report.answersSent += int(rows.size());
    }
}

namespace {
// A function-local static, so there is one handler for the whole process and it is built on first
// use.
std::function<void()> &roundEndedHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void setRoundEndedHandler(std::function<void()> handler) { roundEndedHandler() = std::move(handler); }

// Without a handler set, a round's end does nothing.
void roundEnded()
{
    if (roundEndedHandler())
        roundEndedHandler()();
}

// A missing klasse.json, whether not found or fetched empty, gives an empty class named
// fallbackName. Every other transport error propagates.
ClassInfo fetchClassInfo(Transport &transport, const QString &fallbackName)
{
    try {
        if (const std::optional<Fetched> f = transport.fetch(ClassFile))
            return readClassInfo(f->data);
    } catch (const TransportError &e) {
        if (e.failure() != Failure::NotFound)
            throw;
    }
    ClassInfo info;
    info.name = fallbackName;
    return info;
}

HandOut handOut(Transport &transport, const QString &file, const QDate &testDate, const drill::Tolerances &tolerances,
                const QString &path)
{
    // Only a registered file can be handed out, and its registry gives the kind.
    const std::optional<FileType> type = registeredType(file, path);
    if (!type)
        throw AppError(DatabaseCode::FileMissing, QStringLiteral("Es gibt keine Datei „%1“.").arg(shownName(file)));
    HandedOutList list;
    list.info.name = file;
    list.info.kind = *type;
    list.info.testDate = testDate;
    list.tolerances = tolerances;
    // An empty file is refused before anything is written to the server.
    list.rows = exportRows(*type, file, path);
    if (list.rows.isEmpty())
        throw AppError(ErrorCode::NotAWordList,
                       QStringLiteral("Die Datei „%1“ ist leer; eine leere Liste wird nicht ausgeteilt.").arg(shownName(file)));

    // The fallback class name is the last segment of the address with trailing slashes removed:
    // "…/klassen/7b/" gives "7b".
    QString folderName = transport.address();
    while (folderName.endsWith(QLatin1Char('/')))
        folderName.chop(1);
    folderName = folderName.mid(folderName.lastIndexOf(QLatin1Char('/')) + 1);
    ClassInfo info = fetchClassInfo(transport, folderName);
    transport.makeFolder(ListsFolder);
    transport.makeFolder(AnswersFolder);

    // The version grows with every hand-out, also when klasse.json was lost: then
    // the list on the server says which version it was.
    int last = 0;
    int at = -1;
    for (int i = 0; i < info.lists.size(); ++i)
        if (info.lists[i].name == file) {
            last = info.lists[i].version;
            at = i;
        }
    // When klasse.json does not list the file, the version is read from the list on the server. A
    // missing or unreadable list leaves 0, so the hand-out becomes version 1.
    if (at < 0) {
        try {
            if (const std::optional<Fetched> f = transport.fetch(listPath(file)))
                last = readList(f->data, file).info.version;
        } catch (const TransportError &e) {
            if (e.failure() != Failure::NotFound)
                throw;
        } catch (const AppError &) {
            // A file there that is no list of ours: this hand-out replaces it.
        }
    }
    // For example, version 3 becomes 4.
    list.info.version = last + 1;
    // The list is stored before klasse.json, so a failure in between leaves the new list on the
    // server while klasse.json still names the old version.
    transport.store(listPath(file), writeList(list));

    if (at < 0) {
        info.lists.append(list.info);
    } else {
        info.lists[at] = list.info;
    }
    // The pupils are those whose folders the school set up.
    for (const Entry &e : transport.list(AnswersFolder))
        if (e.folder && userNameProblem(e.name).isEmpty() && !info.pupils.contains(e.name))
            info.pupils.append(e.name);
    transport.store(ClassFile, writeClassInfo(info));
    // Gives the file, the new version and how many rows went out.
    return {file, list.info.version, int(list.rows.size())};
}

} // namespace klasse
