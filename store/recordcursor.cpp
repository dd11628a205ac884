/*
 * Moves through one table a row at a time and edits its fields in place. open() reads the column
 * names, their declared widths and the list of rowids; m_pos indexes into that list, m_newRow
 * marks an unsaved row standing after the last, and m_noCurrent marks the gap left by a deleted
 * row. Typed text waits in m_edits until writePending(), which every move, addNew() and requery()
 * call first. It checks the widths, then inserts a new row, or updates an existing one only where
 * the file still holds what was read, recording conflicts otherwise. loadCurrent() rereads the
 * current row and emits currentChanged.
 */
#include "store/recordcursor.h"
#include "store/cardkeys.h"
#include "store/database.h"
#include "store/statements.h"
#include "store/wordlists.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace {
// Declared widths look like "Text(100)"; a column without one has no limit.
int declaredWidth(const QString &type)
{
    // Takes the first number in brackets: "Text(100)" gives 100, plain "Text" gives 0, meaning no
    // limit.
    static const QRegularExpression width(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto m = width.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
} // namespace

RecordCursor::RecordCursor(QObject *parent) : QObject(parent) {}

RecordCursor::~RecordCursor() { closeDatabase(m_db); }

int RecordCursor::columnWidth(const QString &column) const
{
    // A column the table lacks also reports 0, the same as a column with no limit.
    const int i = columnIndex(column);
    return i < 0 ? 0 : m_widths[i];
}

bool RecordCursor::hasCurrentRow() const
{
    return isOpen() && !m_noCurrent && (m_newRow || (m_pos >= 0 && m_pos < recordCount()));
}

QVariant RecordCursor::value(const QString &column) const
{
    if (!hasCurrentRow())
        throw AppError(DatabaseCode::NoCurrentRecord, QStringLiteral("Kein aktueller Eintrag."));
    const int i = columnIndex(column);
    if (i < 0)
        throw AppError(DatabaseCode::NoSuchColumn, QStringLiteral("Die Spalte „%1“ gibt es in dieser Datei nicht.").arg(column));
    // This is the value as read from the file; pending typed text is not included.
    return m_loaded[i];
}

void RecordCursor::requireOpen() const
{
    if (!isOpen())
        throw AppError(DatabaseCode::NoCurrentRecord, QStringLiteral("Die Datei ist nicht geöffnet."));
}

void RecordCursor::open()
{
    // Closing first means a failed open leaves the cursor closed, not still on the previous table.
    close();
    m_table = m_recordSource;
    if (m_table.isEmpty())
        throw AppError(DatabaseCode::FileMissing, QStringLiteral("Es ist keine Datei gewählt."));

    // The results go into locals and reach the members only when every read succeeded; on failure
    // the connection is closed, views are told, and the error is rethrown.
    QSqlDatabase db = openDatabase(m_databaseName, m_readOnly);
    QStringList columns;
    QVector<int> widths;
    QVector<qint64> rowids;
    try {
        QSqlQuery info = runStatement(db, QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(m_table)));
        while (info.next()) {
            columns.append(info.value(1).toString());
            widths.append(declaredWidth(info.value(2).toString()));
        }
        if (columns.isEmpty())
            throw missingTableError(m_table);
        // This rowid list fixes the order of the rows and is what m_pos indexes; rows added
        // elsewhere later appear only after requery().
        QSqlQuery ids = runStatement(db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quotedName(m_table)));
        while (ids.next())
            rowids.append(ids.value(0).toLongLong());
    } catch (...) {
        closeDatabase(db);
        emit currentChanged();
        throw;
    }
    m_db = db;
    m_columns = columns;
    m_widths = widths;
    m_rowids = std::move(rowids);
    // An empty table leaves m_pos at -1, so there is no current row.
    m_pos = m_rowids.isEmpty() ? -1 : 0;
    loadCurrent();
}

void RecordCursor::close()
{
    closeDatabase(m_db);
    m_columns.clear();
    m_widths.clear();
    m_rowids.clear();
    m_loaded.clear();
    m_edits.clear();
    m_pos = -1;
    m_newRow = false;
    m_noCurrent = false;
}

void RecordCursor::loadCurrent()
{
    // Both buffers are rebuilt to the column count; a new row, a deleted one or a position off
    // either end keeps all values null.
    m_loaded = QVector<QVariant>(m_columns.size());
    m_edits = QVector<std::optional<QString>>(m_columns.size());
    m_conflicts.clear();
    if (!m_newRow && !m_noCurrent && m_pos >= 0 && m_pos < recordCount()) {
        // SELECT * returns the columns in table_info order, so index c matches m_columns; a row
        // deleted meanwhile stays all null.
        QSqlQuery row = runStatement(m_db, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quotedName(m_table)),
                                     {m_rowids[m_pos]});
        if (row.next())
            for (int c = 0; c < m_columns.size(); ++c)
                m_loaded[c] = row.value(c);
    }
    emit currentChanged();
}

void RecordCursor::setEdit(int column, const QString &text)
{
    if (column >= 0 && column < m_edits.size())
        m_edits[column] = text;
}

