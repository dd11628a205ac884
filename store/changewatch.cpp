#include "store/changewatch.h"
#include "store/database.h"

#include <QSqlQuery>

DatabaseChangeWatch::~DatabaseChangeWatch() { stop(); }

bool DatabaseChangeWatch::start(const QString &path)
{
    stop();
    try {
        m_db = openDatabase(path, true);
        m_version = -1;
        changed(); // the baseline
        return true;
    } catch (const AppError &) {
        stop();
        return false;
    }
}

void DatabaseChangeWatch::stop() { closeDatabase(m_db); }

bool DatabaseChangeWatch::changed()
{
    if (!isWatching())
        return false;
    // The engine counts the changes that other connections commit; every window's
    // record view has a connection of its own, so each of their writes shows here.
    QSqlQuery q = runStatement(m_db, QStringLiteral("PRAGMA data_version"));
    const qint64 version = q.next() ? q.value(0).toLongLong() : -1;
    const bool differs = m_version >= 0 && version != m_version;
    m_version = version;
    return differs;
}
