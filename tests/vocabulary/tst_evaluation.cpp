#include "support/fixture.h"

#include "platform/form.h"
#include "platform/messagebox.h"
#include "store/sharedvariables.h"
#include "vocabulary/frmAusw.h"
#include "vocabulary/frmAusw2.h"
#include "vocabulary/frmKAusw.h"
#include "vocabulary/percenttext.h"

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
// Stands in for a quiz window: only its score labels, which the evaluation reads.
class QuizStandIn : public Form {
public:
    explicit QuizStandIn(const QString &name) : Form(name)
    {
        for (const char *n : {"lblAnzahl", "lblrichtig", "lblfalsch", "lblProzent"}) {
            auto *l = new QLabel(this);
            l->setObjectName(QString::fromUtf8(n));
        }
    }
    void setScore(const QString &asked, const QString &right, const QString &wrong, const QString &percent)
    {
        findChild<QLabel *>(QStringLiteral("lblAnzahl"))->setText(asked);
        findChild<QLabel *>(QStringLiteral("lblrichtig"))->setText(right);
        findChild<QLabel *>(QStringLiteral("lblfalsch"))->setText(wrong);
        findChild<QLabel *>(QStringLiteral("lblProzent"))->setText(percent);
    }
};

QuizStandIn *openQuiz(const QString &name)
{
    Forms::registerWindow(name, [name] { return new QuizStandIn(name); });
    return static_cast<QuizStandIn *>(Forms::load(name));
}

QStringList figures(EvaluationWindow *w)
{
    return {w->lblinsgesammt->text(), w->lblrichtig->text(), w->lblfalsch->text(), w->lblProzent->text()};
}

QString run(const QString &program, const QStringList &args);

// Where the default printer puts its files when it is the test queue of
// tools/start-print-queue.sh (device pdffolder:/its/folder); empty for any other printer.
QString pdfFolder()
{
    const QString printer = QPrinterInfo::defaultPrinterName();
    if (printer.isEmpty())
        return {};
    static const QRegularExpression device(QStringLiteral(":\\s+pdffolder:(/\\S+)\\s*$"), QRegularExpression::MultilineOption);
    const auto m = device.match(run(QStringLiteral("lpstat"), {QStringLiteral("-v"), printer}));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Watches the two buttons while the window prints.
struct ButtonWatch : QObject {
    QStringList events;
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
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void percentText_data();
    void percentText();
    void copiesTheQuizFigures_data();
    void copiesTheQuizFigures();
    void dateAndTimeInTheLocalesFormats();
    void openWindowIsFilledAnewByTheNextDrill();
    void printsOnTheDefaultPrinter();
    void noPrinter();
};

void tst_Evaluation::percentText_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("text");
    QTest::newRow("2 of 3") << 2 << 3 << QStringLiteral("66,7%");
    QTest::newRow("3 of 3") << 3 << 3 << QStringLiteral("100,0%");
    QTest::newRow("0 of 5") << 0 << 5 << QStringLiteral("0,0%");
    QTest::newRow("1 of 3") << 1 << 3 << QStringLiteral("33,3%");
    QTest::newRow("1 of 8") << 1 << 8 << QStringLiteral("12,5%");
    QTest::newRow("1 of 16 rounds half up") << 1 << 16 << QStringLiteral("6,3%");
    QTest::newRow("999 of 1000") << 999 << 1000 << QStringLiteral("99,9%");
    QTest::newRow("9999 of 10000 rounds up") << 9999 << 10000 << QStringLiteral("100,0%");
    QTest::newRow("above 32767 asked") << 40000 << 80000 << QStringLiteral("50,0%");
}

void tst_Evaluation::percentText()
{
    QFETCH(int, right);
    QFETCH(int, asked);
    QFETCH(QString, text);
    resetSharedVariables();
    QCOMPARE(GetPercentText(right, asked), text);
    QVERIFY(PercentValue.has_value());
    QCOMPARE(*PercentValue, double(right) / asked);
}

