// The Lernkartei without windows: when a card comes back, which cards a round
// asks and in which order, what an almost right answer is told, and the record
// that keeps all of it in the database.
#include "support/databasefixture.h"
#include "support/rights.h"

#include "drill/explanation.h"
#include "platform/apperror.h"
#include "drill/dayplan.h"
#include "drill/lernkartei.h"
#include "drill/pronouns.h"
#include "drill/round.h"
#include "drill/schedule.h"
#include "drill/memoryplan.h"
#include "store/directconnection.h"
#include "store/exchange.h"
#include "store/fileoperations.h"
#include "store/lernkarteistore.h"
#include "store/recordcursor.h"
#include "store/statements.h"
#include "store/answerlog.h"
#include "store/backups.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <unistd.h>

// The drill's tests need the database, never a window.
using Fixture = DatabaseFixture;

namespace {
// The fixed day every test treats as today. The clock, the placements and the store checks count
// days from it, so results do not depend on when the suite runs. Each day below is written
// relative to it.
const QDate Today(2026, 12, 13);

// A clock that stands where the test puts it.
struct TestClock {
    // Tests move the time by assigning to this field, for example adding days or 700 ms. A
    // Lernkartei built from function() sees each later change, because the lambda reads the field
    // on every call.
    QDateTime now = QDateTime(Today, QTime(10, 0));
    drill::Now function()
    {
        // Captures this, not a copy of now, so the clock must outlive every Lernkartei given this
        // function. The tests keep the TestClock in the same scope or an enclosing one.
        return [this] { return now; };
    }
};

// The fixed boxes (1, 2, 4 … 32 days), whose days these tests count.
drill::Settings fixedBoxes()
{
    // Default Settings plan by the memory model, as memoryModelGradesEachJudgement asserts. The
    // fixed-box tests switch the plan here, and only the plan; every other setting stays at its
    // default.
    drill::Settings s;
    s.plan = drill::PlanKind::FixedBoxes;
    return s;
}

// Imports ten vocabulary rows, "mot1"/"Wort1" up to "mot10"/"Wort10", under the given name. Row
// i-1 holds word i, so card index 1 is Wort2 and index 4 is Wort5. The ten-word round test relies
// on this when it checks wrongCards() == {1, 4}.
void makeTenWords(Fixture &fx, const QString &name = QStringLiteral("Zehn"))
{
    // Each row is French then German. That is the column order keyOf({"mot2", "Wort2"}) and the
    // UPDATE on "F-Vok" assume elsewhere.
    QVector<QStringList> rows;
    for (int i = 1; i <= 10; ++i)
        rows.append({QStringLiteral("mot%1").arg(i), QStringLiteral("Wort%1").arg(i)});
    importRows(FileType::Vocabulary, name, true, rows, {}, fx.dbPath());
}

// Answers the current card right or wrong, typing the expected text or a wrong one.
drill::Answer give(drill::Lernkartei &k, bool right)
{
    // Looks the card up through the round's current index, so give always answers whatever the
    // round asks next. The reference is taken before answer(), which may move the round on.
    const drill::Card &c = k.card(k.round().current());
    return k.answer({right ? c.expected.value(0) : QStringLiteral("???")});
}

// The answer log's rows of a file, each by column name.
QVector<QHash<QString, QString>> logRows(Fixture &fx, const QString &file)
{
    QVector<QHash<QString, QString>> out;
    // Before any answer is written the log table does not exist yet. Returning early avoids
    // querying a missing table, and callers get an empty list for "nothing logged".
    if (!fx.tables().contains(QString::fromLatin1(answerlog::Table)))
        return out;
    // Column entries carry their type after the name. An example is "Stabilitaet REAL", as the
    // migration test shows.
    const QStringList columns = fx.columns(QString::fromLatin1(answerlog::Table));
    for (const QStringList &r : fx.rows(QString::fromLatin1(answerlog::Table))) {
        QHash<QString, QString> row;
        // Keys each value by the name before the first blank, so rows can be read as
        // row.value("Erste"). A column missing from r gives an empty string through value(i).
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns[i].section(QLatin1Char(' '), 0, 0), r.value(i));
        // Keeps only the rows whose Datei column names the file. The log holds the answers of
        // every file in one table.
        if (row.value(QStringLiteral("Datei")) == file)
            out.append(row);
    }
    return out;
}

void makeWordsWithAccents(Fixture &fx)
{
    importRows(FileType::Vocabulary, QStringLiteral("Schule"), true,
               {{QStringLiteral("l'école"), QStringLiteral("die Schule")}, {QStringLiteral("mot"), QStringLiteral("Wort")}},
               {}, fx.dbPath());
}

// The infinitive, its German meaning, then the six forms in person order from je to ils.
// Etre.mid(2) is the six forms a conjugation card expects, and the tests pass that as a full right
// answer.
const QStringList Etre = {QStringLiteral("être"), QStringLiteral("sein"),   QStringLiteral("suis"), QStringLiteral("es"),
                          QStringLiteral("est"),  QStringLiteral("sommes"), QStringLiteral("êtes"), QStringLiteral("sont")};

// Counts the card rows of one file in the Lernkartei table. Column 0 is the file name and column 1
// the direction.
int recordRows(Fixture &fx, const QString &file)
{
    // Reads the whole table through the fixture. The file filter is applied in the loop.
    const QList<QStringList> rows = fx.rows(QString::fromLatin1(lernkartei::Table));
    int n = 0;
    // Rows whose direction is DayLogOffset or above are excluded. Those are day-count rows, like
    // the ones the migration test inserts with directions 10 and 11. The bool adds 1 for each card
    // row of the file, 0 otherwise.
    for (const QStringList &r : rows)
        n += r.value(0) == file && r.value(1).toInt() < lernkartei::DayLogOffset;
    return n;
}

// The kill test's worker: answers every card right, one by one, and says so after
// each answer is written; it is killed somewhere in between.
int runWorker(const QString &path)
{
    // The child process uses the real clock and default settings on the database path it got on
    // its command line. Only the parent's fixture knows the path, which is why main passes argv[2]
    // through.
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), {}, [] { return QDateTime::currentDateTime(); },
                        path);
    // The round is set up before "ready" is printed. The parent's first waitForReadyRead therefore
    // returns only once the worker can answer.
    k.startRound();
    // stdout is a pipe to the parent, so each message is flushed at once. Otherwise it could sit
    // in the buffer when SIGKILL arrives and the parent would undercount.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // Loops until the round ends. Every answer is right, so the loop ends after one answer per
    // card unless the parent kills the process first.
    while (!k.round().finished()) {
        // give returns only after the answer has been written. The '+' that follows therefore
        // always stands for an answer already in the file.
        give(k, true);
        // One '+' per written answer. The parent counts these and compares them with the card rows
        // left after the kill.
        std::fputc('+', stdout);
        // Without this flush a written answer could go unreported. The parent's bound "at most one
        // more than reported" covers only the one answer between its write and its '+'.
        std::fflush(stdout);
        ::usleep(20000);
    }
    return 0;
}
} // namespace

// Each pair name_data/name is a data-driven QTest case. QTest runs the test slot once for each
// newRow or addRow of its _data slot.
class tst_Lernkartei : public QObject {
    Q_OBJECT
private slots:
    void testDayBringsCardsBackBeforeIt_data();
    void testDayBringsCardsBackBeforeIt();
    void placement_data();
    void placement();
    void composition_data();
    void composition();
    void roundOrder_data();
    void roundOrder();
    void explanation_data();
    void explanation();
    void tolerances_data();
    void tolerances();
    void conjugationGroupNamesEachWrongPerson();
    void subjectPronounIsOptional_data();
    void subjectPronounIsOptional();
    void groupWithPronounsSaysSoOnce();
    void agreementMarkStandsForItsForms_data();
    void agreementMarkStandsForItsForms();
    void roundOverTenWordsWithTwoMistakes();
    void choicesNeverRepeatAndHoldTheAnswer();
    void newCardChosenRightIsWrittenOnceMore();
    void listeningTakesTheFrenchSide();
    void recordSurvivesRestartAndGoesWithItsFile();
    void changedPairStartsAfresh();
    void minutesEstimate_data();
    void minutesEstimate();
    void correctedPairKeepsItsCard_data();
    void correctedPairKeepsItsCard();
    void importedGradesLeaveTheDaysNewCards();
    void killedAfterAnAnswerLosesAtMostThatAnswer();
    void unwritableFileKeepsTheQuestion();
    void standingCountsBoxesAndDueCards();
    void mistakeKeys_data();
    void mistakeKeys();
    void finalAnswerIsLogged_data();
    void finalAnswerIsLogged();
    void twoProgramsOnOneFileLoseNoAnswer();
    void deletedFileTakesNoAnswer();
    void countsStayInBounds_data();
    void countsStayInBounds();
    void overriddenAnswerIsPlannedAsRight();
    void oldDayCountsAreCarriedOver();
    void oldAnswerLogIndexesAreCarriedOver();
    void memoryModelGradesEachJudgement_data();
    void memoryModelGradesEachJudgement();
};

void tst_Lernkartei::placement_data()
{
    // Box 0 is a card never asked. The rows place one answer and check the new box and due day.
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("newBox");
    QTest::addColumn<QDate>("due");
    // Due days on a right answer double with the box. From box 2 the card rests 4 days, from box 3
    // 8 days, up to 32 days at the top box.
    const QDate d = Today;
    // A new card answered right goes straight to box 2, two days out, not to box 1.
    QTest::newRow("new right skips box 1") << 0 << true << d << 2 << d.addDays(2);
    QTest::newRow("new wrong") << 0 << false << d << 1 << d.addDays(1);
    QTest::newRow("1 right") << 1 << true << d << 2 << d.addDays(2);
    QTest::newRow("2 right") << 2 << true << d << 3 << d.addDays(4);
    QTest::newRow("3 right") << 3 << true << d << 4 << d.addDays(8);
    QTest::newRow("4 right") << 4 << true << d << 5 << d.addDays(16);
    QTest::newRow("5 right") << 5 << true << d << 6 << d.addDays(32);
    // Box 6 is the top box. A right answer keeps the card there with the longest rest of 32 days.
    QTest::newRow("6 right stays") << 6 << true << d << 6 << d.addDays(32);
    // Any wrong answer, from any box, sends the card back to box 1, due the next day. The "3
    // wrong" row shows this again from the middle.
    QTest::newRow("6 wrong falls") << 6 << false << d << 1 << d.addDays(1);
    QTest::newRow("3 wrong falls") << 3 << false << d << 1 << d.addDays(1);
    // Box 5 answered right on the last day of the year rests 32 days. The due day therefore falls
    // in the next year's February, counted in calendar days.
    QTest::newRow("over the year's end") << 5 << true << QDate(2026, 12, 31) << 6 << QDate(2027, 2, 1);
    // In a leap year the day after the 28th of February is the 29th, not the 1st of March.
    QTest::newRow("leap day") << 1 << false << QDate(2028, 2, 28) << 1 << QDate(2028, 2, 29);
    // These two rows fall on days when daylight-saving time changes. They check that rests are
    // counted in whole dates, so a shorter or longer day moves no due date. The clocks-go-back row
    // is a box-2 card right, giving 4 days.
    QTest::newRow("clocks go forward") << 1 << false << QDate(2026, 3, 28) << 1 << QDate(2026, 3, 29);
    QTest::newRow("clocks go back") << 2 << true << QDate(2026, 10, 24) << 3 << QDate(2026, 10, 28);
}

void tst_Lernkartei::placement()
{
    QFETCH(int, box);
    QFETCH(bool, right);
    QFETCH(QDate, today);
    // place is a pure function of the old box, the verdict and the day. No store or clock is
    // involved.
    const drill::Placement p = drill::place(box, right, today);
    QTEST(p.box, "newBox");
    QTEST(p.due, "due");
}

void tst_Lernkartei::composition_data()
{
    QTest::addColumn<QVector<drill::CardDates>>("cards");
    QTest::addColumn<int>("newPerDay");
    QTest::addColumn<QVector<int>>("round");
    const QDate d = Today;
    // A default CardDates is a card never asked. Judging by the row names, the third field of the
    // others is the day the card was first asked.
    const drill::CardDates fresh{};
    // Indices 2 and 5 are due three days ago and come first, in file order. Index 1 is due today
    // and follows. The new cards 0 and 3 then come in file order. Index 4 is due tomorrow and is
    // left out.
    QTest::newRow("oldest due first, then new in file order")
        << QVector<drill::CardDates>{fresh, {2, d, {}}, {1, d.addDays(-3), {}}, fresh, {3, d.addDays(1), {}}, {1, d.addDays(-3), {}}}
        << 10 << QVector<int>{2, 5, 1, 0, 3};
    // The limit is 2. The due card 3 comes first, then new cards 0 and 1; card 2 waits for another
    // day.
    QTest::newRow("new ones up to the daily limit")
        << QVector<drill::CardDates>{fresh, fresh, fresh, {1, d, {}}} << 2 << QVector<int>{3, 0, 1};
    // Cards 0 and 1 were first asked today, so 2 of the limit of 3 are used. Only one more new
    // card, card 2, joins. Cards 0 and 1 are not due until later.
    QTest::newRow("new ones taken in today count against the limit")
        << QVector<drill::CardDates>{{2, d.addDays(2), d}, {1, d.addDays(1), d}, fresh, fresh} << 3 << QVector<int>{2};
    // Card 0 was first asked yesterday, so it uses none of today's limit of 1. Card 1 joins, and
    // card 0 is due only tomorrow.
    QTest::newRow("yesterday's new ones do not count")
        << QVector<drill::CardDates>{{2, d.addDays(1), d.addDays(-1)}, fresh} << 1 << QVector<int>{1};
    QTest::newRow("no new ones at a limit of 0") << QVector<drill::CardDates>{fresh, {1, d, {}}} << 0 << QVector<int>{1};
    // An empty round is a valid result, not an error.
    QTest::newRow("nothing due, nothing new") << QVector<drill::CardDates>{{4, d.addDays(1), {}}} << 10 << QVector<int>{};
}

