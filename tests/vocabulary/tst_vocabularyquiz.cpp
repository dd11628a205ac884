
/*
 * Drives the two quiz windows, frmVokAb (German shown, French typed) and frmVokabfr2 (French
 * shown, German typed), through Qt Test the way a pupil would. A Fixture builds a table, openQuiz
 * sets CurrentTable and shows the window, and answer types into the answer box and presses Enter.
 * check arms a zero-delay timer before the press because the feedback window is modal and the
 * press only returns once it is closed; the timer records that window's texts and closes it with
 * Enter. Draw tests fix the time the random draw is seeded from, through SteppingClock or
 * RandomDrawTesting::setClock, and message boxes are read back with MessageBoxTesting::takeShown.
 */
#include "support/fixture.h"
#include "support/keyboard.h"

#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/randomdraw.h"
#include "shell/frmWill.h"
#include "store/sharedvariables.h"
#include "views/palette.h"
#include "vocabulary/frmAusw.h"
#include "vocabulary/frmAusw2.h"
#include "vocabulary/frmFalsch.h"
#include "vocabulary/frmFalsch2.h"
#include "quiz/frmRichtig.h"
#include "vocabulary/frmVokAb.h"
#include "vocabulary/frmVokabfr2.h"
#include "vocabulary/frmlernausw.h"

#include <QAccessible>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// What the feedback window of one check step showed: its name, then the right
// answer, the typed answer and the word asked, as far as the window has them.
QStringList feedbackTexts()
{
    // frmRichtig contributes only its name. frmFalsch adds three label texts and frmFalsch2 two,
    // in the order the data rows of checkStep expect. "none" means no feedback window is loaded at
    // all.
    if (Forms::find<frmRichtig>())
        return {QStringLiteral("frmRichtig")};
    if (auto *w = Forms::find<frmFalsch>())
        return {QStringLiteral("frmFalsch"), w->Label3->text(), w->Label5->text(), w->Label7->text()};
    if (auto *w = Forms::find<frmFalsch2>())
        return {QStringLiteral("frmFalsch2"), w->Label3->text(), w->Label5->text()};
    return {QStringLiteral("none")};
}

// Runs a check step by `press` and answers its feedback window with Enter, as the
// pupil does; returns what the feedback window showed.
template <class Press> QStringList check(Press &&press)
{
    // Stays "no window" if the timer has not run by the time press() returns.
    QStringList seen{QStringLiteral("no window")};
    // The timer fires from inside the modal feedback window's event loop, which press() enters.
    // That is why it has to be armed before press() rather than after it.
    QTimer::singleShot(0, [&] {
        seen = feedbackTexts();
        // Without this Enter the modal window would never close and press() would never return.
        if (QWidget *modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Return);
    });
    press();
    return seen;
}

// Types an answer and presses Enter in the answer box.
QStringList answer(VocabularyQuiz *quiz, const QString &text)
{
    // Clearing first ensures the box holds exactly `text` and nothing left over from an earlier
    // step.
    quiz->answerBox()->clear();
    type(quiz->answerBox(), text);
    // Enter in the answer box is one check step, the same as clicking cmdWeiter.
    return check([quiz] { QTest::keyClick(quiz->answerBox(), Qt::Key_Return); });
}

// Reads the score row in a fixed order: count, right, wrong, percentage. Each label must exist
// under its object name, because the result of findChild is used without a check.
QStringList score(VocabularyQuiz *q)
{
    QStringList texts;
    for (const char *name : {"lblAnzahl", "lblrichtig", "lblfalsch", "lblProzent"})
        texts << q->findChild<QLabel *>(QString::fromUtf8(name))->text();
    return texts;
}

// CurrentTable is shared state, so it is set before the window opens and reads it.
template <class T> T *openQuiz(const QString &table)
{
    CurrentTable = table;
    return Forms::show<T>();
}

