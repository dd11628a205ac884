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
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

class tst_ExchangeWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void importWithColumnsSwappedAndFirstLineAsRow();
    void problemRowsSkippedOrNothing_data();
    void problemRowsSkippedOrNothing();
    void exportWritesTheChosenFormat();
    void testSheetLeavesOneSideBlank();
    void printedListPreviewAndPdfWithOrWithoutPrinter();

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

// The preview shows the sheet whether a printer is there or not (the ctest entry
// tst_exchangewindows_noprinter runs this without one), and the sheet can always be
// saved as a PDF file.
void tst_ExchangeWindows::printedListPreviewAndPdfWithOrWithoutPrinter()
{
    Fixture fx;
    auto *window = Forms::show<Listendruck>();
    QCOMPARE(window->cboDateien->currentText(), QStringLiteral("Beispiel_Lektion1"));
    const bool printer = !QPrinterInfo::defaultPrinter().isNull();
    QString title;
    int pages = 0;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        if (auto *view = dialog->findChild<QPrintPreviewWidget *>())
            pages = view->pageCount();
        dialog->reject();
    });
    window->cmdVorschau->click();
    QCOMPARE(title, printer ? QStringLiteral("Druckvorschau")
                            : QStringLiteral("Druckvorschau – kein Drucker: Drucken speichert eine PDF-Datei"));
    QCOMPARE(pages, 1);
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());

    QVERIFY(window->cmdPDF->isEnabled());
    const QString pdf = fx.folder() + QStringLiteral("/lektion1.pdf");
    QVERIFY(window->saveAsPdf(fx.folder() + QStringLiteral("/lektion1")));
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("%PDF"));
    QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));
    auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Die Liste wurde als „%1“ gespeichert.").arg(pdf));

    // A folder that cannot be written keeps nothing half done and says so.
    QVERIFY(!window->saveAsPdf(fx.folder() + QStringLiteral("/fehlt/lektion1.pdf")));
    shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("„%1/fehlt/lektion1.pdf“ kann nicht geschrieben werden.").arg(fx.folder()));
    QVERIFY(Forms::unload<Listendruck>());
}

SPRACHWABE_TEST_MAIN(tst_ExchangeWindows)
#include "tst_exchangewindows.moc"
