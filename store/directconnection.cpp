#include "store/directconnection.h"

#include <QSqlError>
#include <QSqlRecord>

RowCursor::RowCursor(const QSqlDatabase &db, const QString &table) : m_db(db), m_table(table)
{
    moveFirst();
}

void RowCursor::moveFirst()
{
    m_query = runStatement(m_db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quotedName(m_table)));
    m_eof = !m_query.next();
}

void RowCursor::moveNext()
{
    if (m_eof)
        throw AppError(3021, QStringLiteral("Kein aktueller Datensatz."));
    m_eof = !m_query.next();
    if (m_eof && m_query.lastError().isValid())
        throw databaseError(m_query.lastError());
}

QVariant RowCursor::value(const QString &column) const
{
    if (m_eof)
        throw AppError(3021, QStringLiteral("Kein aktueller Datensatz."));
    return m_query.value(column);
}

DirectConnection::DirectConnection(const QString &path) : m_db(openDatabase(path)) {}

DirectConnection::~DirectConnection() { release(); }

void DirectConnection::execute(const QString &statement)
{
    if (!isOpen())
        throw AppError(3420, QStringLiteral("Die Verbindung zur Datenbank ist schon geschlossen."));
    runStatement(m_db, statement);
}

RowCursor DirectConnection::openRows(const QString &table)
{
    if (!isOpen())
        throw AppError(3420, QStringLiteral("Die Verbindung zur Datenbank ist schon geschlossen."));
    return RowCursor(m_db, table);
}

void DirectConnection::release() { closeDatabase(m_db); }
