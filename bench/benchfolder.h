#pragma once
// A program folder of a benchmark's own: a copy of the delivered database, the
// program pointed at it, and big files made in one transaction.
#include "platform/programfolder.h"
#include "store/database.h"
#include "store/statements.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

struct BenchFolder {
    QTemporaryDir dir;
    QString db() const { return dir.path() + QStringLiteral("/db1.mdb"); }

    BenchFolder()
    {
        QFile::copy(QStringLiteral(DELIVERED_DB), db());
        QFile::setPermissions(db(), QFile::ReadOwner | QFile::WriteOwner);
        ProgramFolderTesting::setOverride(dir.path());
    }
    ~BenchFolder() { ProgramFolderTesting::setOverride(QString()); }

    // A file `name` made by its creation statement, with `rows` rows whose values
    // `row` gives; listed in `registry` unless that is empty.
    void fill(const QString &createStatement, const QString &name, const QString &registry, int rows,
              const std::function<QVariantList(int)> &row) const
    {
        QSqlDatabase c = openDatabase(db());
        runStatement(c, createStatement);
        if (!registry.isEmpty())
            runStatement(c, QStringLiteral("INSERT INTO %1 VALUES (?)").arg(quotedName(registry)), {name});
        c.transaction();
        {
            QSqlQuery q(c);
            const int columns = int(row(0).size());
            q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                          .arg(quotedName(name), QStringList(columns, QStringLiteral("?")).join(QStringLiteral(", "))));
            for (int i = 0; i < rows; ++i) {
                for (const QVariant &v : row(i))
                    q.addBindValue(v);
                q.exec();
            }
        }
        c.commit();
        closeDatabase(c);
    }
};
