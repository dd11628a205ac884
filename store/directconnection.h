#pragma once
#include "store/database.h"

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
    RowCursor openRows(const QString &table);
    void release();
    bool isOpen() const { return m_db.isValid(); }

private:
    QSqlDatabase m_db;
};
