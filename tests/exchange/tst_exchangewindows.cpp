/*
 * Drives the import, export and printed-list windows directly, checking what they write into the
 * fixture's database and files and which message boxes they show. Message box text is read back
 * with MessageBoxTesting::takeShown, and an answer queued before an import decides whether rows
 * with problems are skipped or the import is dropped. The closing test registers the import window
 * with Forms and closes either the main window or the import window itself while a long import
 * runs. The printing tests render the list into a PDF and read it back, or open the preview dialog
 * and close it from a timer.
 */
#include "support/fixture.h"

#include "exchange/exchangewindows.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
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
    void closingWhileImporting_data();
    void closingWhileImporting();
    void exportWritesTheChosenFormat();
    void testSheetLeavesOneSideBlank();
    void printedListPreviewAndPdfWithOrWithoutPrinter();

private:
    // Writes the bytes to a file in the fixture's folder and returns its path; a failed open is
    // not reported, so the test fails later when the window reads the file.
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
    const QString path = write(fx, QStringLiteral("liste.csv"), "Haus;maison\nKatze; chat \n");
    Importieren window(FileType::Vocabulary);
    window.openFile(path);
    // Two lines of plain words give no header, so the box starts unchecked and both lines become
    // rows.
    QVERIFY(!window.chkKopfzeile->isChecked());
    // The proposed name is the file name without its ending.
    QCOMPARE(window.txtName->text(), QStringLiteral("liste"));
    // German stands first in this file: the pupil swaps the columns.
    window.cboSpalten[0]->setCurrentIndex(2);
    window.cboSpalten[1]->setCurrentIndex(1);
    // End and then the typed text append to the proposed name, giving "liste_neu".
    QTest::keyClick(window.txtName, Qt::Key_End);
    QTest::keyClicks(window.txtName, QStringLiteral("_neu"));
    QVERIFY(window.runImport());
    // The blanks around " chat " are gone, and the pupil is told so.
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    // Of the four values only " chat " had blanks around it, hence "1 Wert".
    QVERIFY2(shown.first().text.contains(QStringLiteral("Bei 1 Wert wurden Leerzeichen am Anfang oder Ende entfernt.")),
             qPrintable(shown.first().text));
    QCOMPARE(fx.rows(QStringLiteral("liste_neu")),
             (QList<QStringList>{{QStringLiteral("maison"), QStringLiteral("Haus")},
                                 {QStringLiteral("chat"), QStringLiteral("Katze")}}));
}

void tst_ExchangeWindows::problemRowsSkippedOrNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("added"); // French side of the rows taken over, in order
    const QByteArray tsv = "F-Vok\tD-Vok\nun\teins\n\t\ntrop\t" + QByteArray(120, 'x') + "\ndeux\tzwei\n";
    const QStringList tsvTold{QStringLiteral("Zeile 3"), QStringLiteral("Zeile 4")};
    QTest::newRow("skip the bad rows") << QStringLiteral("l.tsv") << tsv << true << tsvTold
                                       << QStringList{QStringLiteral("un"), QStringLiteral("deux")};
    // The same file with Cancel: the problems are still reported, but nothing is added.
    QTest::newRow("cancel") << QStringLiteral("l.tsv") << tsv << false << tsvTold << QStringList{};
    // Entries 1–3 share a line and the second is too long: only that one stays out.
    const auto entry = [](const QByteArray &fr) {
        return "<entry><translation id=\"0\"><text>" + fr + "</text></translation><translation id=\"1\"><text>d</text>"
               "</translation></entry>";
    };
    QTest::newRow("kvtml entries on one line") << QStringLiteral("l.kvtml")
                                               << "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml>\n<kvtml version=\"2.0\"><entries>"
                                                      + entry("un") + entry(QByteArray(101, 'x')) + entry("trois") + "\n"
                                                      + entry("quatre") + "</entries></kvtml>\n"
                                               << true << QStringList{QStringLiteral("Zeile 3"), QStringLiteral("101 Zeichen")}
                                               << QStringList{QStringLiteral("un"), QStringLiteral("trois"),
                                                              QStringLiteral("quatre")};
    // Only "un" comes in; the second line's value starts with U+202E, which the message must quote
    // as text.
    QTest::newRow("a mirroring character is quoted")
        << QStringLiteral("l.csv") << QByteArray("un;eins\n") + QString(QChar(0x202E)).toUtf8() + QByteArray(120, 'x') + ";z\n"
        << true << QStringList{QStringLiteral("„U+202Exxx")} << QStringList{QStringLiteral("un")};
}

