#pragma once
#include <QSqlDatabase>
#include <QString>

// Notices whether anything in the database file changed since it last looked: a
// drill reads its rows once, and another window may add or delete words meanwhile.
class DatabaseChangeWatch {
public:
    ~DatabaseChangeWatch();
    // Starts watching; false when the file cannot be opened (nothing is watched).
    bool start(const QString &path);
    void stop();
    bool isWatching() const { return m_db.isValid(); }
    // True once per change made through another connection since the last call.
    bool changed();

private:
    QSqlDatabase m_db;
    qint64 m_version = -1;
};