bool RecordCursor::hasChanges() const
{
    // An edit counts only when its text differs from the loaded value's text, so retyping the same
    // word is no change.
    for (int c = 0; c < m_edits.size(); ++c)
        if (m_edits[c] && *m_edits[c] != m_loaded[c].toString())
            return true;
    return false;
}

void RecordCursor::discardEdits()
{
    m_edits = QVector<std::optional<QString>>(m_columns.size());
    m_conflicts.clear();
}

// Takes the stored values as the new base, so the next write's guard matches the file. With
// keepTyped the typed text stays pending and overwrites the file on the next write; otherwise the
// edit becomes the stored text and nothing changes.
void RecordCursor::resolveConflicts(bool keepTyped)
{
    for (const Conflict &conflict : std::as_const(m_conflicts)) {
        m_loaded[conflict.column] = conflict.stored;
        if (!keepTyped)
            m_edits[conflict.column] = conflict.stored.toString();
    }
    m_conflicts.clear();
}

void RecordCursor::writePending()
{
    if (!isOpen() || m_readOnly || !hasCurrentRow())
        return;
    // Lets the interface put its typed text into m_edits before the comparison.
    if (collectEdits)
        collectEdits();
    QVector<int> changed;
    for (int c = 0; c < m_edits.size(); ++c)
        if (m_edits[c] && *m_edits[c] != m_loaded[c].toString())
            changed.append(c);
    if (changed.isEmpty())
        return;
    // Every width is checked before anything is written: 101 characters in a Text(100) field
    // throws and leaves the file untouched.
    for (int c : std::as_const(changed)) {
        const QString &text = *m_edits[c];
        if (m_widths[c] > 0 && text.size() > m_widths[c])
            throw AppError(ErrorCode::ValueTooLong,
                           QStringLiteral("„%1“ ist zu lang für das Feld %2: es hat %3 Zeichen, erlaubt sind "
                                          "höchstens %4. Bitte kürze den Eintrag; er ist noch nicht gespeichert.")
                               .arg(wordlists::shownValue(text), m_columns[c])
                               .arg(text.size())
                               .arg(m_widths[c]));
    }
    QVariantList binds;
    QStringList names;
    for (int c : std::as_const(changed)) {
        names.append(quotedName(m_columns[c]));
        binds.append(*m_edits[c]);
    }
    const bool wasNew = m_newRow;
    if (m_newRow) {
        // Only the changed columns are named; the new rowid is appended, so the cursor stands on
        // the last row.
        QSqlQuery q = runStatement(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(quotedName(m_table), names.join(QLatin1String(", ")),
                                                  QStringList(names.size(), QStringLiteral("?")).join(QLatin1String(", "))),
                                   binds);
        m_rowids.append(q.lastInsertId().toLongLong());
        m_pos = recordCount() - 1;
        m_newRow = false;
    } else {
        // Only a field that still holds what this cursor read is written: another
        // program sharing the file may have changed it meanwhile, and its change
        // must not vanish unseen. Fields changed elsewhere but not here stay as they
        // are in the file.
        QStringList sets;
        QStringList unchanged;
        for (int i = 0; i < changed.size(); ++i) {
            sets.append(names[i] + QStringLiteral(" = ?"));
            unchanged.append(names[i] + QStringLiteral(" IS ?"));
        }
        // Binds go in the order SET values, rowid, then the values read; IS makes a NULL that was
        // read match a NULL still stored.
        binds.append(m_rowids[m_pos]);
        for (int c : std::as_const(changed))
            binds.append(m_loaded[c]);
        QSqlQuery q = runStatement(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? AND %3")
                                             .arg(quotedName(m_table), sets.join(QLatin1String(", ")),
                                                  unchanged.join(QLatin1String(" AND "))),
                                   binds);
        // No row matched: either the row is gone or one of the changed fields no longer holds what
        // was read.
        if (q.numRowsAffected() == 0) {
            q.finish();
            QSqlQuery now = runStatement(m_db, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quotedName(m_table)),
                                         {m_rowids[m_pos]});
            if (!now.next())
                throw AppError(DatabaseCode::RowGone, QStringLiteral("Dieser Eintrag wurde inzwischen in einem anderen "
                                                                  "Fenster gelöscht; die Änderung kann nicht gespeichert "
                                                                  "werden."));
            m_conflicts.clear();
            QStringList told;
            for (int c : std::as_const(changed)) {
                const QVariant stored = now.value(c);
                // Nothing to settle where both ended at the same text.
                if ((stored == m_loaded[c] && stored.isNull() == m_loaded[c].isNull())
                    || (!stored.isNull() && stored.toString() == *m_edits[c]))
                    continue;
                m_conflicts.append({c, m_columns[c], stored, *m_edits[c]});
                told.append(QStringLiteral("Im Feld %1 steht jetzt „%2“, du hast „%3“ eingegeben.")
                                .arg(m_columns[c], shownName(stored.toString()), shownName(*m_edits[c])));
            }
            now.finish();
            if (m_conflicts.isEmpty()) {
                // The file holds what was read, only in another form of the same
                // value: nothing to settle.
                binds.resize(changed.size() + 1);
                runStatement(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                       .arg(quotedName(m_table), sets.join(QLatin1String(", "))),
                             binds);
            } else {
                // The conflicts stay recorded and the edits stay pending, so the caller can use
                // resolveConflicts() and write again.
                throw AppError(DatabaseCode::ChangedMeanwhile,
                           QStringLiteral("Diesen Eintrag hat inzwischen ein anderes Programm geändert. %1")
                                   .arg(told.join(QLatin1Char(' '))));
            }
        }
    }
    // Passes the whole row before and after the edit; a failure there is swallowed because the row
    // itself is already written.
    if (!wasNew) {
        // A corrected word keeps its cards in the Lernkartei. The row is written
        // whatever happens to them: at worst its cards start afresh.
        QStringList before, after;
        for (int c = 0; c < m_columns.size(); ++c) {
            before.append(m_loaded[c].toString());
            after.append(m_edits[c] ? *m_edits[c] : m_loaded[c].toString());
        }
        try {
            lernkartei::carryOverCorrection(m_db, m_table, m_columns, before, after);
        } catch (const AppError &) {
        }
    }
    // The typed text becomes the read state, so hasChanges() is false until the next edit.
    for (int c : std::as_const(changed))
        m_loaded[c] = *m_edits[c];
}