void tst_ExchangeWindows::problemRowsSkippedOrNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, skip);
    QFETCH(QStringList, told);
    QFETCH(QStringList, added);
    Fixture fx;
    const QString path = write(fx, file, content);
    Importieren window(FileType::Vocabulary);
    window.openFile(path);
    // Appending to an existing list, so rows already there must stay as they were.
    window.optAnhängen->setChecked(true);
    window.cboDateien->addItem(QStringLiteral("Beispiel_Lektion1")); // the window is not loaded here
    // Rows before the import are counted, so only the appended rows are compared, in order.
    const auto before = fx.rows(QStringLiteral("Beispiel_Lektion1"));
    // The answer is queued before runImport: Ok skips the bad rows and makes it return true, while
    // Cancel imports nothing and makes it return false.
    MessageBoxTesting::queueAnswer(skip ? MsgResult::Ok : MsgResult::Cancel);
    QCOMPARE(window.runImport(), skip);
    const auto shown = MessageBoxTesting::takeShown();
    // The first message box shown is the problem report, and every expected phrase must be in it.
    QVERIFY(!shown.isEmpty());
    for (const QString &t : told)
        QVERIFY2(shown.first().text.contains(t), qPrintable(shown.first().text));
    QVERIFY(!shown.first().text.contains(QChar(0x202E)));
    const auto rows = fx.rows(QStringLiteral("Beispiel_Lektion1"));
    QStringList french;
    for (qsizetype r = before.size(); r < rows.size(); ++r)
        french.append(rows[r].first());
    QCOMPARE(french, added);
}

// A main window that ends the way the program's does: every window first.
class ClosingMainWindow : public QMainWindow {
protected:
    // The close is ignored when Forms::unloadAll returns false, so the main window stays while any
    // window refuses to go.
    void closeEvent(QCloseEvent *event) override
    {
        if (!Forms::unloadAll())
            event->ignore();
    }
};

void tst_ExchangeWindows::closingWhileImporting_data()
{
    QTest::addColumn<bool>("closeMain");
    QTest::newRow("the main window is closed") << true;
    QTest::newRow("the import window is closed") << false;
}

void tst_ExchangeWindows::closingWhileImporting()
{
    QFETCH(bool, closeMain);
    Fixture fx;
    QByteArray list;
    // 3000 rows give an import long enough to pass through progress steps in which the timer below
    // can fire.
    for (int i = 0; i < 3000; ++i)
        list += "mot " + QByteArray::number(i) + ";Wort\n";
    const QString path = write(fx, QStringLiteral("gross.csv"), list);
    ClosingMainWindow main;
    // Forms sees this stack window as the main window until the last line resets it, so later
    // tests never reach a destroyed window.
    Forms::mainWindow() = &main;
    main.show();
    const QString name = QString::fromUtf8(Importieren::Name);
    // Registered once per process, since both data rows run this test.
    if (!Forms::isRegistered(name))
        Forms::registerWindow(name, [] { return new Importieren(FileType::Vocabulary); });
    // The QPointer turns null when the window is deleted, which is how its going is seen below.
    QPointer<Importieren> window = static_cast<Importieren *>(Forms::load(name));
    window->openFile(path);
    window->txtName->setText(QStringLiteral("Gross"));
    // Runs in the import's first progress step, while the words go in.
    QTimer::singleShot(0, &main, [&] {
        if (closeMain)
            main.close();
        else
            Forms::unload(name);
    });
    // The closed import returns false, its window outlives its own run, no table "Gross" exists,
    // and no message box was shown.
    QVERIFY(!window->runImport());
    QVERIFY(window); // still there while its import unwound
    QVERIFY(!fx.tables().contains(QStringLiteral("Gross")));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    // Once the import has stopped, the window goes, and the program with it.
    QTRY_VERIFY(!Forms::isLoaded(name));
    QTRY_VERIFY(!window);
    // The main window is hidden only in the row that closed it; closing the import window alone
    // leaves it visible.
    QCOMPARE(main.isVisible(), !closeMain);
    QVERIFY(!fx.tables().contains(QStringLiteral("Gross")));
    Forms::mainWindow() = nullptr;
}

