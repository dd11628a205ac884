#include "support/fixture.h"

#include "services/wording.h"

#include <QTest>

// The words the windows and the command line share for values of the store.
class tst_Wording : public QObject {
    Q_OBJECT
private slots:
    void copyReasons_data();
    void copyReasons();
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

SPRACHWABE_TEST_MAIN(tst_Wording)
#include "tst_wording.moc"
