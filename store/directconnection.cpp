/*
 * Wraps one SQLite database handle for a single command: plain statements, statements with bound
 * values, statements prepared once and kept by their text, a forward cursor over a table's rows,
 * and a write transaction. Every connection method that runs SQL first calls requireOpen, so use
 * after release() throws instead of reaching a closed handle. Transaction begins in its
 * constructor and, unless commit() ran, rolls back in its destructor; once the connection is
 * released, that destructor does nothing.
 */
#include "store/directconnection.h"

#include <QSqlError>
#include <QSqlRecord>

// The cursor is positioned on the first row at once, so eof() and value() can be used as soon as
// openRows returns.
RowCursor::RowCursor(const QSqlDatabase &db, const QString &table) : m_db(db), m_table(table)
{
    moveFirst();
}

void RowCursor::moveFirst()
{
    // The table name is quoted into the text rather than bound. Running the query again on each
    // call restarts reading from the first row in rowid order.
    m_query = runStatement(m_db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quotedName(m_table)));
    // An empty table leaves the cursor at eof from the start.
    m_eof = !m_query.next();
}

void RowCursor::moveNext()
{
    // Moving past the end is an error, not a no-op.
    if (m_eof)
        throw AppError(DatabaseCode::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    m_eof = !m_query.next();
    // next() returning false means either the end of the rows or a failed read; only a set
    // lastError tells the two apart.
    if (m_eof && m_query.lastError().isValid())
        throw databaseError(m_query.lastError());
}

QVariant RowCursor::value(const QString &column) const
{
    if (m_eof)
        throw AppError(DatabaseCode::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    return m_query.value(column);
}

DirectConnection::DirectConnection(const QString &path) : m_db(openDatabase(path)) {}

DirectConnection::~DirectConnection() { release(); }

void DirectConnection::requireOpen() const
{
    if (!isOpen())
        throw AppError(ErrorCode::Internal, QStringLiteral("Die Verbindung zur Datenbank ist schon geschlossen."));
}

void DirectConnection::execute(const QString &statement)
{
    requireOpen();
    runStatement(m_db, statement);
}

QSqlQuery DirectConnection::query(const QString &statement, const QVariantList &values)
{
    requireOpen();
    return runStatement(m_db, statement, values);
}

qint64 DirectConnection::count(const QString &statement, const QVariantList &values)
{
    QSqlQuery q = query(statement, values);
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool DirectConnection::hasTable(const QString &schema, const QString &table)
{
    // The schema is quoted into the text and the table name is bound. With COLLATE NOCASE,
    // "Verben" also finds a table stored as "verben".
    return query(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                     .arg(quotedName(schema)),
                 {table})
        .next();
}

QStringList DirectConnection::columnsOf(const QString &schema, const QString &table)
{
    QStringList columns;
    // table_info returns one row per column, with the column's name in field 1.
    QSqlQuery q = query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(quotedName(schema), quotedName(table)));
    while (q.next())
        columns.append(q.value(1).toString());
    return columns;
}

QSqlQuery &DirectConnection::prepared(const QString &statement, const QVariantList &values)
{
    requireOpen();
    // The cache is keyed by the exact statement text, so two spellings of one statement are
    // prepared separately.
    auto it = m_prepared.find(statement);
    if (it == m_prepared.end()) {
        it = m_prepared.insert(statement, prepareStatement(m_db, statement));
    }
    return runPrepared(m_db, *it, values);
}

RowCursor DirectConnection::openRows(const QString &table)
{
    requireOpen();
    return RowCursor(m_db, table);
}

void DirectConnection::release()
{
    // The cached queries are cleared before the database is closed, so no query of this connection
    // outlives it.
    m_prepared.clear();
    closeDatabase(m_db);
}

DirectConnection::Transaction::Transaction(DirectConnection &connection) : m_connection(connection)
{
    // IMMEDIATE takes the write lock when the transaction begins rather than at its first write.
    m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

DirectConnection::Transaction::~Transaction()
{
    // After commit() m_open is false, so a committed transaction is never rolled back; a released
    // connection has nothing left to roll back.
    if (!m_open || !m_connection.isOpen())
        return;
    // Whatever failed, the file goes back to where it was; a rollback that fails
    // leaves that to the engine's journal at the next opening.
    QSqlQuery rollback(m_connection.m_db);
    // This does not go through execute and ignores the result, so the destructor never throws,
    // even while an exception is unwinding.
    rollback.exec(QStringLiteral("ROLLBACK"));
}

void DirectConnection::Transaction::commit()
{
    m_connection.execute(QStringLiteral("COMMIT"));
    // This is cleared only after COMMIT succeeded; if COMMIT throws, the destructor still rolls
    // back.
    m_open = false;
}