void tst_Lernkartei::composition()
{
    QFETCH(QVector<drill::CardDates>, cards);
    QFETCH(int, newPerDay);
    QTEST(drill::composeRound(cards, Today, newPerDay), "round");
}

void tst_Lernkartei::roundOrder_data()
{
    // Which answers are wrong: the n-th answer overall (from 1) is wrong when listed.
    QTest::addColumn<int>("cards");
    // Each wrong answer adds exactly one question. Every row's "questions" equals cards plus the
    // number of wrong answers, for example 10 + 2 = 12.
    QTest::addColumn<QVector<int>>("wrongAnswers");
    QTest::addColumn<int>("questions");
    QTest::newRow("all right") << 5 << QVector<int>{} << 5;
    QTest::newRow("two mistakes in ten") << 10 << QVector<int>{2, 5} << 12;
    // Card 0 is wrong at question 1 and back at 4, wrong again. After question 5 it is the only
    // card left, so it is asked at 6 and 7 in a row. That is allowed because no other card waits.
    QTest::newRow("one card wrong three times") << 4 << QVector<int>{1, 4, 6} << 7;
    QTest::newRow("the last card wrong") << 3 << QVector<int>{3} << 4;
    QTest::newRow("two cards, both wrong") << 2 << QVector<int>{1, 2} << 4;
    // A single card wrong twice is asked three times in a row. It is always the only one waiting.
    QTest::newRow("one card, wrong twice") << 1 << QVector<int>{1, 2} << 3;
    QTest::newRow("every answer of five wrong once") << 5 << QVector<int>{1, 2, 3, 4, 5} << 10;
}

void tst_Lernkartei::roundOrder()
{
    QFETCH(int, cards);
    QFETCH(QVector<int>, wrongAnswers);
    // Card ids 0 … cards-1. Round takes them in this order.
    QVector<int> ids;
    for (int i = 0; i < cards; ++i)
        ids.append(i);
    // Round is tested alone here, without a store. The verdicts come straight from the test.
    drill::Round round(ids);
    QVector<int> asked;
    // Holds only cards that still wait after a wrong answer. A right answer removes the entry
    // again.
    QHash<int, int> wrongAt; // card → the question it was last wrong at
    QSet<int> rightOnce;
    while (!round.finished()) {
        // Guards against a round that never finishes, so a broken round fails instead of hanging
        // the suite.
        QVERIFY2(asked.size() < 100, "the round does not end");
        const int card = round.current();
        const int number = int(asked.size()) + 1;
        // questionNumber counts every question asked so far plus one, repeats included.
        QCOMPARE(round.questionNumber(), number);
        // Never the same card twice in a row while another one still waits.
        if (!asked.isEmpty() && asked.last() == card)
            QCOMPARE(round.plannedQuestions(), number);
        // A wrong card is back within the next three questions.
        for (auto it = wrongAt.cbegin(); it != wrongAt.cend(); ++it)
            QVERIFY2(number - it.value() <= drill::Round::ComeBackWithin || it.key() == card,
                     qPrintable(QStringLiteral("card %1 waits since %2").arg(it.key()).arg(it.value())));
        // The n-th answer overall is wrong exactly when n is listed, independent of which card was
        // asked.
        const bool right = !wrongAnswers.contains(number);
        asked.append(card);
        // answer() returns true exactly for a card's first question in this round. The slice
        // leaves out the entry just appended. This is the flag the Lernkartei uses to plan only a
        // card's first answer.
        QCOMPARE(round.answer(right), !asked.mid(0, asked.size() - 1).contains(card));
        if (right) {
            wrongAt.remove(card);
            rightOnce.insert(card);
        } else {
            // Only the latest wrong question counts for the three-question limit. An earlier entry
            // is overwritten.
            wrongAt[card] = number;
        }
    }
    // The round ends only after every card was once answered right, which the next line checks.
    QTEST(int(asked.size()), "questions");
    QCOMPARE(int(rightOnce.size()), cards);
    // The round counts answers, not cards. A card wrong three times adds three.
    QCOMPARE(round.wrongAnswers(), int(wrongAnswers.size()));
    QCOMPARE(round.rightAnswers(), int(asked.size() - wrongAnswers.size()));
}

void tst_Lernkartei::explanation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("line");
    // An empty expected line means no near-miss explanation: right, or too far off to name one
    // fault.
    QTest::newRow("right") << "la maison" << "la maison" << "";
    // Letter case is reported on its own, without naming letters.
    QTest::newRow("case only") << "Maison" << "maison" << "Groß-/Kleinschreibung";
    QTest::newRow("accent missing") << "ecole" << "école" << "Akzent: é statt e";
    QTest::newRow("accent wrong") << "élève" << "élêve" << "Akzent: ê statt è";
    // All accent faults of one word are listed in one line, separated by commas.
    QTest::newRow("two accents") << "eleve" << "élève" << "Akzent: é statt e, è statt e";
    QTest::newRow("cedilla") << "francais" << "français" << "Akzent: ç statt c";
    // The typed text spells the accent as a separate combining character, as the row's name says.
    // It gets its own message rather than the plain accent one.
    QTest::newRow("decomposed accent typed") << QString::fromUtf8("e\xcc\x81" "cole") << "école"
                                        << "Akzent als eigenes Zeichen getippt: é statt e + ´";
    // ␣ marks where the extra blank stands in the typed text.
    QTest::newRow("blank at the end") << "maison " << "maison" << "Leerzeichen zu viel: „maison␣“";
    // Of two blanks only the second is marked as extra.
    QTest::newRow("doubled blank: only the extra one marked") << "la  mère" << "la mère"
                                                              << "Leerzeichen zu viel: „la ␣mère“";
    QTest::newRow("blank at the end of two words") << "au revoir " << "au revoir" << "Leerzeichen zu viel: „au revoir␣“";
    // When a blank is missing, the line shows the expected text with ␣ at the missing place.
    QTest::newRow("blank missing among two") << "la mère  de" << "la  mère  de"
                                             << "Leerzeichen fehlt: richtig ist „la ␣mère  de“";
    QTest::newRow("blank missing at the end") << "maison" << "maison " << "Leerzeichen fehlt: richtig ist „maison␣“";
    // Typographic and plain apostrophes count as the same letter both ways, so neither row
    // produces a line.
    QTest::newRow("typographic apostrophe is the same letter") << "l’école" << "l'école" << "";
    QTest::newRow("plain apostrophe is the same letter") << "aujourd'hui" << "aujourd’hui" << "";
    // The apostrophe difference is ignored while the missing letter is still found. The typed text
    // is shown with the missing letter in brackets.
    QTest::newRow("letter missing beside a typographic apostrophe") << "l'escaler" << "l’escalier"
                                                                    << "Ein Buchstabe fehlt: l'escal[i]er";
    // A missing, wrong or extra article is named before any letter check. Elided l' counts as an
    // article, and German articles are known as well as French ones.
    QTest::newRow("article missing") << "maison" << "la maison" << "Artikel fehlt: la";
    QTest::newRow("elided article missing") << "école" << "l'école" << "Artikel fehlt: l'";
    QTest::newRow("wrong article") << "le maison" << "la maison" << "Falscher Artikel: la statt le";
    // "les" against "le" is a wrong article, not a missing letter.
    QTest::newRow("les is not le") << "le enfants" << "les enfants" << "Falscher Artikel: les statt le";
    QTest::newRow("article too many") << "un chat" << "chat" << "Artikel zu viel: un";
    QTest::newRow("German article") << "der Haus" << "das Haus" << "Falscher Artikel: das statt der";
    QTest::newRow("German eine") << "Katze" << "eine Katze" << "Artikel fehlt: eine";
    // Brackets mark the letter in question. When a letter is wrong, both the typed and the
    // expected word are shown.
    QTest::newRow("letter missing") << "maion" << "maison" << "Ein Buchstabe fehlt: mai[s]on";
    QTest::newRow("letter missing at the end") << "chie" << "chien" << "Ein Buchstabe fehlt: chie[n]";
    QTest::newRow("letter extra") << "maisson" << "maison" << "Ein Buchstabe zu viel: mais[s]on";
    QTest::newRow("letter wrong") << "maizon" << "maison" << "Falscher Buchstabe: mai[z]on statt mai[s]on";
    // Two neighbouring letters swapped are one fault, shown in both words.
    QTest::newRow("letters swapped") << "miason" << "maison" << "Buchstaben vertauscht: m[ia]son statt m[ai]son";
    // A text differing only in case is reported as case, even though every letter differs by code.
    QTest::newRow("case before letters") << "MAISON" << "maison" << "Groß-/Kleinschreibung";
    // Two letter faults in one word get no explanation. Only single near misses are explained.
    QTest::newRow("two letters wrong") << "mazzon" << "maison" << "";
    QTest::newRow("another word") << "chien" << "chat" << "";
    QTest::newRow("empty answer") << "" << "chat" << "";
    // Against a one-letter word the empty answer is just one missing letter, so it is explained.
    // Against "chat" it is four letters away and gets no line.
    QTest::newRow("empty answer for one letter") << "" << "y" << "Ein Buchstabe fehlt: [y]";
}

void tst_Lernkartei::explanation()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // explain is a pure function of the typed and expected text.
    QTEST(drill::explain(typed, expected), "line");
}

void tst_Lernkartei::tolerances_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("letterCase");
    QTest::addColumn<bool>("accents");
    QTest::addColumn<bool>("blanks");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("line");
    // The three tolerance flags are letter case, missing accents and blanks, in that order.
    // "right" is the verdict and "exact" means no tolerance was needed.
    QTest::newRow("exact, nothing allowed") << "Maison" << "Maison" << false << false << false << true << true << "";
    QTest::newRow("case, not allowed") << "maison" << "Maison" << false << false << false << false << false
                                       << "Groß-/Kleinschreibung";
    // A tolerated fault still gives its line, so the pupil learns it. The answer counts as right,
    // but not exact.
    QTest::newRow("case, allowed") << "maison" << "Maison" << true << false << false << true << false
                                   << "Groß-/Kleinschreibung";
    QTest::newRow("missing accent, not allowed") << "ecole" << "école" << false << false << false << false << false
                                                 << "Akzent: é statt e";
    QTest::newRow("missing accent, allowed") << "ecole" << "école" << false << true << false << true << false
                                             << "Akzent: é statt e";
    // The accent tolerance forgives only a missing accent. A different accent, è for é, stays
    // wrong.
    QTest::newRow("wrong accent stays wrong") << "ècole" << "école" << false << true << false << false << false
                                              << "Akzent: é statt è";
    // The blank tolerance covers blanks at the ends of the answer.
    QTest::newRow("trailing blank, allowed") << "école " << "école" << false << false << true << true << false
                                             << "Leerzeichen zu viel: „école␣“";
    // A doubled blank inside the text is not at an end, so the blank tolerance does not forgive
    // it.
    QTest::newRow("doubled blank inside, not allowed by the ends")
        << "la  mère" << "la mère" << false << false << true << false << false << "Leerzeichen zu viel: „la ␣mère“";
    // Three kinds of fault at once are all forgiven, but no single explanation is given.
    QTest::newRow("all three together") << " Ecole" << "école" << true << true << true << true << false << "";
    // No tolerance turns another word into a right answer.
    QTest::newRow("a wrong word stays wrong with all") << "chien" << "chat" << true << true << true << false << false
                                                       << "";
}

void tst_Lernkartei::tolerances()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, letterCase);
    QFETCH(bool, accents);
    QFETCH(bool, blanks);
    // The braces fill the tolerances in the order letter case, accents, blanks, matching the
    // column order.
    const drill::Judgement j = drill::judge(typed, expected, {letterCase, accents, blanks});
    QTEST(j.right, "right");
    QTEST(j.exact, "exact");
    QTEST(j.line, "line");
    // The tolerances never reach the drills' own judgement.
    QCOMPARE(drill::exactlyRight(typed, expected), j.exact);
}

