#include "support/fixture.h"

#include "platform/form.h"
#include "platform/messagebox.h"
#include "store/sharedvariables.h"
#include "vocabulary/frmAusw.h"
#include "vocabulary/frmAusw2.h"
#include "conjugation/frmKAusw.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {
// Stands in for a quiz window: a window that ends with a drill's score.
class QuizStandIn : public Form {
public:
    explicit QuizStandIn(const QString &name) : Form(name) {}
    // Keeps the counts in the order asked, right, wrong; the tests hand this score to finishDrill
    // together with the window itself.
    void setScore(long long asked, long long right, long long wrong) { score = {asked, right, wrong}; }
    drill::Score score;
};

// Registers a factory under the quiz's name before loading, so Forms::load builds a QuizStandIn;
// the static_cast relies on that factory having made the window.
QuizStandIn *openQuiz(const QString &name)
{
    Forms::registerWindow(name, [name] { return new QuizStandIn(name); });
    return static_cast<QuizStandIn *>(Forms::load(name));
}

// Same order as the "shown" column: total, right, wrong, percentage.
QStringList figures(EvaluationWindow *w)
{
    return {w->lblinsgesammt->text(), w->lblrichtig->text(), w->lblfalsch->text(), w->lblProzent->text()};
}

// Declared ahead because pdfFolder calls it before its definition.
QString run(const QString &program, const QStringList &args);

// Where the default printer puts its files when it is the test queue of
// tools/start-print-queue.sh (device pdffolder:/its/folder); empty for any other printer.
QString pdfFolder()
{
    const QString printer = QPrinterInfo::defaultPrinterName();
    if (printer.isEmpty())
        return {};
    // MultilineOption lets $ match at the end of each line of lpstat output; for "device for test:
    // pdffolder:/tmp/out" the capture is "/tmp/out".
    static const QRegularExpression device(QStringLiteral(":\\s+pdffolder:(/\\S+)\\s*$"), QRegularExpression::MultilineOption);
    const auto m = device.match(run(QStringLiteral("lpstat"), {QStringLiteral("-v"), printer}));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 30 s and reads whatever output there is; a missing program gives an empty
    // string, so pdfFolder returns empty and the printing test skips.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Watches the two buttons while the window prints.
struct ButtonWatch : QObject {
    QStringList events;
    // Notes each Hide or Show as "<objectName> hidden" or "<objectName> shown"; returning false
    // lets the event reach the button unchanged.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Show)
            events << o->objectName() + (e->type() == QEvent::Hide ? QStringLiteral(" hidden") : QStringLiteral(" shown"));
        return false;
    }
};
} // namespace

class tst_Evaluation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareTestApplication();
        // The expected texts assume this locale: a comma as decimal sign and dates as dd.MM.yyyy.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void copiesTheQuizFigures_data();
    void copiesTheQuizFigures();
    void dateAndTimeInTheLocalesFormats();
    void keyboardClosesWithoutPrinting_data();
    void keyboardClosesWithoutPrinting();
    void openWindowIsFilledAnewByTheNextDrill();
    void printsOnTheDefaultPrinter();
    void noPrinter();
};

void tst_Evaluation::copiesTheQuizFigures_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<int>>("score"); // the drill's asked, right, wrong
    QTest::addColumn<QStringList>("shown");
    // 2 of 3 gives 66,7%; with nothing asked the window shows 100% without a decimal; 1 of 5 gives
    // 20,0%.
    QTest::newRow("frmAusw 2 of 3") << QStringLiteral("frmAusw") << QList<int>{3, 2, 1}
                                    << QStringList{"Insgesamt gelernt: 3", "Davon richtig beanwortet: 2",
                                                   "Davon falsch beantwortet: 1", "Das sind 66,7%"};
    QTest::newRow("frmAusw2 before any answer") << QStringLiteral("frmAusw2") << QList<int>{0, 0, 0}
                                                << QStringList{"Insgesamt gelernt: 0", "Davon richtig beanwortet: 0",
                                                               "Davon falsch beantwortet: 0", "Das sind 100%"};
    QTest::newRow("frmKAusw") << QStringLiteral("frmKAusw") << QList<int>{5, 1, 4}
                              << QStringList{"Insgesamt gelernt: 5", "Davon richtig beanwortet: 1",
                                             "Davon falsch beantwortet: 4", "Das sind 20,0%"};
}