// A clock for the drills' seeding that moves on by a fixed step at every reading.
struct SteppingClock {
    explicit SteppingClock(double step)
    {
        RandomDrawTesting::setClock([this, step] { return now += step; });
    }
    // An empty function hands the drills back their normal clock for the following tests.
    ~SteppingClock() { RandomDrawTesting::setClock({}); }
    double now = 36000.0;
};
} // namespace

class tst_VocabularyQuiz : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareTestApplication();
        // The German locale makes percentages use a decimal comma, for example "66,7%".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void checkStep_data();
    void checkStep();
    void paletteTypesIntoTheAnswer();
    void twoOfThreeThroughTheEvaluation();
    void openingStartsOnTheFirstRowWithAFreshScore();
    void oneRowIsAlwaysAsked();
    void drawCoversEveryRowAndNoMore();
    void sameInstantSameRow();
    void staysOnItsOwnFileWhenCurrentTableChanges();
    void takesRowsOtherWindowsAddedOrDeleted();
    void emptyFile();
    void missingDatabaseIsReportedByTheOpeningTrap();
    void brokenDatabase();
    void keyboardOnlyDrill();
    void screenReaderHearsTheValues();
    void directionChooser();
};

// Each row is a single-word table and one check step. The rows show that the comparison is exact:
// letter case, leading or trailing blanks, accents and markup all make an answer wrong.
void tst_VocabularyQuiz::checkStep_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QVariant>("french"); // stored F-Vok (null: no value)
    QTest::addColumn<QString>("german");  // stored D-Vok
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("feedback");
    QTest::addColumn<QStringList>("score");
    // After one step the score is count 1 with either 1 right or 1 wrong. The percentage carries
    // one decimal: 1/1 gives "100,0%" and 0/1 gives "0,0%".
    const QStringList right{"1", "1", "0", "100,0%"};
    const QStringList wrong{"1", "0", "1", "0,0%"};
    QTest::newRow("D-F identical") << "frmVokAb" << QVariant("Maison") << "Haus" << "Maison" << QStringList{"frmRichtig"} << right;
    QTest::newRow("D-F letter case") << "frmVokAb" << QVariant("Maison") << "Haus" << "maison"
                                     << QStringList{"frmFalsch", "Maison", "maison", "Haus"} << wrong;
    QTest::newRow("D-F trailing blank") << "frmVokAb" << QVariant("Maison") << "Haus" << "Maison "
                                        << QStringList{"frmFalsch", "Maison", "Maison ", "Haus"} << wrong;
    QTest::newRow("D-F leading blank") << "frmVokAb" << QVariant("Maison") << "Haus" << " Maison"
                                       << QStringList{"frmFalsch", "Maison", " Maison", "Haus"} << wrong;
    QTest::newRow("D-F accents count") << "frmVokAb" << QVariant("élève") << "Schüler" << "eleve"
                                       << QStringList{"frmFalsch", "élève", "eleve", "Schüler"} << wrong;
    QTest::newRow("D-F accented right") << "frmVokAb" << QVariant("élève") << "Schüler" << "élève" << QStringList{"frmRichtig"} << right;
    QTest::newRow("D-F markup shown as typed") << "frmVokAb" << QVariant("<b>x</b>") << "fett" << "<i>x"
                                               << QStringList{"frmFalsch", "<b>x</b>", "<i>x", "fett"} << wrong;
    // A null F-Vok counts as empty, so an empty answer is judged right.
    QTest::newRow("D-F empty vs empty") << "frmVokAb" << QVariant() << "leer" << "" << QStringList{"frmRichtig"} << right;
    // With a null right answer, frmFalsch shows it as an empty text.
    QTest::newRow("D-F text vs empty") << "frmVokAb" << QVariant() << "leer" << "x"
                                       << QStringList{"frmFalsch", "", "x", "leer"} << wrong;
    QTest::newRow("D-F empty vs text") << "frmVokAb" << QVariant("chat") << "Katze" << ""
                                       << QStringList{"frmFalsch", "chat", "", "Katze"} << wrong;
    QTest::newRow("F-D identical") << "frmVokabfr2" << QVariant("chat") << "Katze" << "Katze" << QStringList{"frmRichtig"} << right;
    // frmFalsch2 shows only the right answer and the typed one, with no third label.
    QTest::newRow("F-D letter case") << "frmVokabfr2" << QVariant("chat") << "Katze" << "katze"
                                     << QStringList{"frmFalsch2", "Katze", "katze"} << wrong;
    // An umlaut spelled out as "ue" does not match.
    QTest::newRow("F-D umlaut") << "frmVokabfr2" << QVariant("l'élève") << "der Schüler" << "der Schueler"
                                << QStringList{"frmFalsch2", "der Schüler", "der Schueler"} << wrong;
    QTest::newRow("F-D empty vs text") << "frmVokabfr2" << QVariant("chat") << "Katze" << ""
                                       << QStringList{"frmFalsch2", "Katze", ""} << wrong;
}

