#pragma once
#include "databasefixture.h"

// A fresh program folder for one test of the windows: the database fixture's, and
// message boxes answered by the test, no window loaded and no main window.
class Fixture : public DatabaseFixture {
public:
    explicit Fixture(bool withDatabase = true);
    ~Fixture();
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
