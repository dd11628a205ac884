#include "support/fixture.h"

#include "exchange/exchangewindows.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

class tst_ExchangeWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void importWithColumnsSwappedAndFirstLineAsRow();
    void problemRowsSkippedOrNothing_data();
    void problemRowsSkippedOrNothing();
    void exportWritesTheChosenFormat();
    void testSheetLeavesOneSideBlank();

private:
    static QString write(const Fixture &fx, const QString &name, const QByteArray &bytes)
    {
        const QString path = fx.folder() + QLatin1Char('/') + name;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
};

void tst_ExchangeWindows::importWithColumnsSwappedAndFirstLineAsRow()
{
    Fixture fx;
    const QString path = write(fx, QStringLiteral("liste.csv"), "Haus;maison\nKatze;chat\n");
    Importieren window(FileType::Vocabulary);
    window.openFile(path);
    QVERIFY(!window.chkKopfzeile->isChecked());
    QCOMPARE(window.txtName->text(), QStringLiteral("liste"));
    // German stands first in this file: the pupil swaps the columns.
    window.cboSpalten[0]->setCurrentIndex(2);
    window.cboSpalten[1]->setCurrentIndex(1);
    QTest::keyClick(window.txtName, Qt::Key_End);
    QTest::keyClicks(window.txtName, QStringLiteral("_neu"));
    QVERIFY(window.runImport());
    QCOMPARE(fx.rows(QStringLiteral("liste_neu")),
             (QList<QStringList>{{QStringLiteral("maison"), QStringLiteral("Haus")},
                                 {QStringLiteral("chat"), QStringLiteral("Katze")}}));
}

void tst_ExchangeWindows::problemRowsSkippedOrNothing_data()
{
    QTest::addColumn<bool>("skip");
    QTest::newRow("skip the bad rows") << true;
    QTest::newRow("cancel") << false;
}

void tst_ExchangeWindows::problemRowsSkippedOrNothing()
{
    QFETCH(bool, skip);
    Fixture fx;
    const QString path = write(fx, QStringLiteral("l.tsv"), "F-Vok\tD-Vok\nun\teins\n\t\ntrop\t" + QByteArray(120, 'x') + "\ndeux\tzwei\n");
    Importieren window(FileType::Vocabulary);
    window.openFile(path);
    QVERIFY(window.chkKopfzeile->isChecked());
    window.optAnhaengen->setChecked(true);
    window.cboDateien->addItem(QStringLiteral("Beispiel_Lektion1")); // the window is not loaded here
    const int before = int(fx.rows(QStringLiteral("Beispiel_Lektion1")).size());
    MessageBoxTesting::queueAnswer(skip ? MsgResult::Ok : MsgResult::Cancel);
    QCOMPARE(window.runImport(), skip);
    const auto shown = MessageBoxTesting::takeShown();
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.first().text.contains(QStringLiteral("Zeile 3")));
    QVERIFY(shown.first().text.contains(QStringLiteral("Zeile 4")));
    const auto rows = fx.rows(QStringLiteral("Beispiel_Lektion1"));
    QCOMPARE(rows.size(), before + (skip ? 2 : 0));
    if (skip)
        QCOMPARE(rows.last(), (QStringList{QStringLiteral("deux"), QStringLiteral("zwei")}));
}

void tst_ExchangeWindows::exportWritesTheChosenFormat()
{
    Fixture fx;
    Exportieren window(FileType::Conjugation);
    window.cboDateien->addItem(QStringLiteral("Beispiel_Verben"));
    const QString out = fx.folder() + QStringLiteral("/verben.kvtml");
    QVERIFY(window.exportTo(out));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.contains("<conjugation>"));
    QVERIFY(bytes.contains("<locale>fr</locale>"));
    QVERIFY(!window.exportTo(fx.folder() + QStringLiteral("/verben.doc")));
}

void tst_ExchangeWindows::testSheetLeavesOneSideBlank()
{
    Fixture fx;
    Listendruck window;
    window.cboDateien->addItem(QStringLiteral("Beispiel_Lektion1"));
    window.optOhneFranzoesisch->setChecked(true);
    const QString pdf = fx.folder() + QStringLiteral("/test.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    window.paint(&printer);
    QVERIFY(QFile(pdf).size() > 0);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is needed to read the sheet back");
    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(sheet.contains(QStringLiteral("Beispiel_Lektion1 – Test")));
    QVERIFY(sheet.contains(QStringLiteral("guten Tag")));
    QVERIFY(!sheet.contains(QStringLiteral("bonjour")));
    QVERIFY(sheet.contains(QStringLiteral("Seite 1 von 1")));
}

SPRACHWABE_TEST_MAIN(tst_ExchangeWindows)
#include "tst_exchangewindows.moc"