void tst_VocabularyQuiz::checkStep()
{
    QFETCH(QString, window);
    QFETCH(QVariant, french);
    QFETCH(QString, german);
    QFETCH(QString, typed);
    QFETCH(QStringList, feedback);
    QFETCH(QStringList, score);
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE Wort ([F-Vok] Text(100), [D-Vok] Text(100))"));
    fx.exec(QStringLiteral("INSERT INTO Wort VALUES (?, ?)"), {french, german});
    // The cast gives both branches of the conditional operator the same pointer type. The
    // frmVokabfr2 branch then converts to it implicitly.
    VocabularyQuiz *quiz = window == QLatin1String("frmVokAb") ? static_cast<VocabularyQuiz *>(openQuiz<frmVokAb>(QStringLiteral("Wort")))
                                                               : openQuiz<frmVokabfr2>(QStringLiteral("Wort"));
    QCOMPARE(answer(quiz, typed), feedback);
    QCOMPARE(::score(quiz), score);
    // The drill's own Score, built from the label texts, must agree with what the labels show.
    QCOMPARE(quiz->score(), (drill::Score{score[0].toInt(), score[1].toInt(), score[2].toInt()}));
    // The Enter that closed the feedback window, held, repeats into the answer box:
    // it judges nothing.
    bool judged = false;
    // A modal window appearing here would mean the repeated Enter was judged. The flag records
    // that, and the key press closes the window so the test cannot hang.
    QTimer::singleShot(0, [&judged] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            judged = true;
            QTest::keyClick(modal, Qt::Key_Return);
        }
    });
    // The final `true` marks the event as auto-repeat, the way a held Enter key arrives.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(quiz->answerBox(), &repeat);
    // Lets the armed timer run even though no modal window opened an event loop of its own.
    QCoreApplication::processEvents();
    QVERIFY(!judged);
    QCOMPARE(::score(quiz), score);
    // The step ends on the next word with an empty answer box that has the focus.
    QCOMPARE(quiz->answerBox()->text(), QString());
    // The window's own focus, which is the pupil's once the window is active.
    QCOMPARE(quiz->focusWidget(), quiz->answerBox());
    // feedback.first() is the feedback window's name, and that window must be unloaded once it is
    // closed.
    QVERIFY(!Forms::isLoaded(feedback.first()));
}

// The palette inserts é and è at the cursor between typed pieces, which yields "l'élève". Clicking
// cmdWeiter then judges the answer right.
void tst_VocabularyQuiz::paletteTypesIntoTheAnswer()
{
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE Wort ([F-Vok] Text(100), [D-Vok] Text(100))"));
    fx.exec(QStringLiteral("INSERT INTO Wort VALUES ('l''élève', 'der Schüler')"));
    auto *quiz = openQuiz<frmVokAb>(QStringLiteral("Wort"));
    type(quiz->txtFranzösisch, QStringLiteral("l'"));
    quiz->palette->button(QChar(0x00E9))->click();
    type(quiz->txtFranzösisch, QStringLiteral("l"));
    quiz->palette->button(QChar(0x00E8))->click();
    type(quiz->txtFranzösisch, QStringLiteral("ve"));
    QCOMPARE(quiz->txtFranzösisch->text(), QStringLiteral("l'élève"));
    const QStringList seen = check([quiz] { quiz->cmdWeiter->click(); });
    QCOMPARE(seen, QStringList{"frmRichtig"});
}