void tst_ExchangeWindows::exportWritesTheChosenFormat()
{
    Fixture fx;
    Exportieren window(FileType::Conjugation);
    // The list is added to the combo box by hand, as the window is not loaded through Forms here.
    window.cboDateien->addItem(QStringLiteral("Beispiel_Verben"));
    const QString out = fx.folder() + QStringLiteral("/verben.kvtml");
    QVERIFY(window.exportTo(out));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The KVTML export carries the conjugation element and French as locale.
    QVERIFY(bytes.contains("<conjugation>"));
    QVERIFY(bytes.contains("<locale>fr</locale>"));
    // A ".doc" ending names no export format, so exportTo returns false.
    QVERIFY(!window.exportTo(fx.folder() + QStringLiteral("/verben.doc")));
}

void tst_ExchangeWindows::testSheetLeavesOneSideBlank()
{
    Fixture fx;
    Listendruck window;
    window.cboDateien->addItem(QStringLiteral("Beispiel_Lektion1"));
    // This option leaves the French side blank, making the sheet a test.
    window.optOhneFranzösisch->setChecked(true);
    const QString pdf = fx.folder() + QStringLiteral("/test.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // paint renders the sheet straight into the printer, which writes the PDF file.
    window.paint(&printer);
    QVERIFY(QFile(pdf).size() > 0);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is needed to read the sheet back");
    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(text.readAllStandardOutput());
    // The sheet has the list name with " – Test", the German words without the French ones, and a
    // one-page footer.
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
    // Forms::show opens the window, with the first example list already chosen.
    auto *window = Forms::show<Listendruck>();
    QCOMPARE(window->cboDateien->currentText(), QStringLiteral("Beispiel_Lektion1"));
    // Whether a default printer exists decides which preview title is expected.
    const bool printer = !QPrinterInfo::defaultPrinter().isNull();
    QString title;
    int pages = 0;
    // Fires once the preview dialog's own event loop runs: it records the title and page count and
    // then rejects the dialog so the click returns; with no modal preview it leaves both empty,
    // and the checks below fail.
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
    // A name given without an ending gets ".pdf" added, so "lektion1" is saved as "lektion1.pdf".
    QVERIFY(window->saveAsPdf(fx.folder() + QStringLiteral("/lektion1")));
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("%PDF"));
    // No ".part" file is left next to the PDF once it is saved.
    QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));
    auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Die Liste wurde als „%1“ gespeichert.").arg(pdf));

    // A folder that cannot be written keeps nothing half done and says so.
    QVERIFY(!window->saveAsPdf(fx.folder() + QStringLiteral("/fehlt/lektion1.pdf")));
    shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    // The message quotes the path as given, including the missing "fehlt" folder.
    QCOMPARE(shown[0].text, QStringLiteral("„%1/fehlt/lektion1.pdf“ kann nicht geschrieben werden.").arg(fx.folder()));
    // unload returns true once the window has gone, leaving no window for the next test.
    QVERIFY(Forms::unload<Listendruck>());
}

SPRACHWABE_TEST_MAIN(tst_ExchangeWindows)
#include "tst_exchangewindows.moc"
