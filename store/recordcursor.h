#pragma once
#include "platform/apperror.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

// A cursor over one table of the database, without any widget: the rows a window
// pages through, edits and drills. It holds its own connection from opening to
// closing and takes a snapshot of the table's rows when it opens (stored order, so
// rows that another window adds later belong to it only after it is opened again
// or requeried).
//
// Changes of the current row are kept as edits (texts given to columns) and written
// when the cursor moves, starts a new row, or is asked to write; a row whose edits
// equal what was loaded is not written, so a new row left empty never reaches the
// table. The window layer gathers its boxes' texts through `collectEdits` right
// before each write, so it does not matter how a text got into a box.
//
// One error channel: every failure throws AppError to the caller. A write that
// fails leaves the row pending, the cursor on it and its edits in place.
class RecordCursor : public QObject {
    Q_OBJECT
public:
    explicit RecordCursor(QObject *parent = nullptr);
    ~RecordCursor() override;

    // Settings, in force from the next opening.
    void setDatabaseName(const QString &path) { m_databaseName = path; }
    QString databaseName() const { return m_databaseName; }
    void setRecordSource(const QString &table) { m_recordSource = table; }
    QString recordSource() const { return m_recordSource; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Opens (again) with the settings in force; the first row becomes current.
    void open();
    // Lets the connection go; pending edits are dropped (write them first).
    void close();
    bool isOpen() const { return m_db.isValid(); }
    // The table as opened.
    QString table() const { return m_table; }

    QStringList columns() const { return m_columns; }
    int columnIndex(const QString &column) const { return m_columns.indexOf(column); }
    // The declared width of a column (0: no limit).
    int columnWidth(const QString &column) const;

    int recordCount() const { return int(m_rowids.size()); }
    bool hasCurrentRow() const;
    // The current row's place in the snapshot, from 0; -1 without a stored current row.
    int absolutePosition() const { return hasCurrentRow() && !m_newRow ? m_pos : -1; }
    bool bof() const { return isOpen() && !m_newRow && !m_noCurrent && (m_pos < 0 || recordCount() == 0); }
    bool eof() const { return isOpen() && !m_newRow && !m_noCurrent && (m_pos >= recordCount() || recordCount() == 0); }
    bool isNewRow() const { return m_newRow; }

    // The current row's value of a column, as stored (empty for a new row).
    QVariant value(const QString &column) const;
    QVariant value(int column) const { return m_loaded.value(column); }

    // Gives a column of the current row a new text; it is written with the row.
    void setEdit(int column, const QString &text);
    // True when some column of the current row has a text that differs from what
    // was loaded.
    bool hasChanges() const;
    // Forgets the current row's edits: what was loaded counts again (a new row that
    // was never written is left empty).
    void discardEdits();

    // A field that another program (or window) changed after this cursor read it,
    // while the pupil changed it here too. A write that meets one writes nothing and
    // fails with DatabaseCode::ChangedMeanwhile; the fields listed here wait for
    // resolveConflicts().
    struct Conflict {
        int column;
        QString columnName;
        QVariant stored; // what the file holds now
        QString typed;   // what the pupil gave here
    };
    QVector<Conflict> conflicts() const { return m_conflicts; }
    // Settles the listed conflicts: keep what was typed here (it is written with the
    // next write) or take what is stored now.
    void resolveConflicts(bool keepTyped);

    // Asked right before every write to hand over the bound boxes' texts.
    std::function<void()> collectEdits;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves by a number of rows from the current row (ends at the first or last row).
    void moveBy(int rows);
    void addNew();
    // Deletes the current row at once; then there is no current row until the next move.
    void deleteCurrent();
    // Writes the current row's edits now.
    void writePending();
    // Reads the table's rows afresh (rows other windows added or removed) and stands
    // on the first row. Pending edits are written first.
    void requery();
    // Counts the table's rows as they are now in the file.
    int countRows() const;
    // Every row of the table as text, in stored order (lists and grids).
    QVector<QVector<QString>> readAll() const;

signals:
    // Another row (or no row) became current: bound controls show it.
    void currentChanged();

private:
    enum class Target { First, Last, Next, Previous, By };
    void moveTo(Target target, int rows);
    void loadCurrent();
    void requireOpen() const;

    QString m_databaseName;
    QString m_recordSource;
    QString m_table;
    bool m_readOnly = false;

    QSqlDatabase m_db;
    QStringList m_columns;
    QVector<int> m_widths;
    QVector<qint64> m_rowids;
    int m_pos = -1;
    bool m_newRow = false;
    bool m_noCurrent = false; // the current row was deleted
    QVector<QVariant> m_loaded;
    QVector<std::optional<QString>> m_edits;
    QVector<Conflict> m_conflicts;
};