// A single row answered right, wrong, right gives 3 asked, 2 right, 1 wrong and 2/3 = 66,7%.
// Command29 then swaps the quiz for frmAusw, which repeats these figures in sentences.
void tst_VocabularyQuiz::twoOfThreeThroughTheEvaluation()
{
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE Wort ([F-Vok] Text(100), [D-Vok] Text(100))"));
    fx.exec(QStringLiteral("INSERT INTO Wort VALUES ('chat', 'Katze')"));
    auto *quiz = openQuiz<frmVokAb>(QStringLiteral("Wort"));
    answer(quiz, QStringLiteral("chat"));
    answer(quiz, QStringLiteral("chien"));
    answer(quiz, QStringLiteral("chat"));
    // With one row, every draw returns "chat", so the answers alone decide the score.
    QCOMPARE(score(quiz), (QStringList{"3", "2", "1", "66,7%"}));
    quiz->Command29->click();
    auto *w = Forms::find<frmAusw>();
    QVERIFY(w && w->isVisible());
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmVokAb")));
    QCOMPARE(w->lblinsgesammt->text(), QStringLiteral("Insgesamt gelernt: 3"));
    QCOMPARE(w->lblrichtig->text(), QStringLiteral("Davon richtig beanwortet: 2"));
    QCOMPARE(w->lblfalsch->text(), QStringLiteral("Davon falsch beantwortet: 1"));
    QCOMPARE(w->lblProzent->text(), QStringLiteral("Das sind 66,7%"));
}

// makeVocabulary rows pair fN with dN, as the expected labels show. Opening shows the first row
// without drawing. A fresh score reads "100%" without a decimal, unlike the "100,0%" shown after
// answers.
void tst_VocabularyQuiz::openingStartsOnTheFirstRowWithAFreshScore()
{
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Fuenf"), 5);
    auto *da = openQuiz<frmVokAb>(QStringLiteral("Fuenf"));
    QCOMPARE(da->Label1->text(), QStringLiteral("d1"));
    QCOMPARE(da->lblüber->text(), QStringLiteral("f1"));
    QCOMPARE(score(da), (QStringList{"0", "0", "0", "100%"}));
    QCOMPARE(da->score(), drill::Score{});
    QCOMPARE(da->focusWidget(), da->txtFranzösisch);
    answer(da, QStringLiteral("f1"));
    // The first window is unloaded so the other direction opens fresh rather than reusing it.
    Forms::unload<frmVokAb>();

    // The other direction starts at zero again, also after a drill in this one.
    auto *fd = openQuiz<frmVokabfr2>(QStringLiteral("Fuenf"));
    QCOMPARE(fd->lblFranzösisch->text(), QStringLiteral("f1"));
    QCOMPARE(fd->lblüber->text(), QStringLiteral("d1"));
    QCOMPARE(score(fd), (QStringList{"0", "0", "0", "100%"}));
    QCOMPARE(fd->score(), drill::Score{});
}

// With one row, every draw must return it whatever the seed. The answers alternate between wrong
// and right so both feedback paths lead back to the same row.
void tst_VocabularyQuiz::oneRowIsAlwaysAsked()
{
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Eins"), 1);
    SteppingClock clock(0.37);
    auto *quiz = openQuiz<frmVokabfr2>(QStringLiteral("Eins"));
    for (int i = 0; i < 6; ++i) {
        answer(quiz, i % 2 ? QStringLiteral("d1") : QStringLiteral("nein"));
        QCOMPARE(quiz->lblFranzösisch->text(), QStringLiteral("f1"));
        QCOMPARE(quiz->drill().rowCount(), 1);
    }
}