void tst_Lernkartei::conjugationGroupNamesEachWrongPerson()
{
    Fixture fx;
    // A conjugation row is the infinitive, the German meaning and the six forms, as in Etre.
    importRows(FileType::Conjugation, QStringLiteral("Verben"), true,
               {{QStringLiteral("être"), QStringLiteral("sein"), QStringLiteral("suis"), QStringLiteral("es"),
                 QStringLiteral("est"), QStringLiteral("sommes"), QStringLiteral("êtes"), QStringLiteral("sont")}},
               {}, fx.dbPath());
    TestClock clock;
    // The default Settings are used, with the clock fixed at Today.
    drill::Lernkartei k(Direction::Conjugation, QStringLiteral("Verben"), {}, clock.function(), fx.dbPath());
    k.startRound();
    // A conjugation question shows the infinitive with its meaning in parentheses.
    QCOMPARE(k.card(k.round().current()).question, QStringLiteral("être (sein)"));
    // Persons 1–3 are right. "somes" misses a letter, "etes" misses an accent, and "étaient" is
    // unrelated.
    const drill::Answer a = k.answer({QStringLiteral("suis"), QStringLiteral("es"), QStringLiteral("est"),
                                      QStringLiteral("somes"), QStringLiteral("etes"), QStringLiteral("étaient")});
    QVERIFY(!a.right);
    // fieldRight gives the verdict of each of the six persons in order.
    QCOMPARE(a.fieldRight, (QVector<bool>{true, true, true, false, false, false}));
    // Each wrong person gets one line prefixed with its pronoun label. A person with no near miss
    // to name is simply "falsch".
    QCOMPARE(a.lines, (QStringList{QStringLiteral("nous: Ein Buchstabe fehlt: som[m]es"),
                                   QStringLiteral("vous: Akzent: ê statt e"), QStringLiteral("ils/elles: falsch")}));
    // The group is asked again at once, as the only card in the round.
    const drill::Answer b = k.answer({QStringLiteral("suis"), QStringLiteral("es"), QStringLiteral("est"),
                                      QStringLiteral("sommes"), QStringLiteral("êtes"), QStringLiteral("sont")});
    // This right answer ends the round without moving the card. It is not the card's first answer
    // of the day.
    QVERIFY(b.right && b.exact && !b.moved);
    QVERIFY(k.round().finished());
}

void tst_Lernkartei::subjectPronounIsOptional_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("person");
    QTest::addColumn<bool>("reflexive");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("leftOpen");
    QTest::addColumn<QString>("line");
    // Person is the index 0–5 from je to ils. "leftOpen" means a pronoun was added or dropped and
    // accepted, which lets the Lernkartei explain the pronoun once.
    QTest::newRow("form for form with pronoun") << "suis" << "je suis" << 0 << false << true << true << "";
    QTest::newRow("form with pronoun for form") << "je suis" << "suis" << 0 << false << true << true << "";
    // Typed exactly as stored, nothing is left open.
    QTest::newRow("exact, nothing to say") << "suis" << "suis" << 0 << false << true << false << "";
    QTest::newRow("j' before a vowel") << "j'ai" << "ai" << 0 << false << true << true << "";
    QTest::newRow("j’ typographic") << "j’ai" << "ai" << 0 << false << true << true << "";
    QTest::newRow("form for j'") << "ai" << "j'ai" << 0 << false << true << true << "";
    // Before a vowel, "je" must elide to "j'". This fault is named, while other wrong pronouns get
    // no line.
    QTest::newRow("je before a vowel is wrong") << "je ai" << "ai" << 0 << false << false << false
                                                << "Vor einem Vokal: j' statt je";
    // "j'" before a consonant is wrong without a line, just like an unfitting pronoun.
    QTest::newRow("j' before a consonant is wrong") << "j'suis" << "suis" << 0 << false << false << false << "";
    // When both sides carry a pronoun, they must agree, here "je" against "j'".
    QTest::newRow("je and j' differ where both have one") << "je habite" << "j'habite" << 0 << false << false << false
                                                          << "";
    // Person 2 accepts il, elle and on. It does not matter which one the stored form carries.
    QTest::newRow("elle for il, the label shows both") << "elle est" << "il est" << 2 << false << true << true << "";
    QTest::newRow("on added") << "on parle" << "parle" << 2 << false << true << true << "";
    // A stored "il/elle" label counts as the pronoun part, so the bare form is right against it.
    QTest::newRow("il/elle as the conjugation help writes it") << "parle" << "il/elle parle" << 2 << false << true
                                                                << true << "";
    QTest::newRow("elles for ils") << "elles ont" << "ils ont" << 5 << false << true << true << "";
    QTest::newRow("another person's pronoun stays wrong") << "tu es" << "es" << 0 << false << false << false << "";
    // The pronoun is accepted while the form itself is still judged, with the usual letter
    // explanation.
    QTest::newRow("the form still counts") << "je suit" << "suis" << 0 << false << false << false
                                           << "Falscher Buchstabe: sui[t] statt sui[s]";
    // For a reflexive verb the first "nous" of the stored form is the verb's own pronoun. It may
    // not be dropped. Adding the subject "nous" in front is what is optional.
    QTest::newRow("reflexive nous alone is the verb's own") << "lavons" << "nous lavons" << 3 << true << false
                                                            << false << "";
    QTest::newRow("reflexive with its subject") << "nous nous lavons" << "nous lavons" << 3 << true << true << true
                                                << "";
    // The pronoun is judged like the rest of the text, so a capital J is a case fault unless case
    // is tolerated.
    QTest::newRow("a capital pronoun is a case fault") << "Je suis" << "suis" << 0 << false << false << false
                                                       << "Groß-/Kleinschreibung";
}

// In the Lernkartei a form is right with or without the pronoun its row's label shows.
void tst_Lernkartei::subjectPronounIsOptional()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, person);
    QFETCH(bool, reflexive);
    // The arguments are typed text, expected text, person index, tolerances (none here) and
    // whether the verb is reflexive.
    const drill::FormJudgement f = drill::judgeForm(typed, expected, person, {}, reflexive);
    QTEST(f.judgement.right, "right");
    QTEST(f.pronounLeftOpen, "leftOpen");
    // An accepted pronoun difference never costs exactness. Only tolerances do.
    if (f.judgement.right)
        QVERIFY(f.judgement.exact);
    // The line is compared for both verdicts. An empty line is expected where nothing is
    // explained.
    QTEST(f.judgement.line, "line");
    // The drills' own judgement stays exact.
    QCOMPARE(drill::exactlyRight(typed, expected), typed == expected);
    // Where the pupil may mix up letter case, a capital pronoun is right with Nachsicht.
    if (typed == QLatin1String("Je suis")) {
        // Only the letter-case tolerance is set. The capital pronoun is then right, but not exact.
        const drill::FormJudgement lenient = drill::judgeForm(typed, expected, person, {true, false, false}, reflexive);
        QVERIFY(lenient.judgement.right && !lenient.judgement.exact);
    }
}

// A group stored without pronouns and answered with them is right, and the pupil
// hears once why; the record counts it as right.
void tst_Lernkartei::groupWithPronounsSaysSoOnce()
{
    Fixture fx;
    importRows(FileType::Conjugation, QStringLiteral("Verben"), true,
               {{QStringLiteral("avoir"), QStringLiteral("haben"), QStringLiteral("ai"), QStringLiteral("as"),
                 QStringLiteral("a"), QStringLiteral("avons"), QStringLiteral("avez"), QStringLiteral("ont")}},
               {}, fx.dbPath());
    TestClock clock;
    drill::Lernkartei k(Direction::Conjugation, QStringLiteral("Verben"), {}, clock.function(), fx.dbPath());
    k.startRound();
    // Every form carries its pronoun, including elided "j'" and "elles" for the ils/elles person,
    // while the stored forms have none.
    const drill::Answer a = k.answer({QStringLiteral("j'ai"), QStringLiteral("tu as"), QStringLiteral("il a"),
                                      QStringLiteral("nous avons"), QStringLiteral("vous avez"),
                                      QStringLiteral("elles ont")});
    // "moved" is set because this is the card's first answer of the day, and it is right.
    QVERIFY(a.right && a.exact && a.moved);
    // The six pronoun differences produce one line for the group, not one per person.
    QCOMPARE(a.lines, QStringList{drill::pronounLine()});
    lernkartei::Store store(fx.dbPath());
    // A fresh Store reads what the Lernkartei wrote. The check therefore sees the database, not
    // the Lernkartei's own copy.
    const auto cards = store.cards(QStringLiteral("Verben"), Direction::Conjugation);
    QCOMPARE(cards.size(), 1);
    // The single card now holds exactly one right answer.
    QCOMPARE(cards.cbegin()->right, 1);
}

void tst_Lernkartei::agreementMarkStandsForItsForms_data()
{
    QTest::addColumn<int>("person");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    // The group as school books write it: aller in the passé composé.
    QTest::newRow("je masculine") << 0 << "suis allé" << true;
    // "(e)" stands for the feminine ending. Both endings are right for je, as is the mark itself
    // typed out.
    QTest::newRow("je feminine") << 0 << "suis allée" << true;
    QTest::newRow("je, the mark itself") << 0 << "suis allé(e)" << true;
    QTest::newRow("je with pronoun, feminine") << 0 << "je suis allée" << true;
    // je is singular, so a plural ending does not fit.
    QTest::newRow("je plural does not fit") << 0 << "suis allés" << false;
    // The mark opens only the ending. The stored accent must still be typed.
    QTest::newRow("je without accent stays wrong") << 0 << "suis allee" << false;
    QTest::newRow("tu feminine") << 1 << "es allée" << true;
    QTest::newRow("elle feminine") << 2 << "elle est allée" << true;
    // elle demands the feminine ending and il the masculine one, so the other ending is wrong for
    // each.
    QTest::newRow("elle masculine is wrong") << 2 << "elle est allé" << false;
    QTest::newRow("il feminine is wrong") << 2 << "il est allée" << false;
    QTest::newRow("il masculine") << 2 << "il est allé" << true;
    // Without a pronoun nothing decides the gender, and either ending is right.
    QTest::newRow("on, no pronoun: either") << 2 << "est allée" << true;
    QTest::newRow("nous masculine") << 3 << "sommes allés" << true;
    QTest::newRow("nous feminine") << 3 << "sommes allées" << true;
    QTest::newRow("nous, the mark itself") << 3 << "sommes allé(e)s" << true;
    // nous is plural, so "(e)s" needs the s.
    QTest::newRow("nous singular does not fit") << 3 << "sommes allé" << false;
    // "(e)(s)" makes both feminine and plural optional, for one person or several.
    QTest::newRow("vous one man") << 4 << "êtes allé" << true;
    QTest::newRow("vous several women") << 4 << "vous êtes allées" << true;
    // ils demands the masculine plural and elles the feminine plural.
    QTest::newRow("ils feminine is wrong") << 5 << "ils sont allées" << false;
    QTest::newRow("elles feminine") << 5 << "elles sont allées" << true;
    QTest::newRow("elles masculine is wrong") << 5 << "elles sont allés" << false;
    QTest::newRow("ils/elles, no pronoun") << 5 << "sont allés" << true;
}

// A form with an agreement mark is right for each form it stands for where it fits
// the person, and for the mark itself; the drills outside the Lernkartei stay exact.
void tst_Lernkartei::agreementMarkStandsForItsForms()
{
    QFETCH(int, person);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    // The stored forms with their marks, in person order. They are also the answer for every
    // person the row does not change.
    const QStringList expected = {QStringLiteral("suis allé(e)"),    QStringLiteral("es allé(e)"),
                                  QStringLiteral("est allé(e)"),     QStringLiteral("sommes allé(e)s"),
                                  QStringLiteral("êtes allé(e)(s)"), QStringLiteral("sont allé(e)s")};
    Fixture fx;
    importRows(FileType::Conjugation, QStringLiteral("Verben"), true,
               {QStringList{QStringLiteral("aller"), QStringLiteral("gehen")} + expected}, {}, fx.dbPath());
    TestClock clock;
    drill::Lernkartei k(Direction::Conjugation, QStringLiteral("Verben"), {}, clock.function(), fx.dbPath());
    k.startRound();
    // The other five persons are answered with their stored text, which counts as right. The
    // group's verdict therefore follows the one changed person alone.
    QStringList answer = expected;
    answer[person] = typed;
    const drill::Answer a = k.answer(answer);
    // value(person) reads the verdict of the changed person.
    QCOMPARE(a.fieldRight.value(person), right);
    QCOMPARE(a.right, right);
    if (right)
        QVERIFY(a.exact);
    // exactlyRight, used outside the Lernkartei, accepts only the literal stored text, mark
    // included.
    QCOMPARE(drill::exactlyRight(typed, expected[person]), typed == expected[person]);
}

