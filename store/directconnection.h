#pragma once
#include "store/database.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

// The rows of one table, read in stored order.
class RowCursor {
public:
    RowCursor(const QSqlDatabase &db, const QString &table);
    void moveFirst();
    void moveNext();
    bool eof() const { return m_eof; }
    QVariant value(const QString &column) const;

private:
    QSqlDatabase m_db;
    QString m_table;
    QSqlQuery m_query;
    bool m_eof = true;
};

// A connection that one command opens and releases when it ends.
class DirectConnection {
public:
    explicit DirectConnection(const QString &path = databasePath());
    ~DirectConnection();
    DirectConnection(const DirectConnection &) = delete;
    DirectConnection &operator=(const DirectConnection &) = delete;

    void execute(const QString &statement);
    // A statement with values bound to its question marks; its rows can be read.
    QSqlQuery query(const QString &statement, const QVariantList &values = {});
    // The same, prepared once for this connection and kept: for the statements that
    // run again and again (one answer's reads and writes). Read a row, then finish()
    // the query, so that the connection does not go on holding the file.
    QSqlQuery &prepared(const QString &statement, const QVariantList &values = {});
    RowCursor openRows(const QString &table);
    // The first value of a statement's first row as a number (0 without a row).
    qint64 count(const QString &statement, const QVariantList &values = {});
    // How many rows the last statement inserted, changed or deleted.
    qint64 changes() { return count(QStringLiteral("SELECT changes()")); }
    // Whether a table of that name (any letter case) is in `schema` ("main", or an
    // attached database's name), and its columns.
    bool hasTable(const QString &schema, const QString &table);
    QStringList columnsOf(const QString &schema, const QString &table);
    void release();
    bool isOpen() const { return m_db.isValid(); }
    const QSqlDatabase &database() const { return m_db; }

    // A write transaction: it takes the file's write lock at once, so that nobody
    // changes what it reads before it writes. Released without commit() (a
    // failure, an exception), it is rolled back.
    class Transaction {
    public:
        explicit Transaction(DirectConnection &connection);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();

    private:
        DirectConnection &m_connection;
        bool m_open = true;
    };

private:
    void requireOpen() const;
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_prepared;
};