// 140 draws over 7 rows average 20 per row. The test demands all seven rows, no others, and at
// least 5 of each, which is a loose lower bound.
void tst_VocabularyQuiz::drawCoversEveryRowAndNoMore()
{
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Sieben"), 7);
    SteppingClock clock(0.013);
    auto *quiz = openQuiz<frmVokAb>(QStringLiteral("Sieben"));
    QMap<QString, int> asked;
    for (int i = 0; i < 140; ++i) {
        answer(quiz, QStringLiteral("x"));
        ++asked[quiz->Label1->text()];
        // German and French labels must come from the same row: "d4" must pair with "f4".
        QCOMPARE(quiz->lblüber->text(), QStringLiteral("f") + quiz->Label1->text().mid(1));
    }
    QCOMPARE(asked.keys(), (QStringList{"d1", "d2", "d3", "d4", "d5", "d6", "d7"}));
    for (int n : asked)
        QVERIFY2(n >= 5, "a row came up far less often than the others");
}

// The fixed clock makes three more draws repeat the first row. Across four later instants, at
// least one draw must give a different row.
void tst_VocabularyQuiz::sameInstantSameRow()
{
    // Seeded from the time of day before every draw: the same instant gives the same row.
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Viele"), 50);
    RandomDrawTesting::setClock([] { return 45296.25; });
    auto *quiz = openQuiz<frmVokAb>(QStringLiteral("Viele"));
    answer(quiz, QString());
    const QString first = quiz->Label1->text();
    for (int i = 0; i < 3; ++i) {
        answer(quiz, QString());
        QCOMPARE(quiz->Label1->text(), first);
    }
    RandomDrawTesting::setClock([] { return 45296.5; });
    QStringList later;
    for (double t : {1.0, 2.0, 3.0, 4.0}) {
        RandomDrawTesting::setClock([t] { return 45296.25 + t; });
        answer(quiz, QString());
        later << quiz->Label1->text();
    }
    // Nothing else resets this clock, so it is cleared here for the following tests.
    RandomDrawTesting::setClock({});
    QVERIFY2(later.count(first) < 4, "the draw does not follow the clock");
}

// The quiz keeps the table it opened on, so its three rows are all it ever asks, even after
// CurrentTable names a table with another word.
void tst_VocabularyQuiz::staysOnItsOwnFileWhenCurrentTableChanges()
{
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Drei"), 3);
    fx.exec(QStringLiteral("CREATE TABLE Anders ([F-Vok] Text(100), [D-Vok] Text(100))"));
    fx.exec(QStringLiteral("INSERT INTO Anders VALUES ('autre', 'anders')"));
    SteppingClock clock(0.21);
    auto *quiz = openQuiz<frmVokAb>(QStringLiteral("Drei"));
    CurrentTable = QStringLiteral("Anders"); // another dialog chose another file meanwhile
    QSet<QString> asked;
    for (int i = 0; i < 30; ++i) {
        answer(quiz, QStringLiteral("x"));
        asked.insert(quiz->Label1->text());
        QCOMPARE(quiz->drill().rowCount(), 3);
    }
    QCOMPARE(asked, (QSet<QString>{"d1", "d2", "d3"}));
}

// Each draw reads the table again, so rows inserted or deleted after opening count: d1 never comes
// up again, while d3, d4 and d5 do.
void tst_VocabularyQuiz::takesRowsOtherWindowsAddedOrDeleted()
{
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Zwei"), 2);
    SteppingClock clock(0.17);
    auto *quiz = openQuiz<frmVokAb>(QStringLiteral("Zwei"));
    // The same number of words, but not the same words: d1 goes, d3 comes.
    fx.exec(QStringLiteral("INSERT INTO Zwei VALUES ('f3', 'd3')"));
    fx.exec(QStringLiteral("DELETE FROM Zwei WHERE [D-Vok] = 'd1'"));
    QSet<QString> asked;
    for (int i = 0; i < 30; ++i) {
        answer(quiz, QStringLiteral("x"));
        asked.insert(quiz->Label1->text());
    }
    QCOMPARE(asked, (QSet<QString>{"d2", "d3"}));
    // More words.
    fx.exec(QStringLiteral("INSERT INTO Zwei VALUES ('f4', 'd4'), ('f5', 'd5')"));
    asked.clear();
    for (int i = 0; i < 40; ++i) {
        answer(quiz, QStringLiteral("x"));
        asked.insert(quiz->Label1->text());
    }
    QCOMPARE(asked, (QSet<QString>{"d2", "d3", "d4", "d5"}));
    QCOMPARE(quiz->drill().rowCount(), 4);
    // All gone.
    fx.exec(QStringLiteral("DELETE FROM Zwei"));
    answer(quiz, QStringLiteral("x"));
    QCOMPARE(quiz->drill().rowCount(), 0);
    QCOMPARE(quiz->Label1->text(), QString());
    QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
}

