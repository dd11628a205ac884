#include "support/fixture.h"

#include "exchange/exchangewindows.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "shell/frmMain.h"
#include "shell/mainform.h"
#include "shell/startup.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// The program as it starts, with its own main window: closing it while words go in
// stops the import, leaves nothing of it, and ends the program.
class tst_ImportClosing : public QObject {
    Q_OBJECT
private slots:
    void closingTheMainWindowStopsTheImportAndEnds_data();
    void closingTheMainWindowStopsTheImportAndEnds();
};

void tst_ImportClosing::closingTheMainWindowStopsTheImportAndEnds_data()
{
    QTest::addColumn<QByteArray>("bad");
    QTest::newRow("while the words go in") << QByteArray();
    // Reading the list lets nothing through; the request is seen before the rows
    // that do not fit are shown, and nothing is asked.
    QTest::newRow("while the list is read") << QByteArray("un;deux;trois\n");
}

void tst_ImportClosing::closingTheMainWindowStopsTheImportAndEnds()
{
    QFETCH(QByteArray, bad);
    Fixture fx;
    int ended = 0;
    ProgramTesting::setExitHook([&] { ++ended; });
    QByteArray list = bad;
    for (int i = 0; i < 20000; ++i)
        list += "mot " + QByteArray::number(i) + ";Wort\n";
    const QString path = fx.folder() + QStringLiteral("/gross.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(list);
    f.close();

    Main();
    auto *main = qobject_cast<frmMain *>(MainForm);
    QVERIFY(main);
    main->mnuVImport->trigger();
    QPointer<Importieren> window = Forms::find<Importieren>();
    QVERIFY(window);
    window->openFile(path);
    window->txtName->setText(QStringLiteral("Gross"));
    // The pupil closes the main window while the words go in.
    QTimer::singleShot(0, main, [main] { main->close(); });
    QVERIFY(!window->runImport());
    QVERIFY(!fx.tables().contains(QStringLiteral("Gross")));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    QTRY_COMPARE(ended, 1);
    QTRY_VERIFY(!window);
    QVERIFY(!fx.tables().contains(QStringLiteral("Gross")));
    ProgramTesting::setExitHook({});
}

SPRACHWABE_TEST_MAIN(tst_ImportClosing)
#include "tst_importclosing.moc"
