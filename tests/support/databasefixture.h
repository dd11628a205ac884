#pragma once
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

// A fresh program folder for one test of the layers without windows: a copy of the
// delivered database and the help file, and the shared variables at their start
// values. Links the store alone.
class DatabaseFixture {
public:
    explicit DatabaseFixture(bool withDatabase = true) : DatabaseFixture(withDatabase, {}) {}
    ~DatabaseFixture();
    DatabaseFixture(const DatabaseFixture &) = delete;
    DatabaseFixture &operator=(const DatabaseFixture &) = delete;

    QString folder() const { return m_dir.path(); }
    QString dbPath() const { return m_dir.path() + QStringLiteral("/db1.mdb"); }

    // Read back from the file with a connection of the test's own.
    QStringList registry(const QString &table) const;
    QStringList tables() const;
    QList<QStringList> rows(const QString &table) const;
    QStringList columns(const QString &table) const;
    void exec(const QString &sql, const QVariantList &values = {}) const;
    // A vocabulary table with n rows "f<i>"/"d<i>".
    void makeVocabulary(const QString &table, int n) const;

protected:
    // `first` runs before anything is reset (the window fixture closes its windows).
    DatabaseFixture(bool withDatabase, const std::function<void()> &first);

private:
    QTemporaryDir m_dir;
};