// An empty table opens with empty labels. The first step judges an empty answer right and reports
// the empty file once. The second step judges "x" wrong and stays silent, giving 2, 1, 1 and
// 50,0%.
void tst_VocabularyQuiz::emptyFile()
{
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE Leer ([F-Vok] Text(100), [D-Vok] Text(100))"));
    auto *quiz = openQuiz<frmVokAb>(QStringLiteral("Leer"));
    QCOMPARE(quiz->Label1->text(), QString());
    QCOMPARE(quiz->lblüber->text(), QString());
    QCOMPARE(answer(quiz, QString()), QStringList{"frmRichtig"});
    auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("„Leer“ enthält noch keine Vokabeln")), qPrintable(shown[0].text));
    QCOMPARE(answer(quiz, QStringLiteral("x")), (QStringList{"frmFalsch", "", "x", ""}));
    QCOMPARE(MessageBoxTesting::takeShown().size(), 0); // said once
    QCOMPARE(score(quiz), (QStringList{"2", "1", "1", "50,0%"}));
    QVERIFY(Forms::isLoaded(QStringLiteral("frmVokAb")));
}

// Fixture(false) sets up no database. Opening reports that with one fixed text, the Information
// icon and the title "FEHLER!!". The window is still usable.
void tst_VocabularyQuiz::missingDatabaseIsReportedByTheOpeningTrap()
{
    Fixture fx(false);
    CurrentTable = QStringLiteral("Beispiel_Lektion1");
    auto *quiz = Forms::show<frmVokAb>();
    const auto shown = MessageBoxTesting::takeShown();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown[0].text, QStringLiteral("Datei nicht gefunden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor"));
    QCOMPARE(shown[0].icon, MsgIcon::Information);
    QCOMPARE(shown[0].title, QStringLiteral("FEHLER!!"));
    // The window stays; a check step neither crashes nor draws.
    QCOMPARE(answer(quiz, QString()), QStringList{"frmRichtig"});
    QCOMPARE(quiz->drill().rowCount(), 0);
}

