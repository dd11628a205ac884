#include "support/fixture.h"

#include "files/frmLoesch.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "shell/endingsignals.h"
#include "store/sharedvariables.h"
#include "vocabulary/frmVokEin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <csignal>

// The system ends the program: what a normal close keeps is kept.
class tst_EndingSignals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareTestApplication();
        installEndingSignals();
    }
    void endsLikeClosingTheMainWindow_data();
    void endsLikeClosingTheMainWindow();

private:
    int m_ended = 0;
};

void tst_EndingSignals::endsLikeClosingTheMainWindow_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("typed"); // into the entry window's French box
    QTest::addColumn<QList<QStringList>>("rows");

    const QString tooLong(150, QLatin1Char('x'));
    QTest::newRow("SIGTERM") << SIGTERM << "chat" << QList<QStringList>{{"chat", "Katze"}};
    QTest::newRow("SIGHUP") << SIGHUP << "chat" << QList<QStringList>{{"chat", "Katze"}};
    QTest::newRow("SIGINT") << SIGINT << "chat" << QList<QStringList>{{"chat", "Katze"}};
    // A pair that can never be written does not keep the program from ending.
    QTest::newRow("SIGTERM, pair too long") << SIGTERM << tooLong << QList<QStringList>{};
}

void tst_EndingSignals::endsLikeClosingTheMainWindow()
{
    QFETCH(int, signal);
    QFETCH(QString, typed);
    QFETCH(QList<QStringList>, rows);
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("T"), 0);
    m_ended = 0;
    ProgramTesting::setExitHook([this] { ++m_ended; });

    // A deletion whose first window has dropped the file...
    Forms::show<frmLoesch>();
    auto *combo = Forms::find<frmLoesch>()->findChild<QComboBox *>(QStringLiteral("DBCombo1"));
    QVERIFY(combo);
    QTest::keyClick(combo, Qt::Key_Return);
    QVERIFY(!fx.tables().contains(QStringLiteral("Beispiel_Lektion1")));
    QVERIFY(Forms::find(QStringLiteral("frmNamLösch")));
    // ... and a pair typed but not yet written.
    CurrentTable = QStringLiteral("T");
    auto *entry = Forms::show<frmVokEin>();
    entry->txtFranzösisch->setText(typed);
    entry->txtDeutsch->setText(QStringLiteral("Katze"));

    ::raise(signal);
    QTRY_COMPARE(m_ended, 1);
    QVERIFY(!unattended());
    Forms::discardAll();
    MessageBoxTesting::takeShown();

    QCOMPARE(fx.rows(QStringLiteral("T")), rows);
    QCOMPARE(fx.registry(QStringLiteral("TabName")), QStringList());
}

SPRACHWABE_TEST_MAIN(tst_EndingSignals)
#include "tst_endingsignals.moc"
