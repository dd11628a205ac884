#pragma once
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// A fresh program folder for one test: a copy of the delivered database and the
// help file, message boxes answered by the test, shared variables at their start
// values and no window loaded.
class Fixture {
public:
    explicit Fixture(bool withDatabase = true);
    ~Fixture();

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

private:
    QTemporaryDir m_dir;
};

// Everything the program prepares before its first window, for test programs.
void prepareTestApplication();

// Runs a test class with the program's preparation (fonts, German texts, windows).
#include <QApplication>
#include <QTest>
#define SPRACHWABE_TEST_MAIN(TestClass)                                                                       \
    int main(int argc, char *argv[])                                                                          \
    {                                                                                                         \
        QApplication app(argc, argv);                                                                          \
        prepareTestApplication();                                                                             \
        TestClass tc;                                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                                            \
        return QTest::qExec(&tc, argc, argv);                                                                 \
    }