void RecordCursor::moveTo(Target target, int rows)
{
    requireOpen();
    writePending();
    const int count = recordCount();
    // Where "here" is: a new row that was never written stands after the last row;
    // after a delete, the deleted row's place is between its neighbours.
    const int from = m_newRow ? count : m_pos;
    int to = from;
    switch (target) {
    case Target::First: to = 0; break;
    case Target::Last: to = count - 1; break;
    case Target::Next: to = m_noCurrent ? from : from + 1; break;
    case Target::Previous: to = from - 1; break;
    case Target::By: to = (m_noCurrent && rows > 0) ? from + rows - 1 : from + rows; break;
    }
    // The position may fall one step past either end (-1 or count), which leaves no current row;
    // Last on an empty table gives -1.
    m_pos = std::clamp(to, -1, count);
    m_newRow = false;
    m_noCurrent = false;
    loadCurrent();
}

void RecordCursor::moveFirst() { moveTo(Target::First, 0); }
void RecordCursor::moveLast() { moveTo(Target::Last, 0); }
void RecordCursor::moveNext() { moveTo(Target::Next, 0); }
void RecordCursor::movePrevious() { moveTo(Target::Previous, 0); }
void RecordCursor::moveBy(int rows) { moveTo(Target::By, rows); }

void RecordCursor::addNew()
{
    requireOpen();
    if (m_readOnly)
        throw AppError(DatabaseCode::ReadOnly, QStringLiteral("Diese Datei ist hier nur zum Lesen geöffnet."));
    writePending();
    m_newRow = true;
    m_noCurrent = false;
    loadCurrent();
}

void RecordCursor::deleteCurrent()
{
    // No writePending() here: edits pending on the deleted row are dropped by loadCurrent(). A
    // closed cursor fails on hasCurrentRow().
    if (m_readOnly)
        throw AppError(DatabaseCode::ReadOnly, QStringLiteral("Diese Datei ist hier nur zum Lesen geöffnet."));
    if (!hasCurrentRow())
        throw AppError(DatabaseCode::NoCurrentRecord, QStringLiteral("Kein aktueller Eintrag."));
    if (!m_newRow)
        runStatement(m_db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedName(m_table)), {m_rowids[m_pos]});
    else
        m_pos = recordCount(); // a row that was never stored only needs forgetting
    if (!m_newRow)
        m_rowids.remove(m_pos);
    m_newRow = false;
    m_noCurrent = true;
    loadCurrent();
}

void RecordCursor::requery()
{
    requireOpen();
    writePending();
    QVector<qint64> rowids;
    // Reading the rowids again picks up rows added or deleted elsewhere; the cursor returns to the
    // first row.
    QSqlQuery ids = runStatement(m_db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quotedName(m_table)));
    while (ids.next())
        rowids.append(ids.value(0).toLongLong());
    m_rowids = std::move(rowids);
    m_pos = m_rowids.isEmpty() ? -1 : 0;
    m_newRow = false;
    m_noCurrent = false;
    loadCurrent();
}

int RecordCursor::countRows() const
{
    requireOpen();
    // Counts the rows now in the file, which can differ from recordCount(), the list read at
    // open() or requery().
    QSqlQuery q = runStatement(m_db, QStringLiteral("SELECT count(*) FROM %1").arg(quotedName(m_table)));
    return q.next() ? q.value(0).toInt() : 0;
}

QVector<QVector<QString>> RecordCursor::readAll() const
{
    requireOpen();
    QVector<QVector<QString>> all;
    all.reserve(recordCount());
    // Reads the file afresh as text; pending edits are not written first and are not included.
    QSqlQuery rows = runStatement(m_db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quotedName(m_table)));
    while (rows.next()) {
        QVector<QString> row(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            row[c] = rows.value(c).toString();
        all.append(std::move(row));
    }
    return all;
}