// Over many draws for every card of a list with the same answer twice and answers
// that differ only in letter case: four answers, the card's own among them once,
// never the same text twice; a list of two words offers two.
void tst_Lernkartei::choicesNeverRepeatAndHoldTheAnswer()
{
    Fixture fx;
    QVector<QStringList> rows;
    // The list holds "das Haus" twice and "Essen"/"essen", which differ only in case. It also has
    // "Zeichnung" twice, once with a leading blank. These are the cases the choices must not show
    // twice.
    for (const char *pair : {"la maison|das Haus", "le chat|die Katze", "la chaise|der Stuhl", "le chien|der Hund",
                             "la fenêtre|das Fenster", "le livre|das Buch", "le lit|das Bett", "la mer|das Meer",
                             "le manger|das Essen", "manger|essen", "le bâtiment|das Haus", "la porte|die Tür",
                             "le dessin| die Zeichnung", "le plan|die Zeichnung"})
        rows.append(QString::fromUtf8(pair).split(QLatin1Char('|')));
    // The 14-word file gives enough other answers to fill the choices.
    importRows(FileType::Vocabulary, QStringLiteral("Haus"), true, rows, {}, fx.dbPath());
    // A second file with only two words, to check what is offered when fewer answers exist than
    // choices.
    importRows(FileType::Vocabulary, QStringLiteral("Zwei"), true,
               {{QStringLiteral("oui"), QStringLiteral("ja")}, {QStringLiteral("non"), QStringLiteral("nein")}}, {},
               fx.dbPath());
    // A fixed seed makes every run draw the same choices, so a failure repeats.
    QRandomGenerator random(20261213);
    // Both directions are checked, because the choices come from the side the pupil answers in.
    for (const Direction d : {Direction::FrenchToGerman, Direction::GermanToFrench}) {
        // A const Lernkartei is enough here. choicesFor only reads.
        const drill::Lernkartei k(d, QStringLiteral("Haus"), {}, [] { return QDateTime(Today, QTime(10, 0)); },
                                  fx.dbPath());
        QSet<QString> offeredAtAll;
        for (int card = 0; card < k.cardCount(); ++card) {
            const QString right = k.card(card).expected.value(0);
            for (int draw = 0; draw < 200; ++draw) {
                // 200 draws per card cover many random combinations.
                const QStringList choices = k.choicesFor(card, random);
                // Choices is the number of options the window shows.
                QCOMPARE(choices.size(), drill::Lernkartei::Choices);
                // The right answer appears once, compared as raw text.
                QCOMPARE(choices.count(right), 1);
                QSet<QString> shown;
                for (const QString &c : choices) {
                    // No option may be empty or only blanks.
                    QVERIFY2(!c.trimmed().isEmpty(), qPrintable(choices.join(u'|')));
                    // Options are compared trimmed and case-folded. "das Haus" twice,
                    // "Essen"/"essen" and " die Zeichnung"/"die Zeichnung" would each collapse
                    // here.
                    shown.insert(c.trimmed().toCaseFolded());
                    offeredAtAll.insert(c);
                }
                // If two options collapsed, the set would be smaller than the list. The message
                // shows the offending draw.
                QVERIFY2(shown.size() == choices.size(), qPrintable(choices.join(u'|')));
            }
        }
        // Chance varies the others: more than the cards' own answers are offered.
        QVERIFY(offeredAtAll.size() >= k.cardCount() - 2);
    }
    // The two-word file can offer only its two French answers.
    const drill::Lernkartei two(Direction::GermanToFrench, QStringLiteral("Zwei"), {},
                                [] { return QDateTime(Today, QTime(10, 0)); }, fx.dbPath());
    for (int draw = 0; draw < 20; ++draw) {
        const QStringList choices = two.choicesFor(0, random);
        // With two distinct answers the choices hold exactly both, with no empty filler.
        QCOMPARE(QSet<QString>(choices.cbegin(), choices.cend()), (QSet<QString>{"oui", "non"}));
    }
}

// "Auswählen": a new card chosen right is seen, not known. It comes back in writing
// within the round, and only that answer plans it; both answers are kept with
// their way of practising. A card already in a box is planned by its choice.
void tst_Lernkartei::newCardChosenRightIsWrittenOnceMore()
{
    // Ten new words under fixed boxes, in the choosing mode.
    Fixture fx;
    makeTenWords(fx);
    TestClock clock;
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), fixedBoxes(), clock.function(), fx.dbPath());
    k.setMode(drill::Mode::Choosing);
    // The round is set up after setMode. The mode is fixed before the first question.
    k.startRound();
    // All ten cards are new and within the default daily limit.
    QCOMPARE(k.round().size(), 10);
    const int first = k.round().current();
    QCOMPARE(k.questionMode(), drill::Mode::Choosing);
    // A right choice of a new card only shows it as seen. "moved" is false and the card stays in
    // the new box.
    drill::Answer a = k.answer({k.card(first).expected.value(0)});
    QVERIFY(a.right && a.seenOnly && !a.moved);
    QCOMPARE(k.card(first).record.box, lernkartei::NewBox);
    // A wrong choice of a new card is its first answer of the day: it plans it.
    const int second = k.round().current();
    // The second card is answered with the first card's word, which is a wrong choice.
    a = k.answer({k.card(first).expected.value(0)});
    // A wrong first choice is final. No second try is given, and the card is placed in the first
    // box.
    QVERIFY(!a.right && !a.seenOnly && a.moved && !a.secondTry);
    QCOMPARE(k.card(second).record.box, lernkartei::FirstBox);
    // The seen card is back within the round's next questions, to be written.
    int asked = 0;
    while (k.round().current() != first) {
        QVERIFY(++asked <= drill::Round::ComeBackWithin);
        // The other cards are still asked by choosing. Only the seen card switches to writing.
        QCOMPARE(k.questionMode(), drill::Mode::Choosing);
        // The second card is answered wrong again whenever it comes back, and every other card
        // right.
        give(k, k.round().current() != second);
    }
    // The seen card comes back as a writing question.
    QCOMPARE(k.questionMode(), drill::Mode::Writing);
    // This written answer is the one that plans the card. A right answer from new lands one box
    // past the first box, as in placement.
    a = k.answer({k.card(first).expected.value(0)});
    QVERIFY(a.right && a.moved && !a.seenOnly);
    QCOMPARE(k.card(first).record.box, lernkartei::FirstBox + 1);
    // The log holds both answers of the first card, each with its own way of practising.
    const auto rows = logRows(fx, QStringLiteral("Zehn"));
    QVector<QHash<QString, QString>> ofFirst;
    for (const auto &row : rows)
        if (row.value("Schluessel") == k.card(first).record.key)
            ofFirst.append(row);
    QCOMPARE(ofFirst.size(), 2);
    QCOMPARE(ofFirst[0].value("Uebungsart"), QStringLiteral("auswaehlen"));
    // The choosing answer is logged with Erste 0, the written one with Erste 1. Only the writing
    // answer counts as the card's first of the day.
    QCOMPARE(ofFirst[0].value("Erste"), QStringLiteral("0"));
    QCOMPARE(ofFirst[0].value("Ergebnis").toInt(), int(answerlog::Outcome::Right));
    QCOMPARE(ofFirst[1].value("Uebungsart"), QStringLiteral("schreiben"));
    QCOMPARE(ofFirst[1].value("Erste"), QStringLiteral("1"));
    // When it is due again it stands in a box: a right choice plans it at once.
    const int box = k.card(first).record.box;
    // Moves the clock to the card's due day. A new Lernkartei reads the stored box from the
    // database.
    clock.now = QDateTime(k.card(first).record.due, QTime(10, 0));
    drill::Lernkartei later(Direction::GermanToFrench, QStringLiteral("Zehn"), fixedBoxes(), clock.function(),
                            fx.dbPath());
    // In a later round the card already stands in a box. A right choice is then planned at once,
    // without a written repeat.
    later.setMode(drill::Mode::Choosing);
    later.startRound();
    // Every other card due that day is answered right until the first card comes up.
    while (later.round().current() != first)
        give(later, true);
    a = later.answer({later.card(first).expected.value(0)});
    QVERIFY(a.right && a.moved && !a.seenOnly);
    // One box up from where the written answer put it.
    QCOMPARE(later.card(first).record.box, box + 1);
}

// "Hören und schreiben": whichever the direction, the French heard is what is typed;
// the answer is kept as one of listening.
void tst_Lernkartei::listeningTakesTheFrenchSide()
{
    // Vocabulary with an accent and an elided article, to check the listening near miss.
    Fixture fx;
    makeWordsWithAccents(fx);
    TestClock clock;
    // The direction is French to German, yet listening expects the French text.
    drill::Lernkartei k(Direction::FrenchToGerman, QStringLiteral("Schule"), fixedBoxes(), clock.function(),
                        fx.dbPath());
    k.setMode(drill::Mode::Listening);
    k.startRound();
    // expectedNow is what the current question expects in the current mode, here the French word
    // heard.
    QCOMPARE(k.expectedNow(), QStringList{QStringLiteral("l'école")});
    // A missing accent gets a second try, just as in writing.
    drill::Answer a = k.answer({QStringLiteral("l'ecole")});
    QVERIFY(a.secondTry); // told as in writing: the accent
    a = k.answer({QStringLiteral("l'école")});
    // "corrected" marks the answer right on the second try. Only this final answer is logged and
    // moves the card.
    QVERIFY(a.right && a.corrected && a.moved);
    const auto rows = logRows(fx, QStringLiteral("Schule"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("Uebungsart"), QStringLiteral("hoeren"));
    // The log keeps the Lernkartei's direction, not the side the pupil typed.
    QCOMPARE(rows[0].value("Richtung").toInt(), int(Direction::FrenchToGerman));
    // A group of conjugated forms is always written.
    importRows(FileType::Conjugation, QStringLiteral("Verben"), true, {Etre}, {}, fx.dbPath());
    // A conjugation Lernkartei set to listening.
    drill::Lernkartei verbs(Direction::Conjugation, QStringLiteral("Verben"), {}, clock.function(), fx.dbPath());
    verbs.setMode(drill::Mode::Listening);
    verbs.startRound();
    // questionMode reports writing for the group regardless of the mode set.
    QCOMPARE(verbs.questionMode(), drill::Mode::Writing);
    // The expected text is the six forms.
    QCOMPARE(verbs.expectedNow(), Etre.mid(2));
}

void tst_Lernkartei::roundOverTenWordsWithTwoMistakes()
{
    Fixture fx;
    makeTenWords(fx);
    TestClock clock;
    // Fixed boxes make the box and due checks below count in the 1, 2, 4 … day steps.
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), fixedBoxes(), clock.function(), fx.dbPath());
    k.startRound();
    QCOMPARE(k.round().size(), 10);
    QCOMPARE(k.round().questionNumber(), 1);
    // Before any answer the round plans one question per card.
    QCOMPARE(k.round().plannedQuestions(), 10);
    QStringList asked;
    int answers = 0;
    while (!k.round().finished()) {
        ++answers;
        // Answers 2 and 6 are wrong. That is Wort2, and Wort5 once Wort2 has come back at question
        // 5.
        const bool right = answers != 2 && answers != 6;
        const drill::Card shown = k.card(k.round().current());
        asked.append(shown.question);
        const drill::Answer a = give(k, right);
        QCOMPARE(a.right, right);
        // The answer brings what the window shows with its verdict.
        QCOMPARE(a.question, shown.question);
        // The verdict brings the expected text and the question, so the window needs no second
        // lookup.
        QCOMPARE(a.solution, shown.expected);
        QCOMPARE(a.round.number, answers);
        // The running wrong count: 0 before the second answer, 1 from the second on, 2 from the
        // sixth on.
        QCOMPARE(a.round.wrong, answers >= 6 ? 2 : answers >= 2 ? 1 : 0);
        // Only a wrong answer can be overruled with "Ich hatte recht".
        QCOMPARE(a.canOverrule, !right);
        if (answers == 6) {
            // Two wrong answers come back at the end: 12 questions, the 7th next.
            QCOMPARE(k.round().rightAnswers() + k.round().wrongAnswers(), 6);
            // Each of the two wrong answers adds one planned question: 10 + 2 = 12.
            QCOMPARE(k.round().wrongAnswers(), 2);
            QCOMPARE(k.round().plannedQuestions(), 12);
            // Six answers given, so the next question is the seventh.
            QCOMPARE(k.round().questionNumber(), 7);
        }
    }
    // Wort2 and Wort5 came back three questions later, once each; no word twice in a row.
    QCOMPARE(asked, (QStringList{"Wort1", "Wort2", "Wort3", "Wort4", "Wort2", "Wort5", "Wort6", "Wort7", "Wort5",
                                 "Wort8", "Wort9", "Wort10"}));
    // Indices of the cards answered wrong at least once, in card order.
    QCOMPARE(k.round().wrongCards(), (QVector<int>{1, 4}));
    // The first answers moved the cards: eight into box 2, the two wrong ones into box 1.
    lernkartei::Store store(fx.dbPath());
    // Exactly one card row per word of the file and direction.
    const auto cards = store.cards(QStringLiteral("Zehn"), Direction::GermanToFrench);
    QCOMPARE(cards.size(), 10);
    for (const lernkartei::Card &c : cards) {
        const bool wasWrong = c.key.contains(QStringLiteral("Wort2")) || c.key.contains(QStringLiteral("Wort5"));
        // The repeat in the round did not move the two wrong cards again. Both stay in box 1, due
        // tomorrow, while the others rest 2 days in box 2.
        QCOMPARE(c.box, wasWrong ? 1 : 2);
        QCOMPARE(c.due, Today.addDays(wasWrong ? 1 : 2));
        // Every card ends with one right answer. The repeats of Wort2 and Wort5 were right and
        // count too.
        QCOMPARE(c.right, 1);
        QCOMPARE(c.wrong, wasWrong ? 1 : 0);
        QCOMPARE(c.firstAsked, Today);
    }
    // The day list starts 29 days back, a window of 30 days including today.
    const auto days = store.days(QStringLiteral("Zehn"), Direction::GermanToFrench, Today.addDays(-29));
    QCOMPARE(days.size(), 1);
    // Every answer of the day counts: 10 right (8 first answers and 2 repeats) and 2 wrong.
    QCOMPARE(days[0].right, 10);
    QCOMPARE(days[0].wrong, 2);
    // Each answer is in the log; the first of each card that day planned it.
    auto firstAnswers = [&] {
        const auto rows = logRows(fx, QStringLiteral("Zehn"));
        // Returns the total rows and the rows marked Erste = 1. Erste marks the card's first
        // answer of the day, the one that planned it.
        return std::pair(int(rows.size()), int(std::count_if(rows.cbegin(), rows.cend(),
                                                             [](const auto &r) { return r.value("Erste") == "1"; })));
    };
    // 12 answers, of which 10 were first answers, one per card.
    QCOMPARE(firstAnswers(), std::pair(12, 10));
    // The other direction knows nothing of it.
    QVERIFY(store.cards(QStringLiteral("Zehn"), Direction::FrenchToGerman).isEmpty());

    // "Only the mistakes again": the two, without moving them a second time.
    k.startRound(k.round().wrongCards());
    // startRound with a list asks only those cards, here the two wrong ones.
    QCOMPARE(k.round().size(), 2);
    // A repeat round never moves a card, even with right answers.
    while (!k.round().finished())
        QVERIFY(!give(k, true).moved);
    // Wort2 is looked up by its key, made from both sides of its row. It is still in box 1.
    QCOMPARE(store.cards(QStringLiteral("Zehn"), Direction::GermanToFrench).value(lernkartei::keyOf({"mot2", "Wort2"})).box, 1);
    // The repeat answers are logged too, but none as a first answer.
    QCOMPARE(firstAnswers(), std::pair(14, 10));

    // Later the same day the daily limit is used up; two days on, all ten are due.
    drill::Lernkartei again(Direction::GermanToFrench, QStringLiteral("Zehn"), fixedBoxes(), clock.function(), fx.dbPath());
    // Nothing is due today, and the ten new cards already used the daily limit.
    again.startRound();
    QVERIFY(again.round().finished());
    // The same Lernkartei reads the clock again at each startRound.
    clock.now = clock.now.addDays(1);
    again.startRound();
    // Tomorrow the two box-1 cards are due. Wort2 comes first in file order.
    QCOMPARE(again.round().size(), 2);
    QCOMPARE(again.card(again.round().current()).question, QStringLiteral("Wort2"));
    clock.now = clock.now.addDays(1);
    // Two days on, the eight box-2 cards are due and the two box-1 cards are overdue, which makes
    // ten.
    again.startRound();
    QCOMPARE(again.round().size(), 10);
}