void tst_Evaluation::copiesTheQuizFigures()
{
    QFETCH(QString, window);
    QFETCH(QList<int>, score);
    QFETCH(QStringList, shown);
    Fixture fx;
    const QString quiz = window == QLatin1String("frmAusw")    ? QStringLiteral("frmVokAb")
                         : window == QLatin1String("frmAusw2") ? QStringLiteral("frmVokabfr2")
                                                               : QStringLiteral("frmKAbfr");
    QuizStandIn *q = openQuiz(quiz);
    q->setScore(score[0], score[1], score[2]);
    // Shown first so that the check after finishDrill proves the quiz window was closed, not
    // merely never opened.
    Forms::show(quiz);
    // finishDrill is a template, so each window type needs its own call.
    if (window == QLatin1String("frmAusw"))
        EvaluationWindow::finishDrill<frmAusw>(q, q->score);
    else if (window == QLatin1String("frmAusw2"))
        EvaluationWindow::finishDrill<frmAusw2>(q, q->score);
    else
        EvaluationWindow::finishDrill<frmKAusw>(q, q->score);
    auto *w = static_cast<EvaluationWindow *>(Forms::find(window));
    QVERIFY(w && w->isVisible());
    QCOMPARE(figures(w), shown);
    // The bordered result labels are as wide as their texts.
    for (QLabel *figure : {w->lblinsgesammt, w->lblrichtig, w->lblfalsch, w->lblProzent})
        QCOMPARE(figure->width(), figure->sizeHint().width());
    QVERIFY(!Forms::isLoaded(quiz)); // the quiz is closed once the evaluation shows
    // Command2 is the closing button; the window must be unloaded afterwards, not just hidden.
    w->Command2->click();
    QVERIFY(!Forms::isLoaded(window));
}

void tst_Evaluation::keyboardClosesWithoutPrinting_data()
{
    QTest::addColumn<int>("tabs"); // Tab presses before the key: where the focus is then
    QTest::addColumn<int>("key");
    QTest::newRow("Enter at the start") << 0 << int(Qt::Key_Return);
    QTest::newRow("Escape at the start") << 0 << int(Qt::Key_Escape);
    QTest::newRow("Enter on Ausdrucken") << 1 << int(Qt::Key_Return);
    QTest::newRow("Escape on Ausdrucken") << 1 << int(Qt::Key_Escape);
    QTest::newRow("keypad Enter after two tabs") << 2 << int(Qt::Key_Enter);
}

void tst_Evaluation::keyboardClosesWithoutPrinting()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    Fixture fx;
    QuizStandIn *q = openQuiz(QStringLiteral("frmVokAb"));
    q->setScore(2, 1, 1);
    EvaluationWindow::finishDrill<frmAusw>(q, q->score);
    auto *w = Forms::find<frmAusw>();
    QVERIFY(w && w->isVisible());
    // Key clicks go to QApplication::focusWidget, which is only set once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(w));
    ButtonWatch watch; // printing hides both buttons for the printout
    w->Command1->installEventFilter(&watch);
    w->Command2->installEventFilter(&watch);
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Falls back to the window itself when nothing has focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key(key));
    // "Command1 shown" would mean a print ran, since printing hides and then shows both buttons;
    // the recorded events become the failure message.
    QVERIFY2(!watch.events.contains(QStringLiteral("Command1 shown")), qPrintable(watch.events.join(QLatin1Char(','))));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmAusw")));
    // No message box either, which rules out the no-printer path of printing.
    QCOMPARE(MessageBoxTesting::takeShown().size(), 0);
}

void tst_Evaluation::dateAndTimeInTheLocalesFormats()
{
    Fixture fx;
    // Taking the time before and after creating the window lets the date check pass even across
    // midnight.
    const QDateTime before = QDateTime::currentDateTime();
    auto *w = Forms::show<frmAusw>();
    const QDateTime after = QDateTime::currentDateTime();
    // German short date with the year in four digits ("13.12.2026"), and a time with seconds.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$")).match(w->Label6->text()).hasMatch(),
             qPrintable(w->Label6->text()));
    const QDate date = QDate::fromString(w->Label6->text(), QStringLiteral("dd.MM.yyyy"));
    QVERIFY(date == before.date() || date == after.date());
    const QTime time = QTime::fromString(w->Label7->text(), QStringLiteral("HH:mm:ss"));
    QVERIFY2(time.isValid(), qPrintable(w->Label7->text()));
    // The label shows whole seconds, so before's milliseconds are dropped: a start at 10:00:00.700
    // becomes 10:00:00, which the label may show.
    QVERIFY(time >= before.time().addMSecs(-before.time().msec()) && time <= after.time());
}