void tst_Evaluation::copiesTheQuizFigures_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("score"); // the quiz's asked, right, wrong, percentage
    QTest::addColumn<QStringList>("shown");
    // The vocabulary evaluations work out the wrong answers from asked and right.
    QTest::newRow("frmAusw 2 of 3") << QStringLiteral("frmAusw") << QStringList{"3", "2", "7", "66,7%"}
                                    << QStringList{"Insgesamt gelernt: 3", "Davon richtig beanwortet: 2",
                                                   "Davon falsch beantwortet: 1", "Das sind 66,7%"};
    QTest::newRow("frmAusw2 before any answer") << QStringLiteral("frmAusw2") << QStringList{"0", "0", "0", "100%"}
                                                << QStringList{"Insgesamt gelernt: 0", "Davon richtig beanwortet: 0",
                                                               "Davon falsch beantwortet: 0", "Das sind 100%"};
    // The conjugation evaluation copies the quiz's own count of wrong answers.
    QTest::newRow("frmKAusw") << QStringLiteral("frmKAusw") << QStringList{"5", "1", "4", "20,0%"}
                              << QStringList{"Insgesamt gelernt: 5", "Davon richtig beanwortet: 1",
                                             "Davon falsch beantwortet: 4", "Das sind 20,0%"};
}

void tst_Evaluation::copiesTheQuizFigures()
{
    QFETCH(QString, window);
    QFETCH(QStringList, score);
    QFETCH(QStringList, shown);
    Fixture fx;
    const QString quiz = window == QLatin1String("frmAusw")    ? QStringLiteral("frmVokAb")
                         : window == QLatin1String("frmAusw2") ? QStringLiteral("frmVokabfr2")
                                                               : QStringLiteral("frmKAbfr");
    QuizStandIn *q = openQuiz(quiz);
    q->setScore(score[0], score[1], score[2], score[3]);
    Forms::show(quiz);
    if (window == QLatin1String("frmAusw"))
        EvaluationWindow::finishDrill<frmAusw>(q);
    else if (window == QLatin1String("frmAusw2"))
        EvaluationWindow::finishDrill<frmAusw2>(q);
    else
        EvaluationWindow::finishDrill<frmKAusw>(q);
    auto *w = static_cast<EvaluationWindow *>(Forms::find(window));
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Trainingsauswertung"));
    QCOMPARE(figures(w), shown);
    QVERIFY(!Forms::isLoaded(quiz)); // the quiz is closed once the evaluation shows
    w->Command2->click();
    QVERIFY(!Forms::isLoaded(window));
}

void tst_Evaluation::dateAndTimeInTheLocalesFormats()
{
    Fixture fx;
    const QDateTime before = QDateTime::currentDateTime();
    auto *w = Forms::show<frmAusw>();
    const QDateTime after = QDateTime::currentDateTime();
    // German short date and a time with seconds.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$")).match(w->Label6->text()).hasMatch(),
             qPrintable(w->Label6->text()));
    const QDate date = QLocale().toDate(w->Label6->text(), QLocale::ShortFormat).addYears(100);
    QVERIFY(date == before.date() || date == after.date());
    const QTime time = QTime::fromString(w->Label7->text(), QStringLiteral("HH:mm:ss"));
    QVERIFY2(time.isValid(), qPrintable(w->Label7->text()));
    QVERIFY(time >= before.time().addMSecs(-before.time().msec()) && time <= after.time());
}

void tst_Evaluation::openWindowIsFilledAnewByTheNextDrill()
{
    Fixture fx;
    QuizStandIn *q = openQuiz(QStringLiteral("frmKAbfr"));
    q->setScore(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("66,7%"));
    EvaluationWindow::finishDrill<frmKAusw>(q);
    auto *w = Forms::find<frmKAusw>();
    QCOMPARE(w->lblinsgesammt->text(), QStringLiteral("Insgesamt gelernt: 3"));

    q = openQuiz(QStringLiteral("frmKAbfr"));
    q->setScore(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("100,0%"));
    EvaluationWindow::finishDrill<frmKAusw>(q);
    QCOMPARE(Forms::find<frmKAusw>(), w);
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
    for (const QString &old : out.entryList({QStringLiteral("Trainingsauswertung*.pdf")}))
        out.remove(old);

    Fixture fx;
    QuizStandIn *q = openQuiz(QStringLiteral("frmKAbfr"));
    q->setScore(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("66,7%"));
    EvaluationWindow::finishDrill<frmKAusw>(q);
    auto *w = Forms::find<frmKAusw>();
    ButtonWatch watch;
    w->Command1->installEventFilter(&watch);
    w->Command2->installEventFilter(&watch);
    w->Command1->click();
    QCOMPARE(MessageBoxTesting::takeShown().size(), 0);
    QCOMPARE(watch.events, (QStringList{"Command1 hidden", "Command2 hidden", "Command1 shown", "Command2 shown"}));
    QVERIFY(w->Command1->isVisible() && w->Command2->isVisible());

    // The queue writes the file before it is complete: wait for its end.
    QString pdf;
    QElapsedTimer clock;
    clock.start();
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