void tst_Lernkartei::recordSurvivesRestartAndGoesWithItsFile()
{
    Fixture fx;
    // Two files with the same words, to check that the records stay apart by file.
    makeTenWords(fx);
    makeTenWords(fx, QStringLiteral("Andere"));
    // A file from before the Lernkartei has no table; it comes with the first answer.
    QVERIFY(!fx.tables().contains(QStringLiteral("Lernkartei")));
    TestClock clock;
    {
        // The inner scope ends both Lernkarteien before the checks. What follows must come from
        // the database.
        drill::Lernkartei k(Direction::FrenchToGerman, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
        k.startRound();
        // Card 0 of "Zehn" is answered wrong in French to German.
        give(k, false);
        // The other file is answered in the other direction, so its row must survive the deletion
        // of "Zehn".
        drill::Lernkartei other(Direction::GermanToFrench, QStringLiteral("Andere"), {}, clock.function(), fx.dbPath());
        other.startRound();
        give(other, true);
    }
    // The first answer created the table.
    QVERIFY(fx.tables().contains(QStringLiteral("Lernkartei")));
    {
        drill::Lernkartei k(Direction::FrenchToGerman, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
        // A new Lernkartei reads card 0 as written: box 1 with one wrong answer. Card 1 was never
        // asked and has box 0.
        QCOMPARE(k.card(0).record.box, 1);
        QCOMPARE(k.card(0).record.wrong, 1);
        QCOMPARE(k.card(1).record.box, 0);
    }
    // One card row for "Zehn": only the answered card gets a row.
    QCOMPARE(recordRows(fx, QStringLiteral("Zehn")), 1);
    // Dropping the table and then removing the name deletes the file. Its card rows go with it.
    QCOMPARE(dropFile(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath()), DropOutcome::Dropped);
    QVERIFY(removeFileName(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath()));
    // Every row left belongs to "Andere".
    for (const QStringList &r : fx.rows(QStringLiteral("Lernkartei")))
        QCOMPARE(r.value(0), QStringLiteral("Andere"));
    QCOMPARE(recordRows(fx, QStringLiteral("Andere")), 1);
    // A new file of the old name starts with nothing learned.
    makeTenWords(fx);
    // A Lernkartei on the new file of the same name finds no old card row.
    drill::Lernkartei fresh(Direction::FrenchToGerman, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
    QCOMPARE(fresh.card(0).record.box, 0);
    // the Lernkartei's name is no file name.
    QVERIFY(!fileNameProblem(QStringLiteral("lernkartei")).isEmpty());
}

void tst_Lernkartei::importedGradesLeaveTheDaysNewCards()
{
    Fixture fx;
    makeTenWords(fx);
    // Three cards learned elsewhere, in box 2 and due, without a date; seven never asked.
    const QVector<QStringList> rows = exportRows(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath());
    // One EntryGrades per row. Only the first three get a toFrench grade, which is read for German
    // to French.
    QVector<wordlists::EntryGrades> grades(rows.size());
    // The Grade fields are box, count, errors and date. This is box 2 with one answer and no
    // error, and without a date the card counts as due.
    for (int i = 0; i < 3; ++i)
        grades[i].toFrench = wordlists::Grade{2, 1, 0, {}};
    // importGrades returns the number of cards it wrote, one per row with a grade.
    QCOMPARE(drill::importGrades(FileType::Vocabulary, QStringLiteral("Zehn"), rows, grades, Today, fx.dbPath()), 3);
    TestClock clock;
    drill::Settings settings;
    // A limit of 2 new cards makes the round 3 known plus 2 new.
    settings.newPerDay = 2;
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), settings, clock.function(), fx.dbPath());
    k.startRound();
    // The three known cards and the day's two new ones.
    QCOMPARE(k.round().plannedQuestions(), 5);
    // Asks all five: the known cards 0–2 first, as due cards come before new ones, then the new
    // cards 3 and 4.
    for (int asked = 0; asked < 5; ++asked) {
        const int card = k.round().current();
        // Each answer is right. The check below runs after it is written.
        give(k, true);
        // A card known before is no new card of today, even after its first answer here.
        QCOMPARE(k.card(card).record.firstAsked.isValid(), card >= 3);
    }
}

void tst_Lernkartei::changedPairStartsAfresh()
{
    Fixture fx;
    makeTenWords(fx);
    TestClock clock;
    {
        // The scope ends this Lernkartei before the row is changed.
        drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
        k.startRound();
        give(k, true);
        // Cards 0 and 1 answered right land in box 2.
        give(k, true);
    }
    // Changes the French word of the first row in the SQL table directly, bypassing the record
    // cursor. The card key no longer matches, so card 0 is a new card.
    fx.exec(QStringLiteral("UPDATE Zehn SET \"F-Vok\" = 'le mot' WHERE \"F-Vok\" = 'mot1'"));
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
    QCOMPARE(k.card(0).expected, QStringList{QStringLiteral("le mot")});
    // The changed pair has box 0 again, while card 1 keeps box 2.
    QCOMPARE(k.card(0).record.box, 0);
    QCOMPARE(k.card(1).record.box, 2);
}

void tst_Lernkartei::minutesEstimate_data()
{
    // The estimate takes the number of cards and the milliseconds per card, and gives whole
    // minutes.
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<int>("minutes");
    // No cards give 0 minutes, not a rounded-up 1.
    QTest::newRow("nothing to do") << 0 << 30000 << 0;
    // 1 × 30,000 ms is half a minute, rounded up to 1.
    QTest::newRow("one card is a minute") << 1 << 30000 << 1;
    // 3 × 30,000 ms is 90,000 ms, or 1.5 minutes, rounded up to 2.
    QTest::newRow("half a minute rounds up") << 3 << 30000 << 2;
    // 10 × 12,000 ms is exactly 2 minutes.
    QTest::newRow("a quick pupil") << 10 << 12000 << 2;
    // 34 × 10,000 ms is 340,000 ms, about 5.7 minutes, rounded up to 6.
    QTest::newRow("the day's usual round") << 34 << 10000 << 6;
}

void tst_Lernkartei::minutesEstimate()
{
    QFETCH(int, cards);
    QFETCH(int, milliseconds);
    // estimatedMinutes is a pure function, so no fixture is needed.
    QTEST(drill::estimatedMinutes(cards, milliseconds), "minutes");
}

void tst_Lernkartei::correctedPairKeepsItsCard_data()
{
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("german");
    // The first row is changed through the record cursor, then the store is checked under the new
    // and the old key.
    QTest::addColumn<bool>("twin"); // another row still holds the old words
    QTest::addColumn<bool>("keeps");
    QTest::newRow("letter case") << "Mot1" << "Wort1" << false << true;
    QTest::newRow("German letter case") << "mot1" << "wort1" << false << true;
    // The French blank is inside the word and the German blank at its end. Both still count as a
    // correction.
    QTest::newRow("a blank") << "mot 1" << "Wort1 " << false << true;
    QTest::newRow("an accent") << "môt1" << "Wört1" << false << true;
    // The row is corrected while a second row still has the old words. The new key takes the card,
    // and the old key stays for the twin.
    QTest::newRow("a twin keeps its card too") << "Mot1" << "Wort1" << true << true;
    // One changed letter is a different pair, so the card starts afresh.
    QTest::newRow("another letter") << "mit1" << "Wort1" << false << false;
    QTest::newRow("another word") << "le mot" << "Wort1" << false << false;
}

// A pair corrected in letter case, blanks or an accent through the record cursor (as
// the entry window writes it) keeps its box and counters; a real change starts afresh.
void tst_Lernkartei::correctedPairKeepsItsCard()
{
    QFETCH(QString, french);
    QFETCH(QString, german);
    QFETCH(bool, twin);
    QFETCH(bool, keeps);
    Fixture fx;
    makeTenWords(fx);
    // The duplicate row is appended, so the cursor's first row is still the original.
    if (twin)
        fx.exec(QStringLiteral("INSERT INTO Zehn VALUES ('mot1', 'Wort1')"));
    TestClock clock;
    {
        // Card 0 answered right stands in box 2 with one right answer.
        drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
        k.startRound();
        give(k, true);
    }
    // The key the card had before the change, made from the stored words.
    const QString oldKey = lernkartei::keyOf({QStringLiteral("mot1"), QStringLiteral("Wort1")});
    const QString newKey = lernkartei::keyOf({french, german});
    {
        // The cursor lives in its own scope, so it is closed before the store reads.
        RecordCursor cursor;
        cursor.setDatabaseName(fx.dbPath());
        cursor.setRecordSource(QStringLiteral("Zehn"));
        cursor.open();
        // Column 0 is French and column 1 German, on the cursor's current row, which is the first.
        cursor.setEdit(0, french);
        cursor.setEdit(1, german);
        // The changed pair is written here, and the card is carried over with the write.
        cursor.writePending();
    }
    lernkartei::Store store(fx.dbPath());
    const auto cards = store.cards(QStringLiteral("Zehn"), Direction::GermanToFrench);
    QCOMPARE(cards.contains(newKey), keeps);
    // The old key remains when the card was not carried over, or when the twin still holds the old
    // words.
    QCOMPARE(cards.contains(oldKey), !keeps || twin);
    if (keeps) {
        // The carried card keeps its box 2 and its one right answer.
        QCOMPARE(cards[newKey].box, 2);
        QCOMPARE(cards[newKey].right, 1);
    }
    // The other direction had no card and has none.
    QVERIFY(store.cards(QStringLiteral("Zehn"), Direction::FrenchToGerman).isEmpty());
    // The words are written as corrected.
    QCOMPARE(fx.rows(QStringLiteral("Zehn")).first(), (QStringList{french, german}));
}

void tst_Lernkartei::killedAfterAnAnswerLosesAtMostThatAnswer()
{
    Fixture fx;
    makeTenWords(fx);
    QProcess worker;
    worker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--worker"), fx.dbPath()});
    // The child is this same test binary, started with "--worker" and the database path. main
    // sends it to runWorker.
    QVERIFY(worker.waitForStarted());
    // Waits for "ready", or up to 20 seconds.
    QVERIFY(worker.waitForReadyRead(20000));
    // Reads everything printed so far. The '+' count grows as later output arrives.
    QByteArray said = worker.readAllStandardOutput();
    // At least four answers reported before the kill, so the check below is not trivial.
    while (said.count('+') < 4 && worker.waitForReadyRead(20000))
        said += worker.readAllStandardOutput();
    ::kill(pid_t(worker.processId()), SIGKILL);
    // SIGKILL gives the worker no chance to finish a write or run any cleanup.
    QVERIFY(worker.waitForFinished(20000));
    // Reads the '+' printed before the kill but not read yet.
    said += worker.readAllStandardOutput();
    const int reported = int(said.count('+'));
    QVERIFY(reported >= 4);
    // Every answer the worker reported is in the file, and at most one more.
    const int kept = recordRows(fx, QStringLiteral("Zehn"));
    QVERIFY2(kept >= reported && kept <= reported + 1, qPrintable(QStringLiteral("%1 / %2").arg(kept).arg(reported)));
    // The word rows themselves are unharmed by the kill.
    QCOMPARE(fx.rows(QStringLiteral("Zehn")).size(), 10);
}

void tst_Lernkartei::unwritableFileKeepsTheQuestion()
{
    Fixture fx;
    // A new file, so the first wrong answer would be a card's first of the day.
    makeTenWords(fx);
    TestClock clock;
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
    k.startRound();
    {
        // Another program holds the file while the pupil answers.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        // The second connection, named "holder", opens the same database file.
        other.setDatabaseName(fx.dbPath());
        QVERIFY(other.open());
        // An exclusive transaction lets no other connection write, so the answer's write must
        // fail.
        QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE"));
        // A wrong answer that cannot be written raises AppError instead of moving on.
        QVERIFY_THROWS_EXCEPTION(AppError, give(k, false));
        // Releasing the lock lets the next answer write.
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    // The connection is removed only after the QSqlDatabase object has gone out of scope.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // Nothing moved: the same question waits, and answering it again counts once.
    QCOMPARE(k.round().questionNumber(), 1);
    // The failed answer changed nothing: still question 1, the same card, box 0.
    QCOMPARE(k.card(k.round().current()).question, QStringLiteral("Wort1"));
    QCOMPARE(k.card(0).record.box, 0);
    // Now the card's first answer of the day is the right one, and it plans the card.
    QVERIFY(give(k, true).moved);
    QCOMPARE(k.round().questionNumber(), 2);
    // The failed wrong answer was not counted.
    QCOMPARE(k.round().wrongAnswers(), 0);
    // Exactly one card row. The failed attempt left nothing behind.
    QCOMPARE(recordRows(fx, QStringLiteral("Zehn")), 1);
}

void tst_Lernkartei::standingCountsBoxesAndDueCards()
{
    Fixture fx;
    makeTenWords(fx);
    TestClock clock;
    {
        drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), fixedBoxes(), clock.function(), fx.dbPath());
        k.startRound();
        // Card 0 is wrong, cards 1–3 are right.
        for (int i = 0; i < 4; ++i)
            give(k, i != 0);
        give(k, true); // the wrong one again: it stays in box 1
    }
    // standingOf reads the store for a file, direction and day, without a Lernkartei.
    const drill::Standing today = drill::standingOf(Direction::GermanToFrench, QStringLiteral("Zehn"), Today, fx.dbPath());
    // Six of the ten cards were never asked.
    QCOMPARE(today.newCards, 6);
    // perBox is indexed by box number.
    QCOMPARE(today.perBox[1], 1);
    QCOMPARE(today.perBox[2], 3);
    // Nothing is due today. The box-1 card is due tomorrow and the three box-2 cards in two days.
    QCOMPARE(today.dueToday, 0);
    QCOMPARE(today.dueTomorrow, 1);
    // dueWithinWeek includes the card due tomorrow: 1 + 3 = 4.
    QCOMPARE(today.dueWithinWeek, 4);
    const drill::Standing later =
        drill::standingOf(Direction::GermanToFrench, QStringLiteral("Zehn"), Today.addDays(2), fx.dbPath());
    // Two days on, every card due by then counts as due today, including the overdue box-1 card.
    QCOMPARE(later.dueToday, 4);
    const drill::Standing other = drill::standingOf(Direction::FrenchToGerman, QStringLiteral("Zehn"), Today, fx.dbPath());
    // The other direction has no card rows, so all ten are new.
    QCOMPARE(other.newCards, 10);
}