// Overwriting the database file with 4096 'x' bytes leaves a file that cannot be opened as a
// database.
void tst_VocabularyQuiz::brokenDatabase()
{
    Fixture fx;
    QFile f(fx.dbPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
    f.close();
    CurrentTable = QStringLiteral("Beispiel_Lektion1");
    auto *quiz = Forms::show<frmVokAb>();
    // The opening trap's general message for a failure its table does not list.
    const auto shown = MessageBoxTesting::takeShown();
    QVERIFY(!shown.isEmpty());
    // Only the start of the text is fixed, because the description that follows comes from the
    // failing database layer.
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Fehlernummer: 3343; Beschreibung: ")), qPrintable(shown[0].text));
    QCOMPARE(shown[0].title, QStringLiteral("FEHLER!!"));
    // The window stays and can still be used without further messages.
    QCOMPARE(answer(quiz, QStringLiteral("x")), (QStringList{"frmFalsch", "", "x", ""}));
    QCOMPARE(MessageBoxTesting::takeShown().size(), 0);
}

// The window has to be active for QApplication::focusWidget to report its focus.
void tst_VocabularyQuiz::keyboardOnlyDrill()
{
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE Wort ([F-Vok] Text(100), [D-Vok] Text(100))"));
    fx.exec(QStringLiteral("INSERT INTO Wort VALUES ('chat', 'Katze')"));
    auto *quiz = openQuiz<frmVokAb>(QStringLiteral("Wort"));
    QApplication::setActiveWindow(quiz);
    QVERIFY(QTest::qWaitForWindowActive(quiz));
    QCOMPARE(QApplication::focusWidget(), quiz->txtFranzösisch);
    answer(quiz, QStringLiteral("chat"));
    // QTRY_COMPARE waits, because focus returns to the answer box only after the feedback window
    // has closed.
    QTRY_COMPARE(QApplication::focusWidget(), quiz->txtFranzösisch);
    // Tab leads to "Prüfen u. Weiter", then to "Fertig mit Lernen"; Enter there ends the drill.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), quiz->cmdWeiter);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), quiz->Command29);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto *w = Forms::find<frmAusw>();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->lblinsgesammt->text(), QStringLiteral("Insgesamt gelernt: 1"));
    // Tab reaches "OK", Enter closes the evaluation.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Focus is placed on Command1 explicitly so that a single Tab is known to reach Command2, the
    // "OK" button.
    w->Command1->setFocus();
    QTest::keyClick(w->Command1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->Command2);
    QTest::keyClick(w->Command2, Qt::Key_Return);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmAusw")));
}

// frmWill's Command2 opens the direction chooser. Each chooser button opens its own name dialog
// and unloads the chooser, so the chooser is shown again before its second button is pressed.
void tst_VocabularyQuiz::directionChooser()
{
    Fixture fx;
    // Reached from the welcome panel's "Vokabeln lernen".
    Forms::show<frmWill>()->Command2->click();
    auto *w = Forms::find<frmlernausw>();
    QVERIFY(w && w->isVisible());
    // The button texts are compared exactly as the window shows them, spacing and spelling
    // included.
    QCOMPARE(w->Command1->text(), QStringLiteral(" Deutsch - Französich"));
    QCOMPARE(w->Command2->text(), QStringLiteral("Französich -   Deutsch"));
    w->Command1->click();
    QVERIFY(Forms::isLoaded(QStringLiteral("frmNamenAb")));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmlernausw")));
    Forms::show<frmlernausw>()->Command2->click();
    QVERIFY(Forms::isLoaded(QStringLiteral("frmNamenAb2")));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmlernausw")));
}

SPRACHWABE_TEST_MAIN(tst_VocabularyQuiz)
void tst_VocabularyQuiz::screenReaderHearsTheValues()
{
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Eins"), 1);
    auto *quiz = openQuiz<frmVokAb>(QStringLiteral("Eins"));
    auto name = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    QCOMPARE(name(quiz->Label1), QStringLiteral("Deutsche Vokabel: d1"));
    QStringList wrongWindow;
    // The names are read while frmFalsch is open, because the Enter that follows closes it.
    QTimer::singleShot(0, [&] {
        if (auto *w = Forms::find<frmFalsch>())
            wrongWindow = {name(w->Label3), name(w->Label5), name(w->Label7)};
        if (QWidget *modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Return);
    });
    // "f2" is wrong, since the only row pairs d1 with f1.
    type(quiz->txtFranzösisch, QStringLiteral("f2"));
    QTest::keyClick(quiz->txtFranzösisch, Qt::Key_Return);
    QCOMPARE(wrongWindow, (QStringList{"Richtig wäre gewesen: f1", "Du hast aber geschrieben: f2", "Auf deutsch: d1"}));
    // The score row, each figure with what it counts, as it is now.
    QStringList row;
    for (QLabel *l : {quiz->lblAnzahl, quiz->lblrichtig, quiz->lblfalsch, quiz->lblProzent})
        row << name(l);
    QCOMPARE(row, (QStringList{"Gelernte Vokabeln: 1", "Richtig: 0", "Falsch: 1", "Das sind: 0,0%"}));
}

#include "tst_vocabularyquiz.moc"

