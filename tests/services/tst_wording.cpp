#include "support/fixture.h"

#include "services/wording.h"

#include <QTest>

// The words the windows and the command line share for values of the store.
class tst_Wording : public QObject {
    Q_OBJECT
private slots:
    void copyReasons_data();
    void copyReasons();
    void countsInTheRightNumber_data();
    void countsInTheRightNumber();
};

void tst_Wording::copyReasons_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("read");
    QTest::newRow("daily") << int(BackupReason::Daily) << QString() << "täglich";
    QTest::newRow("before a deletion") << int(BackupReason::BeforeDeletion) << "Lektion_3" << "vor dem Löschen von „Lektion_3“";
    // A name that would turn the line around is shown with its code, not obeyed.
    QTest::newRow("before an import") << int(BackupReason::BeforeImport) << "Lektion 3\u202e"
                                      << "vor dem Import in „Lektion 3U+202E“";
}

void tst_Wording::copyReasons()
{
    QFETCH(int, reason);
    QFETCH(QString, subject);
    QFETCH(QString, read);
    BackupCopy copy;
    copy.reason = BackupReason(reason);
    copy.subject = subject;
    QCOMPARE(reasonText(copy), read);
}

void tst_Wording::countsInTheRightNumber_data()
{
    QTest::addColumn<int>("type"); // 0 vocabulary, 1 conjugation
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("restored"); // rows, then n cards, then n answers

    QTest::newRow("no words") << 0 << 0 << "0 Wörter" << "0 Wörter, 0 Karten und 0 Antworten";
    QTest::newRow("one word") << 0 << 1 << "1 Wort" << "1 Wort, 1 Karte und 1 Antwort";
    QTest::newRow("two words") << 0 << 2 << "2 Wörter" << "2 Wörter, 2 Karten und 2 Antworten";
    QTest::newRow("no group") << 1 << 0 << "0 Gruppen" << "0 Gruppen, 0 Karten und 0 Antworten";
    QTest::newRow("one group") << 1 << 1 << "1 Gruppe" << "1 Gruppe, 1 Karte und 1 Antwort";
    QTest::newRow("two groups") << 1 << 2 << "2 Gruppen" << "2 Gruppen, 2 Karten und 2 Antworten";
}

void tst_Wording::countsInTheRightNumber()
{
    QFETCH(int, type);
    QFETCH(int, n);
    QFETCH(QString, rows);
    QFETCH(QString, restored);
    const FileType kind = type ? FileType::Conjugation : FileType::Vocabulary;
    QCOMPARE(rowsText(kind, n), rows);
    RestoredFile file;
    file.type = kind;
    file.rows = file.cards = file.answers = n;
    QCOMPARE(restoredCounts(file), restored);
}

SPRACHWABE_TEST_MAIN(tst_Wording)
#include "tst_wording.moc"