void tst_Lernkartei::mistakeKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("key");
    // Each row maps an explanation line to the short key the log keeps.
    QTest::newRow("letter case") << "Maison" << "maison" << "grossklein";
    QTest::newRow("accent") << "ecole" << "école" << "akzent";
    // The accent typed as a separate character gets the same key as a missing accent.
    QTest::newRow("accent typed apart") << QStringLiteral("e\u0301cole") << "école" << "akzent";
    QTest::newRow("blank at the end") << "maison " << "maison" << "leerzeichen";
    // Missing and wrong articles share one key.
    QTest::newRow("article missing") << "maison" << "la maison" << "artikel";
    QTest::newRow("wrong article") << "le maison" << "la maison" << "artikel";
    QTest::newRow("letter missing") << "maion" << "maison" << "fehlt";
    QTest::newRow("letter extra") << "maisson" << "maison" << "zuviel";
    QTest::newRow("letter wrong") << "maisan" << "maison" << "falsch";
    QTest::newRow("letters swapped") << "miason" << "maison" << "vertauscht";
    // An answer with no near miss, so no line, gets the key "sonst".
    QTest::newRow("nothing near") << "chien" << "maison" << "sonst";
}

void tst_Lernkartei::mistakeKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // The key is derived from the explanation text, not from the two words directly.
    QTEST(drill::mistakeKey(drill::explain(typed, expected)), "key");
}

// One card answered in one or two tries, with 700 ms on the clock before each: what
// the log and the card keep.
void tst_Lernkartei::finalAnswerIsLogged_data()
{
    // Outcome 2 is exact, 1 is right with leniency or corrected on a second try, 0 is wrong, and
    // -1 means nothing written.
    QTest::addColumn<bool>("conjugation");
    QTest::addColumn<bool>("accentsAllowed");
    // Each inner list is one try. A conjugation try holds six forms.
    QTest::addColumn<QList<QStringList>>("tries");
    QTest::addColumn<int>("outcome"); // -1: nothing written
    QTest::addColumn<QString>("mistake");
    QTest::addColumn<int>("box");

    // The six forms of être.
    const QStringList forms = Etre.mid(2);
    // Returns the forms with one person, counted from 1, replaced by the given text.
    auto with = [&](int person, const QString &form) {
        QStringList f = forms;
        f[person - 1] = form;
        return f;
    };
    // An exact answer logs outcome 2 with no mistake, and a new card goes to box 2.
    QTest::newRow("exact") << false << false << QList<QStringList>{{"l'école"}} << 2 << "" << 2;
    QTest::newRow("wrong, nothing near") << false << false << QList<QStringList>{{"la fac"}} << 0 << "sonst" << 1;
    // The tolerated accent is right, not exact. It logs outcome 1 with the accent key, and the
    // card still goes to box 2.
    QTest::newRow("accent allowed") << false << true << QList<QStringList>{{"l'ecole"}} << 1 << "akzent" << 2;
    // A near miss corrected on the second try counts as right (outcome 1), yet the card goes to
    // box 1.
    QTest::newRow("near miss corrected") << false << false << QList<QStringList>{{"l'ecole"}, {"l'école"}} << 1
                                         << "akzent" << 1;
    // After a near miss, the second try decides. Wrong gives outcome 0 with that try's key.
    QTest::newRow("near miss, then wrong") << false << false << QList<QStringList>{{"l'ecole"}, {"la fac"}} << 0
                                           << "sonst" << 1;
    // A second near miss is final and wrong. The key is that of the last try.
    QTest::newRow("near miss twice") << false << false << QList<QStringList>{{"l'ecole"}, {"L'école"}} << 0
                                     << "grossklein" << 1;
    // Blank input writes nothing and keeps the question.
    QTest::newRow("empty") << false << false << QList<QStringList>{{"  "}} << -1 << "" << 0;
    // The mistake of a group names its wrong persons, counted from 1.
    QTest::newRow("two persons wrong") << true << false
                                       << QList<QStringList>{{"suis", "xx", "est", "sommes", "êtes", "yy"}} << 0
                                       << "person:2,6" << 1;
    // Person 4 is a near miss, then the whole group is corrected. It logs outcome 1 and keeps the
    // key of the corrected person.
    QTest::newRow("person near miss corrected") << true << false << QList<QStringList>{with(4, "somes"), forms} << 1
                                                << "person:4" << 1;
    QTest::newRow("group right") << true << false << QList<QStringList>{forms} << 2 << "" << 2;
}