void tst_Evaluation::openWindowIsFilledAnewByTheNextDrill()
{
    Fixture fx;
    QuizStandIn *q = openQuiz(QStringLiteral("frmKAbfr"));
    q->setScore(3, 2, 1);
    EvaluationWindow::finishDrill<frmKAusw>(q, q->score);
    auto *w = Forms::find<frmKAusw>();
    QCOMPARE(w->lblinsgesammt->text(), QStringLiteral("Insgesamt gelernt: 3"));

    // A second drill under the same quiz name; the evaluation window must be the same object,
    // refilled.
    q = openQuiz(QStringLiteral("frmKAbfr"));
    q->setScore(1, 1, 0);
    EvaluationWindow::finishDrill<frmKAusw>(q, q->score);
    QCOMPARE(Forms::find<frmKAusw>(), w);
    // 1 of 1 shows "100,0%" with a decimal, unlike the "100%" shown when nothing was asked.
    QCOMPARE(figures(w), (QStringList{"Insgesamt gelernt: 1", "Davon richtig beanwortet: 1",
                                      "Davon falsch beantwortet: 0", "Das sind 100,0%"}));
}

void tst_Evaluation::printsOnTheDefaultPrinter()
{
    if (QPrinterInfo::defaultPrinter().isNull())
        QSKIP("No default printer here; tools/test.sh starts the test print queue.");
    const QString folder = pdfFolder();
    if (folder.isEmpty())
        QSKIP("The default printer is not the test print queue; tools/test.sh starts it (CUPS_SERVER).");
    QDir out(folder);
    // Old printouts are removed so that the wait below can only find this test's file.
    for (const QString &old : out.entryList({QStringLiteral("Trainingsauswertung*.pdf")}))
        out.remove(old);

    Fixture fx;
    QuizStandIn *q = openQuiz(QStringLiteral("frmKAbfr"));
    q->setScore(3, 2, 1);
    EvaluationWindow::finishDrill<frmKAusw>(q, q->score);
    auto *w = Forms::find<frmKAusw>();
    ButtonWatch watch;
    w->Command1->installEventFilter(&watch);
    w->Command2->installEventFilter(&watch);
    w->Command1->click();
    QCOMPARE(MessageBoxTesting::takeShown().size(), 0);
    // Printing hides both buttons for the printout and shows them again afterwards, in this order.
    QCOMPARE(watch.events, (QStringList{"Command1 hidden", "Command2 hidden", "Command1 shown", "Command2 shown"}));
    QVERIFY(w->Command1->isVisible() && w->Command2->isVisible());

    // The queue writes the file before it is complete: wait for its end.
    QString pdf;
    QElapsedTimer clock;
    clock.start();
    // Polls every 200 ms for up to 60 s; a file counts as complete once its trimmed content ends
    // with %%EOF.
    while (clock.elapsed() < 60000) {
        const QStringList found = out.entryList({QStringLiteral("Trainingsauswertung*.pdf")});
        if (!found.isEmpty()) {
            QFile f(out.filePath(found.first()));
            if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().endsWith("%%EOF")) {
                pdf = f.fileName();
                break;
            }
        }
        QTest::qWait(200);
    }
    QVERIFY2(!pdf.isEmpty(), "no PDF arrived from the print queue");
    QVERIFY2(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
             "the printout is not one page");
    // One picture on the page, the window's inside at its own size.
    const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .mid(2);
    QCOMPARE(images.size(), 1);
    const QStringList columns = images.first().simplified().split(QLatin1Char(' '));
    QCOMPARE(columns.value(3).toInt(), w->width());
    QCOMPARE(columns.value(4).toInt(), w->height());
}

void tst_Evaluation::noPrinter()
{
    // This test only runs where no default printer exists.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("A printer is set up here; the ctest entry tst_evaluation_noprinter runs this without one.");
    Fixture fx;
    auto *w = Forms::show<frmAusw>();
    w->Command1->click();
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("In Ihrem System ist kein Druckertreiber installiert oder kein Drucker vorhanden."));
    QCOMPARE(shown[0].icon, MsgIcon::Information);
    QCOMPARE(shown[0].title, QStringLiteral("FEHLER!!"));
    // The window stays usable.
    QVERIFY(w->Command1->isVisible() && w->Command2->isVisible());
}

SPRACHWABE_TEST_MAIN(tst_Evaluation)
#include "tst_evaluation.moc"