void tst_Lernkartei::finalAnswerIsLogged()
{
    QFETCH(bool, conjugation);
    QFETCH(bool, accentsAllowed);
    QFETCH(QList<QStringList>, tries);
    QFETCH(int, outcome);
    QFETCH(int, box);
    Fixture fx;
    makeWordsWithAccents(fx);
    importRows(FileType::Conjugation, QStringLiteral("Verben"), true, {Etre}, {}, fx.dbPath());
    // Both files are imported in every row. The row picks which one is practised.
    const QString file = conjugation ? QStringLiteral("Verben") : QStringLiteral("Schule");
    TestClock clock;
    drill::Settings settings = fixedBoxes();
    // Only the missing-accent tolerance is set from the row.
    settings.tolerances.missingAccents = accentsAllowed;
    drill::Lernkartei k(conjugation ? Direction::Conjugation : Direction::GermanToFrench, file, settings,
                        clock.function(), fx.dbPath());
    k.startRound();
    drill::Answer a;
    for (int i = 0; i < tries.size(); ++i) {
        // 700 ms pass before each try. The logged time covers all tries: 700 ms for one, 1,400 for
        // two.
        clock.now = clock.now.addMSecs(700);
        // k.answer() receives the whole try as a list: one field for a word, six for a group.
        a = k.answer(tries[i]);
        // Only the last try is final; before it nothing is written.
        QCOMPARE(a.secondTry, i + 1 < tries.size());
        // A second try asked for nothing to be written yet, not even the log table.
        if (a.secondTry)
            QVERIFY(!fx.tables().contains(QString::fromLatin1(answerlog::Table))
                    || logRows(fx, file).isEmpty());
    }
    const auto rows = logRows(fx, file);
    if (outcome < 0) {
        // The blank answer is reported as empty and the round stays at question 1.
        QVERIFY(a.empty);
        QVERIFY(rows.isEmpty());
        QCOMPARE(k.round().questionNumber(), 1);
        return;
    }
    QCOMPARE(rows.size(), 1);
    const auto &row = rows[0];
    QCOMPARE(row.value("Ergebnis").toInt(), outcome);
    // The answer reports the same outcome the log row holds.
    QCOMPARE(int(a.outcome), outcome);
    QTEST(row.value("Fehlerart"), "mistake");
    QCOMPARE(row.value("Millisekunden").toInt(), 700 * int(tries.size()));
    QCOMPARE(row.value("Erste"), QStringLiteral("1"));
    // Tag is the local day in ISO form.
    QCOMPARE(row.value("Tag"), Today.toString(Qt::ISODate));
    // Zeitpunkt is the clock time of the final answer in UTC, with milliseconds.
    QCOMPARE(row.value("Zeitpunkt"), clock.now.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
    QCOMPARE(row.value("Korrigiert"), QStringLiteral("0"));
    // The log row carries the key of the card it belongs to, as the card record holds it.
    QCOMPARE(row.value("Schluessel"), k.card(a.card).record.key);
    // The card as written with it.
    lernkartei::Store store(fx.dbPath());
    // The card is looked up in the direction this Lernkartei practises.
    const lernkartei::Card card = store.cards(file, k.direction()).value(k.card(a.card).record.key);
    QCOMPARE(card.box, box);
    // The log row repeats the due day the answer gave the card.
    QCOMPARE(row.value("Faellig"), card.due.toString(Qt::ISODate));
    // Exactly one answer is counted on the card, even after two tries.
    QCOMPARE(card.right + card.wrong, 1);
    // The card's right count follows the outcome: 1 for outcomes 1 and 2, 0 for outcome 0.
    QCOMPARE(card.right, outcome > 0 ? 1 : 0);
}

// Two programs practise the same file at the same time, question by question in
// turn: every answer of both is in the cards' counts and in the log, and the first
// answer of a card that day plans it, whichever program gave it.
void tst_Lernkartei::twoProgramsOnOneFileLoseNoAnswer()
{
    Fixture fx;
    makeTenWords(fx);
    TestClock clock;
    // Two Lernkarteien on the same file and direction stand for the two programs.
    drill::Lernkartei first(Direction::GermanToFrench, QStringLiteral("Zehn"), fixedBoxes(), clock.function(), fx.dbPath());
    drill::Lernkartei second(Direction::GermanToFrench, QStringLiteral("Zehn"), fixedBoxes(), clock.function(), fx.dbPath());
    first.startRound();
    // Both rounds are composed before either answers, so both hold all ten new cards.
    second.startRound();
    // Records what each key was given, to compare with the stored counts.
    QHash<QString, std::pair<int, int>> given; // key → right, wrong
    int turn = 0;
    // Runs until both rounds are over.
    while (!first.round().finished() || !second.round().finished()) {
        // A round that does not end fails here instead of looping forever.
        QVERIFY(++turn < 100);
        // Odd turns go to the first program, even turns to the second.
        drill::Lernkartei &k = turn % 2 ? first : second;
        // A finished program just gives up its turn.
        if (k.round().finished())
            continue;
        // The first program knows every word; the second misses every third.
        const bool right = &k == &first || turn % 3 != 0;
        // Read before give, which moves the round on.
        const QString key = k.card(k.round().current()).record.key;
        // Neither program sees the file as gone.
        QVERIFY(!give(k, right).fileGone);
        (right ? given[key].first : given[key].second) += 1;
    }
    // A fresh Store reads what both programs wrote together.
    lernkartei::Store store(fx.dbPath());
    const auto cards = store.cards(QStringLiteral("Zehn"), Direction::GermanToFrench);
    QCOMPARE(cards.size(), 10);
    int logged = 0;
    for (const lernkartei::Card &c : cards) {
        // Both programs' answers add up in the card. Neither overwrote the other's count.
        QCOMPARE(c.right, given.value(c.key).first);
        QCOMPARE(c.wrong, given.value(c.key).second);
        // The first program answered each card first, and right.
        QCOMPARE(c.box, 2);
        // The first program's first answer was right, so the card rests two days.
        QCOMPARE(c.due, Today.addDays(2));
        logged += c.right + c.wrong;
    }
    const auto rows = logRows(fx, QStringLiteral("Zehn"));
    // Every answer of both programs is one log row.
    QCOMPARE(rows.size(), logged);
    // Exactly one first answer per card, however many answers each program gave.
    QCOMPARE(std::count_if(rows.cbegin(), rows.cend(), [](const auto &r) { return r.value("Erste") == "1"; }), 10);
}

// Another program deletes the file during a round: the next answer writes nothing.
void tst_Lernkartei::deletedFileTakesNoAnswer()
{
    Fixture fx;
    makeTenWords(fx);
    TestClock clock;
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
    k.startRound();
    // The first answer is written normally.
    QVERIFY(!give(k, true).fileGone);
    // The table is dropped while the round goes on. The file's card and log rows go with it.
    QCOMPARE(dropFile(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath()), DropOutcome::Dropped);
    // Half deleted (the table gone, the name still listed) is gone as well.
    const drill::Answer a = give(k, true);
    // With the table gone, the answer reports the file as gone.
    QVERIFY(a.fileGone);
    // fileGone() keeps that state on the Lernkartei as well.
    QVERIFY(k.fileGone());
    // After the name is removed too, answering returns a card index below 0.
    QVERIFY(removeFileName(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath()));
    QVERIFY(give(k, true).card < 0);
    // No card row of "Zehn" is left, not even the one written before the drop.
    QCOMPARE(recordRows(fx, QStringLiteral("Zehn")), 0);
    QVERIFY(logRows(fx, QStringLiteral("Zehn")).isEmpty());
}

void tst_Lernkartei::countsStayInBounds_data()
{
    // count is the total answers and errors the wrong ones, as an exported list gives them. right
    // and wrong are what the card should hold.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    // 5 answers with 2 errors give 3 right and 2 wrong.
    QTest::newRow("plain") << 5 << 2 << 3 << 2;
    // A negative count leaves nothing right. The error is still kept.
    QTest::newRow("most negative count") << std::numeric_limits<int>::min() << 1 << 0 << 1;
    // right is capped at MaxCount rather than overflowing.
    QTest::newRow("largest count") << std::numeric_limits<int>::max() << 0 << lernkartei::MaxCount << 0;
    QTest::newRow("largest errors") << 0 << std::numeric_limits<int>::max() << 0 << lernkartei::MaxCount;
    // Negative errors count as 0, so all 4 answers are right.
    QTest::newRow("negative errors") << 4 << -7 << 4 << 0;
    // More errors than answers keeps the 5 wrong and leaves 0 right.
    QTest::newRow("more errors than answers") << 3 << 5 << 0 << 5;
}

// Counts read from a list are kept within 0 … 1,000,000; an answer adds to them
// without running over, and the list written again says what is kept.
void tst_Lernkartei::countsStayInBounds()
{
    QFETCH(int, count);
    QFETCH(int, errors);
    QFETCH(int, right);
    QFETCH(int, wrong);
    Fixture fx;
    makeTenWords(fx);
    const QVector<QStringList> rows = exportRows(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath());
    QVector<wordlists::EntryGrades> grades(rows.size());
    // Card 0 gets a box-2 grade without a date, so it is due and asked first.
    grades[0].toFrench = wordlists::Grade{2, count, errors, {}};
    QCOMPARE(drill::importGrades(FileType::Vocabulary, QStringLiteral("Zehn"), rows, grades, Today, fx.dbPath()), 1);
    lernkartei::Store store(fx.dbPath());
    // The key is made from the exported row, the same words the card was written with.
    const QString key = lernkartei::keyOf(rows[0]);
    lernkartei::Card card = store.cards(QStringLiteral("Zehn"), Direction::GermanToFrench).value(key);
    QCOMPARE(card.right, right);
    QCOMPARE(card.wrong, wrong);
    TestClock clock;
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
    k.startRound();
    QCOMPARE(k.round().current(), 0);
    // One right answer is added to the kept counts.
    give(k, true);
    card = store.cards(QStringLiteral("Zehn"), Direction::GermanToFrench).value(key);
    // The added answer may not run past MaxCount either.
    QCOMPARE(card.right, qMin(right + 1, lernkartei::MaxCount));
    const auto exported = drill::gradesOf(FileType::Vocabulary, QStringLiteral("Zehn"), rows, fx.dbPath());
    // The export gives count as right + wrong of the card.
    QCOMPARE(exported[0].toFrench->count, card.right + card.wrong);
    // The errors written out stay what was kept, because the new answer was right.
    QCOMPARE(exported[0].toFrench->errors, wrong);
}

// "Ich hatte recht" after a wrong answer: the card is planned as right from where it
// stood before, and the answer's log row says it was overridden.
void tst_Lernkartei::overriddenAnswerIsPlannedAsRight()
{
    Fixture fx;
    makeTenWords(fx);
    const QVector<QStringList> rows = exportRows(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath());
    QVector<wordlists::EntryGrades> grades(rows.size());
    // Card 1 is in box 3 with 4 answers and 1 error, last asked four days ago. Box 3 rests 4 days,
    // so it is due today.
    grades[1].toFrench = wordlists::Grade{3, 4, 1, QDateTime(Today.addDays(-4), QTime(9, 0))};
    drill::importGrades(FileType::Vocabulary, QStringLiteral("Zehn"), rows, grades, Today, fx.dbPath());
    TestClock clock;
    drill::Settings settings = fixedBoxes();
    // One new card a day, so card 0 joins.
    settings.newPerDay = 1;
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), settings, clock.function(), fx.dbPath());
    k.startRound();
    // The card of box 3 (due today), then one new card.
    QCOMPARE(k.round().cards(), (QVector<int>{1, 0}));
    lernkartei::Store store(fx.dbPath());
    struct Expected {
        int box;
        int right;
    };
    // Card 1 is overruled from box 3 up to box 4 with 3 + 1 right. The new card 0 goes to box 2
    // with 1 right, as new right skips box 1.
    for (const Expected e : {Expected{4, 4}, Expected{2, 1}}) {
        const int index = k.round().current();
        // Before any answer there is nothing to overrule.
        QVERIFY(!k.canOverrule());
        QVERIFY(!give(k, false).right);
        QVERIFY(k.canOverrule());
        // The wrong answer first put the card in box 1.
        QCOMPARE(k.card(index).record.box, 1);
        // overruleLast returns true when the override was applied.
        QVERIFY(k.overruleLast());
        // Only the last answer can be overruled, and only once.
        QVERIFY(!k.canOverrule());
        const lernkartei::Card card = store.cards(QStringLiteral("Zehn"), Direction::GermanToFrench).value(k.card(index).record.key);
        QCOMPARE(card.box, e.box);
        // The due day is computed from the rest of the new box, measured from today.
        QCOMPARE(card.due, Today.addDays(drill::restDays(e.box)));
        QCOMPARE(card.right, e.right);
        // The overruled answer is not counted as wrong. Card 1 keeps only its imported error.
        QCOMPARE(card.wrong, index == 1 ? 1 : 0);
        QCOMPARE(k.card(index).record.box, e.box);
        const auto logged = logRows(fx, QStringLiteral("Zehn")).last();
        QCOMPARE(logged.value("Korrigiert"), QStringLiteral("1"));
        // The overruled row is logged as an exact right answer.
        QCOMPARE(logged.value("Ergebnis"), QStringLiteral("2"));
        QCOMPARE(logged.value("Faellig"), card.due.toString(Qt::ISODate));
    }
    // Neither comes back: the round is over, without a mistake.
    QVERIFY(k.round().finished());
    // The overruled wrong answer is no longer counted in the round.
    QCOMPARE(k.round().wrongAnswers(), 0);
    QVERIFY(k.round().wrongCards().isEmpty());
    // One log row per card. The override changed its row rather than adding one.
    QCOMPARE(logRows(fx, QStringLiteral("Zehn")).size(), 2);
}

// A log of an older version is indexed otherwise: a write-protected file is read as
// it is, and the first opening that may write gives it this version's indexes, every
// row kept, the figures the same.
void tst_Lernkartei::oldAnswerLogIndexesAreCarriedOver()
{
    Fixture fx;
    makeTenWords(fx);
    TestClock clock;
    {
        // Fixed boxes, so the six answers write log rows for this test's indexes.
        drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), fixedBoxes(), clock.function(), fx.dbPath());
        k.startRound();
        // i = 0 and 3 are wrong, so 4 of the 6 answers are right.
        for (int i = 0; i < 6; ++i)
            give(k, i % 3 != 0);
    }
    // Replaces the current index on Antworten with the two indexes of the older layout.
    // AntwortenFalschZuerst is left as it was.
    fx.exec(QStringLiteral("DROP INDEX AntwortenTagDatei"));
    fx.exec(QStringLiteral("CREATE INDEX AntwortenDatei ON Antworten (Datei, Richtung, Tag)"));
    fx.exec(QStringLiteral("CREATE INDEX AntwortenTag ON Antworten (Tag)"));
    // Lists the names of the indexes on Antworten, sorted, from sqlite_master.
    const auto indexes = [&fx] {
        QStringList names;
        for (const QStringList &r : fx.rows(QStringLiteral("sqlite_master")))
            if (r.value(0) == QLatin1String("index") && r.value(2) == QLatin1String("Antworten"))
                names.append(r.value(1));
        names.sort();
        return names;
    };
    const QStringList older = {QStringLiteral("AntwortenDatei"), QStringLiteral("AntwortenFalschZuerst"),
                               QStringLiteral("AntwortenTag")};
    QCOMPARE(indexes(), older);
    // The six log rows as they are before any migration, for comparison afterwards.
    const QList<QStringList> logged = fx.rows(QString::fromLatin1(answerlog::Table));
    QCOMPARE(logged.size(), 6);
    // Counts the rows matching the mistakes() sum by these two raw column positions.
    const int kinds = int(std::count_if(logged.cbegin(), logged.cend(), [](const QStringList &r) {
        return !r.value(6).isEmpty() && r.value(13) == QLatin1String("0");
    }));
    const auto rightToday = [&fx] {
        // 30 days ending today, so index 29 is today.
        return drill::progressOf(Direction::GermanToFrench, QStringLiteral("Zehn"), Today, 30, fx.dbPath()).rightPerDay.value(29);
    };
    // Sums the mistakes the store reads for today.
    const auto mistakes = [&fx] {
        lernkartei::Store store(fx.dbPath());
        int n = 0;
        for (const lernkartei::MistakeCount &m : store.mistakes(QStringLiteral("Zehn"), Direction::GermanToFrench, Today))
            n += m.count;
        return n;
    };
    // Runs only where rightsMatter() holds. Elsewhere the read-only part is skipped.
    if (rightsMatter()) {
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto folderRights = QFile::permissions(fx.folder());
        // The file is made read-only, and the folder too except for its execute bits. Nothing in
        // it can be written or created.
        QVERIFY(QFile::setPermissions(fx.dbPath(), readOnly));
        QVERIFY(QFile::setPermissions(fx.folder(), readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        {
            AsPupil pupil;
            // Reading works on the old indexes with the same figures.
            QCOMPARE(rightToday(), 4);
            QCOMPARE(mistakes(), kinds);
        }
        QVERIFY(QFile::setPermissions(fx.folder(), folderRights));
        // The owner may write the file again.
        QVERIFY(QFile::setPermissions(fx.dbPath(), QFile::ReadOwner | QFile::WriteOwner));
        // The read-only opening left the indexes as they were.
        QCOMPARE(indexes(), older);
    }
    // This opening may write, so it migrates the indexes. The figures are the same.
    QCOMPARE(rightToday(), 4);
    QCOMPARE(indexes(), (QStringList{QStringLiteral("AntwortenFalschZuerst"), QStringLiteral("AntwortenTagDatei")}));
    // Every row of the log is kept unchanged.
    QCOMPARE(fx.rows(QString::fromLatin1(answerlog::Table)), logged);
    QCOMPARE(mistakes(), kinds);
}

// A database of an older version kept a row of counts per day among the cards; its
// first opening carries them over, and the chart shows the same days.
void tst_Lernkartei::oldDayCountsAreCarriedOver()
{
    Fixture fx;
    makeTenWords(fx);
    // The older layout of the card table, without the memory columns the current one adds.
    fx.exec(QStringLiteral("CREATE TABLE Lernkartei (Datei TEXT NOT NULL, Richtung INTEGER NOT NULL, Schluessel TEXT NOT NULL, "
                           "Fach INTEGER NOT NULL DEFAULT 0, Faellig TEXT, Richtig INTEGER NOT NULL DEFAULT 0, "
                           "Falsch INTEGER NOT NULL DEFAULT 0, Zuletzt TEXT, Erstmals TEXT, "
                           "PRIMARY KEY (Datei, Richtung, Schluessel))"));
    const QString key = lernkartei::keyOf({QStringLiteral("mot1"), QStringLiteral("Wort1")});
    // One card of the first row, box 2, due tomorrow, with 3 right and 1 wrong.
    fx.exec(QStringLiteral("INSERT INTO Lernkartei VALUES ('Zehn', 0, ?, 2, ?, 3, 1, NULL, NULL)"),
            {key, Today.addDays(1).toString(Qt::ISODate)});
    // Day rows in the old table: direction 10 or 11, the day in Schluessel, and counts in
    // Richtig/Falsch.
    const QList<std::tuple<int, QDate, int, int>> days = {{10, Today.addDays(-3), 4, 1}, {10, Today.addDays(-1), 2, 0},
                                                          {11, Today.addDays(-1), 7, 2}, {10, Today, 1, 1}};
    for (const auto &[direction, day, right, wrong] : days)
        fx.exec(QStringLiteral("INSERT INTO Lernkartei (Datei, Richtung, Schluessel, Richtig, Falsch) VALUES ('Zehn', ?, ?, ?, ?)"),
                {direction, day.toString(Qt::ISODate), right, wrong});

    TestClock clock;
    {
        // Constructing the Lernkartei carries the day rows over.
        drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), {}, clock.function(), fx.dbPath());
        // No day among the cards any more, the card as it was.
        for (const QStringList &r : fx.rows(QStringLiteral("Lernkartei")))
            QVERIFY2(r.value(1).toInt() < lernkartei::DayLogOffset, qPrintable(r.join(QLatin1Char('|'))));
        // Only the card row remains among the cards.
        QCOMPARE(fx.rows(QStringLiteral("Lernkartei")).size(), 1);
        // The card's box and due day survive the move.
        QCOMPARE(k.card(0).record.box, 2);
        // The cards get room for the plan's memory, empty until their next answer.
        const QStringList columns = fx.columns(QStringLiteral("Lernkartei"));
        for (const char *added : {"Stabilitaet REAL", "Schwierigkeit REAL", "Geplant TEXT"})
            QVERIFY2(columns.contains(QString::fromLatin1(added)), qPrintable(columns.join(QLatin1Char(','))));
        // Stability stays 0 until the card's next answer.
        QCOMPARE(k.card(0).record.stability, 0.0);
        QCOMPARE(k.card(0).record.due, Today.addDays(1));
        // All four day rows went to the day-count table.
        QCOMPARE(fx.rows(QString::fromLatin1(lernkartei::DayCountTable)).size(), days.size());
        k.startRound();
        // The right answer is to a new card; card 0 is not due until tomorrow. It adds 1 to
        // today's count.
        give(k, true);
    }
    const drill::Progress toFrench = drill::progressOf(Direction::GermanToFrench, QStringLiteral("Zehn"), Today, 30, fx.dbPath());
    // Days -3 to today give 4, 0, 2 and the old 1 plus today's answer.
    QCOMPARE(toFrench.rightPerDay.mid(26), (QVector<int>{4, 0, 2, 1 + 1}));
    const drill::Progress toGerman = drill::progressOf(Direction::FrenchToGerman, QStringLiteral("Zehn"), Today, 30, fx.dbPath());
    // Direction 11 yesterday holds 7 right answers for French to German.
    QCOMPARE(toGerman.rightPerDay.value(28), 7);
    // Deleting the file takes its days and answers along; bringing it back from its
    // copy under another name brings them back under that name.
    QCOMPARE(dropFile(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath()), DropOutcome::Dropped);
    // Deleting the file removes its days, its answers and its cards.
    QVERIFY(removeFileName(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath()));
    QVERIFY(fx.rows(QString::fromLatin1(lernkartei::DayCountTable)).isEmpty());
    QVERIFY(fx.rows(QString::fromLatin1(answerlog::Table)).isEmpty());
    QVERIFY(fx.rows(QString::fromLatin1(lernkartei::Table)).isEmpty());
    // The newest backup holding "Zehn" is restored under the name "Zwei".
    restoreFile(newestBackupHolding(QStringLiteral("Zehn"), fx.dbPath()), QStringLiteral("Zehn"), QStringLiteral("Zwei"),
                fx.dbPath());
    // The restored days are the same.
    QCOMPARE(drill::progressOf(Direction::GermanToFrench, QStringLiteral("Zwei"), Today, 30, fx.dbPath()).rightPerDay,
             toFrench.rightPerDay);
    // The one answer given comes back under the new name.
    QCOMPARE(logRows(fx, QStringLiteral("Zwei")).size(), 1);
    // Two card rows come back: the carried-over one and the one just answered.
    QCOMPARE(recordRows(fx, QStringLiteral("Zwei")), 2);
}

// Under the memory model the judgement is the grade: wrong Again, right only with
// leniency (a tolerance, a second try) Hard, right Good; one wrong person of six makes
// the group Again. The card's memory, Fach and due day follow the model, and the log
// keeps the memory after the answer.
void tst_Lernkartei::memoryModelGradesEachJudgement_data()
{
    // Whether a group of six persons is practised or a single word.
    QTest::addColumn<bool>("conjugation");
    QTest::addColumn<bool>("accentsAllowed");
    QTest::addColumn<QList<QStringList>>("tries");
    QTest::addColumn<int>("grade");
    const QStringList forms = Etre.mid(2);
    QStringList oneWrong = forms;
    // Only vous is wrong. One person wrong makes the whole group Again.
    oneWrong[4] = QStringLiteral("xx");
    QTest::newRow("exact: Good") << false << false << QList<QStringList>{{"l'école"}} << int(drill::Grade::Good);
    // A tolerated missing accent is right only through leniency, so the grade is Hard.
    QTest::newRow("tolerance: Hard") << false << true << QList<QStringList>{{"l'ecole"}} << int(drill::Grade::Hard);
    // Corrected on the second try is also Hard.
    QTest::newRow("second try: Hard") << false << false << QList<QStringList>{{"l'ecole"}, {"l'école"}}
                                      << int(drill::Grade::Hard);
    QTest::newRow("wrong: Again") << false << false << QList<QStringList>{{"la fac"}} << int(drill::Grade::Again);
    QTest::newRow("group right: Good") << true << false << QList<QStringList>{forms} << int(drill::Grade::Good);
    QTest::newRow("one person of six wrong: Again") << true << false << QList<QStringList>{oneWrong}
                                                    << int(drill::Grade::Again);
}

void tst_Lernkartei::testDayBringsCardsBackBeforeIt_data()
{
    // Whether the memory model or the fixed boxes plan.
    QTest::addColumn<bool>("model");
    QTest::addColumn<int>("testIn"); // days from today
    // A new card known at once rests 2 days in the fixed boxes and longer under the
    // model; a test comes before that or long after.
    for (bool model : {true, false}) {
        const char *plan = model ? "model" : "fixed boxes";
        // Each day is run under both plans.
        QTest::addRow("%s, test tomorrow", plan) << model << 1;
        QTest::addRow("%s, test in 2 days", plan) << model << 2;
        QTest::addRow("%s, test in 5 days", plan) << model << 5;
        QTest::addRow("%s, test in 40 days", plan) << model << 40;
    }
}

void tst_Lernkartei::testDayBringsCardsBackBeforeIt()
{
    QFETCH(bool, model);
    QFETCH(int, testIn);
    Fixture fx;
    makeTenWords(fx);
    makeTenWords(fx, QStringLiteral("Ohne"));
    // The test day relative to today.
    const QDate test = Today.addDays(testIn);
    // Default Settings plan by the model.
    const drill::Settings settings = model ? drill::Settings() : fixedBoxes();
    {
        lernkartei::Store store(fx.dbPath());
        // The test day is set for "Zehn" in German to French only.
        store.setTestDay(QStringLiteral("Zehn"), Direction::GermanToFrench, test);
        // The test day reads back as it was set.
        QCOMPARE(store.testDay(QStringLiteral("Zehn"), Direction::GermanToFrench), test);
        // Per file and direction.
        QVERIFY(!store.testDay(QStringLiteral("Zehn"), Direction::FrenchToGerman).isValid());
        // The other file has no test day.
        QVERIFY(!store.testDay(QStringLiteral("Ohne"), Direction::GermanToFrench).isValid());
    }
    TestClock clock;
    // The same first answer to a new card, for a file with its test and one without.
    QDate due[2];
    // Index 0 is the file with a test, index 1 the one without.
    int i = 0;
    for (const QString &file : {QStringLiteral("Zehn"), QStringLiteral("Ohne")}) {
        // A new Lernkartei per file reads that file's test day from the store.
        drill::Lernkartei k(Direction::GermanToFrench, file, settings, clock.function(), fx.dbPath());
        QCOMPARE(k.testDay(), file == QLatin1String("Zehn") ? test : QDate());
        k.startRound();
        // The whole expected list is given, so the answer is right.
        const drill::Answer a = k.answer(k.card(k.round().current()).expected);
        QVERIFY(a.right && a.moved);
        // The due day as stored in the database.
        due[i++] = lernkartei::Store(fx.dbPath()).cards(file, Direction::GermanToFrench).value(k.card(a.card).record.key).due;
    }
    const QString days = due[0].toString(Qt::ISODate) + QStringLiteral(" with the test, ") + due[1].toString(Qt::ISODate)
                         + QStringLiteral(" without");
    // Back the day before the test at the latest, never before tomorrow, and never
    // later than without a test.
    QVERIFY2(due[0] <= qMax(test.addDays(-1), Today.addDays(1)), qPrintable(days));
    // Never sooner than tomorrow, even for a test tomorrow.
    QVERIFY2(due[0] >= Today.addDays(1), qPrintable(days));
    // The test can only bring a card back sooner.
    QVERIFY2(due[0] <= due[1], qPrintable(days));
    // Only the distant test checks the next answer as well.
    if (testIn == 40) {
        // Long before the test the plan is the usual one for a new card (its first
        // rests are the shortest there are) ...
        QCOMPARE(due[0], due[1]);
        // ... and the card's next answer, on its day, gets a shorter rest from the
        // model, which aims at 95 % until the test; the fixed boxes know no goal.
        QDate next[2];
        i = 0;
        // The next answers are given on the due day.
        clock.now = QDateTime(due[0], QTime(10, 0));
        for (const QString &file : {QStringLiteral("Zehn"), QStringLiteral("Ohne")}) {
            drill::Lernkartei k(Direction::GermanToFrench, file, settings, clock.function(), fx.dbPath());
            k.startRound();
            // The card is due, so the round is not empty.
            QVERIFY(!k.round().finished());
            const drill::Answer a = k.answer(k.card(k.round().current()).expected);
            QVERIFY(a.right && a.moved);
            next[i++] = lernkartei::Store(fx.dbPath()).cards(file, Direction::GermanToFrench).value(k.card(a.card).record.key).due;
        }
        const QString later = next[0].toString(Qt::ISODate) + QStringLiteral(" with the test, ")
                              + next[1].toString(Qt::ISODate) + QStringLiteral(" without");
        // The model shortens the rest for the test. The fixed boxes give the same day either way.
        QVERIFY2(model ? next[0] < next[1] : next[0] == next[1], qPrintable(later));
        // The second answer brings the card back before the test.
        QVERIFY2(next[0] < test, qPrintable(later));
    }

    // The test goes with its file.
    QCOMPARE(dropFile(FileType::Vocabulary, QStringLiteral("Zehn"), fx.dbPath()), DropOutcome::Dropped);
    // Dropping the file also removes its test day.
    QVERIFY(!lernkartei::Store(fx.dbPath()).testDay(QStringLiteral("Zehn"), Direction::GermanToFrench).isValid());
}

void tst_Lernkartei::memoryModelGradesEachJudgement()
{
    QFETCH(bool, conjugation);
    QFETCH(bool, accentsAllowed);
    QFETCH(QList<QStringList>, tries);
    QFETCH(int, grade);
    Fixture fx;
    makeWordsWithAccents(fx);
    importRows(FileType::Conjugation, QStringLiteral("Verben"), true, {Etre}, {}, fx.dbPath());
    const QString file = conjugation ? QStringLiteral("Verben") : QStringLiteral("Schule");
    TestClock clock;
    drill::Settings settings;
    // The default plan is the memory model.
    QCOMPARE(settings.plan, drill::PlanKind::MemoryModel);
    settings.tolerances.missingAccents = accentsAllowed;
    drill::Lernkartei k(conjugation ? Direction::Conjugation : Direction::GermanToFrench, file, settings,
                        clock.function(), fx.dbPath());
    k.startRound();
    drill::Answer a;
    // Tries are given without advancing the clock.
    for (const QStringList &typed : tries)
        a = k.answer(typed);
    // The last try is final.
    QVERIFY(!a.secondTry);
    const drill::MemoryModel model;
    // The first answer starts from an empty memory with 0 elapsed days and the row's grade.
    const drill::MemoryState expected = model.next({}, 0, drill::Grade(grade));
    // The rest in days for the default goal.
    const int days = model.intervalAfter({}, 0, drill::Grade(grade), drill::DefaultGoal);
    lernkartei::Store store(fx.dbPath());
    const lernkartei::Card card = store.cards(file, k.direction()).value(k.card(a.card).record.key);
    QCOMPARE(card.stability, expected.stability);
    QCOMPARE(card.difficulty, expected.difficulty);
    QCOMPARE(card.due, Today.addDays(days));
    // The Fach shown is derived from the rest in days.
    QCOMPARE(card.box, drill::fachOf(days));
    // planned records the day the plan was made.
    QCOMPARE(card.planned, Today);
    const auto row = logRows(fx, file).value(0);
    // The log row keeps the memory after the answer.
    QCOMPARE(row.value("Stabilitaet").toDouble(), expected.stability);
    QCOMPARE(row.value("Schwierigkeit").toDouble(), expected.difficulty);
    QCOMPARE(row.value("Faellig"), card.due.toString(Qt::ISODate));

    // The next day's answer plans from that memory, and its repeat the same day does not.
    clock.now = clock.now.addDays(days);
    // A new Lernkartei on the due day, after the rest has passed.
    drill::Lernkartei later(k.direction(), file, settings, clock.function(), fx.dbPath());
    later.startRound();
    QVERIFY(!later.round().finished());
    // The card is asked again as its own index.
    QCOMPARE(later.round().current(), a.card);
    const drill::Card &again = later.card(a.card);
    // Answered right, this answer moves the card.
    QVERIFY(later.answer(again.expected).moved);
    // The stored memory is the model's next state from the first one, after days elapsed and
    // graded Good.
    const drill::MemoryState next = model.next(expected, days, drill::Grade::Good);
    QCOMPARE(store.cards(file, k.direction()).value(again.record.key).stability, next.stability);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // With "--worker" and a path, this binary is the kill test's child. Otherwise it runs the
    // tests.
    if (argc == 3 && qstrcmp(argv[1], "--worker") == 0)
        return runWorker(QString::fromLocal8Bit(argv[2]));
    // One test object runs every slot in declaration order.
    tst_Lernkartei tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_lernkartei.moc"
