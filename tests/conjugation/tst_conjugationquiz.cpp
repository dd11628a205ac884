/*
 * Drives the conjugation quiz window end to end: each test writes a conjugation file of groups
 * through the fixture, opens the quiz on it, types into the seven answer boxes, presses Enter,
 * then reads the score labels, the correction window and the group asked next. The hidden
 * right-form labels plus the translation box reveal which group is being asked, so `asked`
 * rebuilds it in the stored layout. Random draws are steered by replacing the clock that
 * `RandomDraw` reads, and `cleanup` clears that replacement after every test function. `main`
 * gives the offscreen platform a screen wide enough for the correction window to sit beside the
 * quiz.
 */
#include "conjugation/conjugationfiles.h"
#include "support/fixture.h"

#include "conjugation/fieldchooser.h"
#include "conjugation/frmKAbfr.h"
#include "conjugation/frmKEing.h"
#include "conjugation/frmKFalsch.h"
#include "platform/messagebox.h"
#include "platform/randomdraw.h"
#include "platform/twips.h"
#include "store/sharedvariables.h"
#include "views/palette.h"
#include "views/recordview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTemporaryFile>
#include <QTimer>

namespace {
// Table name used both when the file is created and by the raw SQL in
// `groupsChangedMeanwhileAreDrawn`, so the two must stay equal.
const QString File = QStringLiteral("Verben");

// A stored group has eight fields: infinitive, translation, then the six persons je to ils;
// `answersOf` drops index 1, the translation.
const Group Etre{QStringLiteral("être"), QStringLiteral("sein"), QStringLiteral("suis"), QStringLiteral("es"),
                 QStringLiteral("est"), QStringLiteral("sommes"), QStringLiteral("êtes"), QStringLiteral("sont")};

// `CurrentTable` is set before the window is shown so the quiz opens this file; the wait matters
// because the focus checks need an active window, and a timeout only warns instead of failing.
frmKAbfr *openQuiz(const Fixture &fx, const QList<Group> &groups)
{
    makeConjugationFile(fx, File, groups);
    CurrentTable = File;
    frmKAbfr *quiz = Forms::show<frmKAbfr>();
    if (!QTest::qWaitForWindowActive(quiz))
        qWarning("the quiz did not become active");
    return quiz;
}

// Same order as `answersOf`: Text1 takes the infinitive, Text2 to Text7 take the six persons.
QList<QLineEdit *> answerBoxes(frmKAbfr *q) { return {q->Text1, q->Text2, q->Text3, q->Text4, q->Text5, q->Text6, q->Text7}; }
// Parallel to `answerBoxes`: Label15 holds the right infinitive, Label8 to Label13 the right
// persons.
QList<QLabel *> rightForms(frmKAbfr *q)
{
    return {q->Label15, q->Label8, q->Label9, q->Label10, q->Label11, q->Label12, q->Label13};
}

// The seven answers of a group, in the order of the answer boxes.
QStringList answersOf(const Group &g) { return QStringList{g[0]} + g.mid(2); }

// The group the quiz asks now, as the hidden labels and the translation show it.
Group asked(frmKAbfr *q)
{
    Group g;
    for (QLabel *l : rightForms(q))
        g.append(l->text());
    // Putting the translation at index 1 gives the stored layout, so the result compares directly
    // with a `Group` such as `Etre`.
    g.insert(1, q->Text8->text());
    return g;
}

// `answers` needs at least seven entries, one per box; a shorter list would index past its end.
void answer(frmKAbfr *q, const QStringList &answers)
{
    const auto boxes = answerBoxes(q);
    for (int i = 0; i < boxes.size(); ++i)
        typeText(boxes[i], answers[i]);
}

// One check step; "Weiter" in the modal "Richtig!" window is pressed as soon as it
// shows. True when it showed.
bool check(frmKAbfr *q)
{
    // `right` is captured by reference and only set if the "Richtig!" window exists when the zero
    // timer fires.
    bool right = false;
    // A zero timer fires in the first event loop that runs after the key press: inside the modal
    // window's loop when the group was right, otherwise in `processEvents` below, where no
    // frmRichtig is found.
    QTimer::singleShot(0, [&right] {
        if (Form *r = Forms::find(QStringLiteral("frmRichtig"))) {
            right = true;
            r->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        }
    });
    // Enter goes to the focused widget, as it would for the pupil, so the dialog's default button
    // handles it.
    QTest::keyClick(q->focusWidget() ? q->focusWidget() : q, Qt::Key_Return); // Enter presses "Prüfen u. Weiter"
    QCoreApplication::processEvents();
    return right;
}

// Order of the four figures: groups answered, right, wrong, percent.
QStringList score(frmKAbfr *q)
{
    return {q->lblAnzahl->text(), q->lblrichtig->text(), q->lblfalsch->text(), q->lblProzent->text()};
}

// A clock that moves on by a millisecond at every reading, so that every draw is
// seeded differently.
void steppingClock()
{
    // The counter is shared so it outlives this function and every copy of the lambda advances the
    // same value, 0.001 per reading.
    auto t = std::make_shared<double>(36000.0);
    RandomDrawTesting::setClock([t] { return *t += 0.001; });
}

// A time of day at which the draw over `count` rows gives row `k`.
double timeDrawing(int k, int count)
{
    // Scans upward from 1000.0 in steps of 0.001 until the draw gives `k`, and leaves the clock
    // fixed at that time. There is no upper bound, so `k` must be a row the draw can return, 0 to
    // `count` - 1.
    for (double t = 1000.0;; t += 0.001) {
        RandomDrawTesting::setClock([t] { return t; });
        if (RandomDraw().drawRow(count) == k)
            return t;
    }
}
} // namespace

// Each slot is one test function; the `_data` slots supply rows to the function of the same name.
class tst_ConjugationQuiz : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareTestApplication();
        // The German locale makes the percent label use a decimal comma, e.g. "66,7%" for two of
        // three right.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // Runs after every test function, so a clock fixed by one test never steers the draws of the
    // next.
    void cleanup() { RandomDrawTesting::setClock({}); }

    void windowAsDesigned();
    void checkStep_data();
    void checkStep();
    void correctionTakesAndGivesBackTheKeyboard_data();
    void correctionTakesAndGivesBackTheKeyboard();
    void scoreRowOnOneBaseline();
    void furtherWrongGroupFillsTheCorrectionAnew();
    void scoreAndEvaluation_data();
    void scoreAndEvaluation();
    void drawReachesEveryRowAndNoFurther();
    void groupsChangedMeanwhileAreDrawn();
    void translationBoxIsWritten();
    void emptyFile();
    void frenchVerbsEnteredAndDrilled();
};

void tst_ConjugationQuiz::windowAsDesigned()
{
    Fixture fx;
    frmKAbfr *q = openQuiz(fx, {Etre, frenchVerbs()[0]});
    QVERIFY(q->isWindow());
    // The offset is given in twips and converted to pixels, measured from the main window's client
    // origin.
    QCOMPARE(q->pos(), Forms::mainClientOrigin() + QPoint(twips::px(60), twips::px(345)));
    QCOMPARE(q->defaultButton(), q->Command30);
    QCOMPARE(q->Command29->text(), QStringLiteral("Fertig mit Lernen"));
    QCOMPARE(q->Command30->text(), QStringLiteral("Prüfen u. Weiter"));

    // The first question is the first group; the right forms stay out of sight.
    QCOMPARE(asked(q), Etre);
    for (QLabel *l : rightForms(q))
        QVERIFY(!l->isVisible());
    for (QLineEdit *box : answerBoxes(q)) {
        QCOMPARE(box->text(), QString());
        QCOMPARE(box->font().family(), QStringLiteral("Arial"));
        QCOMPARE(box->font().pointSizeF(), 9.75);
    }
    QVERIFY(!q->Text8->isReadOnly());
    // Before any answer the percent shows "100%" with no decimal; after answers it carries one
    // decimal, e.g. "100,0%".
    QCOMPARE(score(q), (QStringList{"0", "0", "0", "100%"}));
    QCOMPARE(q->lblRichtig2->text(), QStringLiteral("Richtig: "));
    QCOMPARE(q->lblAnzahl2->text(), QStringLiteral("Gelernte Vokabeln:"));
    QCOMPARE(q->lblAnzahl2->toolTip(), QStringLiteral("Anzahl der bis jetzt gelernten Vokabeln"));
    QCOMPARE(q->lblPr2->toolTip(), QStringLiteral("So viel Prozent war richtig"));

    // Tab order: Text1 first, then the person boxes, the two command buttons, the palette buttons
    // in their place order, and the translation box Text8 last.
    QCOMPARE(QApplication::focusWidget(), q->Text1);
    QList<QWidget *> expected{q->Text2, q->Text3, q->Text4, q->Text5, q->Text6, q->Text7, q->Command29, q->Command30};
    for (QPushButton *b : q->palette->buttonsInPlaceOrder())
        expected.append(b);
    expected.append(q->Text8);
    // One Tab per expected widget, checked after each press, so a single misplaced widget shows up
    // at its position.
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void tst_ConjugationQuiz::checkStep_data()
{
    QTest::addColumn<Group>("stored");
    QTest::addColumn<QStringList>("typed"); // infinitive, then the six persons
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("written");   // the correction window's two texts, when wrong
    QTest::addColumn<QString>("shouldBe");

    // The correction texts list only the six persons, never the infinitive, so a wrong infinitive
    // alone yields two equal lists.
    const QString etreRight = QStringLiteral("Richtig wäre gewesen: suis, es, est, sommes, êtes, sont");
    const QStringList etre = answersOf(Etre);
    // Copy of the right answers with one entry replaced: index 0 is the infinitive, 1 to 6 the
    // persons.
    auto with = [&](int i, const QString &v) {
        QStringList t = etre;
        t[i] = v;
        return t;
    };
    QTest::newRow("all seven right") << Etre << etre << true << QString() << QString();
    QTest::newRow("wrong infinitive only: the two lists are equal")
        << Etre << with(0, QStringLiteral("etre")) << false
        << QStringLiteral("Du hast geschrieben: suis, es, est, sommes, êtes, sont") << etreRight;
    QTest::newRow("one wrong person") << Etre << with(5, QStringLiteral("etes")) << false
                                      << QStringLiteral("Du hast geschrieben: suis, es, est, sommes, etes, sont") << etreRight;
    QTest::newRow("letter case counts") << Etre << with(1, QStringLiteral("Suis")) << false
                                        << QStringLiteral("Du hast geschrieben: Suis, es, est, sommes, êtes, sont") << etreRight;
    // The comparison is exact: the blank is not trimmed, and it shows up in the written list as
    // "es ,".
    QTest::newRow("a trailing blank counts") << Etre << with(2, QStringLiteral("es ")) << false
                                             << QStringLiteral("Du hast geschrieben: suis, es , est, sommes, êtes, sont")
                                             << etreRight;
    // `QStringList(6)` is six empty strings; joined with ", " they read ", , , , , ".
    QTest::newRow("all six persons left empty")
        << Etre << (QStringList{QStringLiteral("être")} + QStringList(6)) << false
        << QStringLiteral("Du hast geschrieben: , , , , , ") << etreRight;
    // Only the translation is set, and seven empty answers match the seven empty stored fields.
    QTest::newRow("an empty group is right when nothing is typed")
        << Group{QString(), QStringLiteral("nichts"), QString(), QString(), QString(), QString(), QString(), QString()}
        << QStringList(7) << true << QString() << QString();
}

void tst_ConjugationQuiz::checkStep()
{
    QFETCH(Group, stored);
    QFETCH(QStringList, typed);
    QFETCH(bool, right);
    QFETCH(QString, written);
    QFETCH(QString, shouldBe);
    Fixture fx;
    // A file of one group can only draw that group again, so what is asked after the check is
    // known.
    frmKAbfr *q = openQuiz(fx, {stored});
    answer(q, typed);

    QCOMPARE(check(q), right);
    // After one check: 1 of 1 right gives "100,0%", 0 of 1 gives "0,0%".
    const QStringList expectedScore = right ? QStringList{"1", "1", "0", "100,0%"} : QStringList{"1", "0", "1", "0,0%"};
    QCOMPARE(score(q), expectedScore);
    auto *correction = Forms::find<frmKFalsch>();
    // The correction window exists exactly when the answer was wrong.
    QCOMPARE(correction != nullptr, !right);
    if (correction) {
        QCOMPARE(correction->Label2->text(), written);
        QCOMPARE(correction->Label3->text(), shouldBe);
        QVERIFY(correction->isVisible());
    }
    // A file of one group asks it again, with empty boxes and the cursor in the first.
    QCOMPARE(asked(q), stored);
    for (QLineEdit *box : answerBoxes(q))
        QCOMPARE(box->text(), QString());
    // A wrong group hands the keyboard to the correction's "OK"; otherwise it stays in the first box.
    QCOMPARE(QApplication::focusWidget(), correction ? static_cast<QWidget *>(correction->Command1) : q->Text1);
}

void tst_ConjugationQuiz::correctionTakesAndGivesBackTheKeyboard_data()
{
    QTest::addColumn<QString>("way"); // how the pupil closes the correction
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("OK clicked") << "OK";
}

void tst_ConjugationQuiz::correctionTakesAndGivesBackTheKeyboard()
{
    QFETCH(QString, way);
    Fixture fx;
    frmKAbfr *q = openQuiz(fx, {Etre});
    // Seven "a" answers are wrong for every field of `Etre`, so the correction opens.
    answer(q, QStringList(7, QStringLiteral("a")));
    check(q);
    frmKFalsch *correction = Forms::find<frmKFalsch>();
    QVERIFY(correction && correction->isVisible());
    QCOMPARE(QApplication::focusWidget(), correction->Command1);
    QCOMPARE(correction->defaultButton(), correction->Command1);

    if (way == QLatin1String("OK"))
        correction->Command1->click();
    else
        QTest::keyClick(QApplication::focusWidget(), way == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmKFalsch")));
    QTRY_COMPARE(QApplication::focusWidget(), q->Text1);
    // The held key repeats into the quiz: no group is judged by it.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(q->Text1, &repeat);
    QCOMPARE(score(q), (QStringList{"1", "0", "1", "0,0%"}));
    // The next Enter the pupil presses judges the next group, as always.
    answer(q, answersOf(Etre));
    QVERIFY(check(q));
    // Two judged, one right: 1 / 2 gives "50,0%".
    QCOMPARE(score(q), (QStringList{"2", "1", "1", "50,0%"}));
    // A screen reader hears each figure with what it counts.
    QCOMPARE((QStringList{q->lblAnzahl->accessibleName(), q->lblrichtig->accessibleName(), q->lblfalsch->accessibleName(),
                          q->lblProzent->accessibleName()}),
             (QStringList{"Gelernte Vokabeln: 2", "Richtig: 1", "Falsch: 1", "Das sind: 50,0%"}));
}

void tst_ConjugationQuiz::scoreRowOnOneBaseline()
{
    Fixture fx;
    frmKAbfr *q = openQuiz(fx, {Etre});
    // Where each label's text begins, from the top of the window: the same for all.
    auto textTop = [q](QLabel *l) {
        // Spare vertical room in the label, placed by alignment: top 0, bottom all of it,
        // otherwise half. E.g. height 20 and font height 14 give free 6 and a centred offset of 3.
        const int free = l->height() - l->fontMetrics().height();
        const int offset = l->alignment() & Qt::AlignTop ? 0 : l->alignment() & Qt::AlignBottom ? free : free / 2;
        return l->y() + offset;
    };
    const QList<QLabel *> row{q->lblRichtig2, q->lblrichtig, q->lblFalsch2, q->lblfalsch,
                              q->lblPr2,      q->lblProzent, q->lblAnzahl2, q->lblAnzahl};
    for (QLabel *l : row)
        QVERIFY2(textTop(l) == textTop(q->lblFalsch2), qPrintable(l->objectName()));
}

void tst_ConjugationQuiz::furtherWrongGroupFillsTheCorrectionAnew()
{
    Fixture fx;
    frmKAbfr *q = openQuiz(fx, {Etre});
    answer(q, QStringList(7, QStringLiteral("a")));
    check(q);
    frmKFalsch *correction = Forms::find<frmKFalsch>();
    QVERIFY(correction);
    QVERIFY(QTest::qWaitForWindowExposed(correction));
    QCOMPARE(correction->Label2->text(), QStringLiteral("Du hast geschrieben: a, a, a, a, a, a"));

    answer(q, QStringList(7, QStringLiteral("b")));
    check(q);
    // The second wrong group reuses the open correction window rather than making another, and
    // replaces its text.
    QCOMPARE(Forms::find<frmKFalsch>(), correction);
    QCOMPARE(correction->Label2->text(), QStringLiteral("Du hast geschrieben: b, b, b, b, b, b"));
    QCOMPARE(score(q), (QStringList{"2", "0", "2", "0,0%"}));
    // The correction has the keyboard; it does not hide the pupil's boxes.
    QCOMPARE(QApplication::focusWidget(), correction->Command1);
    // Global rectangle from Text2's top left to Text7's bottom right, covering the six person
    // boxes.
    const QRect boxes = QRect(q->mapToGlobal(q->Text2->pos()), q->mapToGlobal(q->Text7->geometry().bottomRight()));
    QVERIFY(!correction->frameGeometry().intersects(boxes));
    // Needs the wide screen configured in `main`; the default offscreen screen has no room beside
    // the quiz.
    QVERIFY(correction->frameGeometry().left() > q->frameGeometry().right());

    correction->Command1->click();
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmKFalsch")));
}

void tst_ConjugationQuiz::scoreAndEvaluation_data()
{
    // Each character is one check step: R types the right forms, W types wrong ones.
    QTest::addColumn<QString>("answers"); // R right, W wrong
    QTest::addColumn<QStringList>("evaluation");
    QTest::newRow("before any answer") << ""
                                       << QStringList{"Insgesamt gelernt: 0", "Davon richtig beanwortet: 0",
                                                      "Das sind 100%", "Davon falsch beantwortet: 0"};
    QTest::newRow("two of three") << "RWR"
                                  << QStringList{"Insgesamt gelernt: 3", "Davon richtig beanwortet: 2",
                                                 "Das sind 66,7%", "Davon falsch beantwortet: 1"};
}

void tst_ConjugationQuiz::scoreAndEvaluation()
{
    QFETCH(QString, answers);
    QFETCH(QStringList, evaluation);
    Fixture fx;
    frmKAbfr *q = openQuiz(fx, {Etre});
    for (QChar a : answers) {
        // Seven "x" answers are wrong for `Etre`, so every W step must report false.
        answer(q, a == QLatin1Char('R') ? answersOf(Etre) : QStringList(7, QStringLiteral("x")));
        QCOMPARE(check(q), a == QLatin1Char('R'));
    }
    if (answers == QLatin1String("RWR"))
        QCOMPARE(score(q), (QStringList{"3", "2", "1", "66,7%"}));

    // Enter on the focused "Fertig mit Lernen" ends the drill.
    q->Command29->setFocus();
    QTest::keyClick(q->Command29, Qt::Key_Return);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmKAbfr")));
    Form *e = Forms::find(QStringLiteral("frmKAusw"));
    QVERIFY(e);
    QVERIFY(e->isVisible());
    QStringList shown;
    // Labels are read in the order of the `evaluation` column: total, right, percent, wrong.
    for (const char *name : {"lblinsgesammt", "lblrichtig", "lblProzent", "lblfalsch"})
        shown.append(e->findChild<QLabel *>(QString::fromUtf8(name))->text());
    QCOMPARE(shown, evaluation);

    // Its score ended with the window: opened again, it starts at 0.
    q = Forms::show<frmKAbfr>();
    QCOMPARE(score(q), (QStringList{"0", "0", "0", "100%"}));
}

void tst_ConjugationQuiz::drawReachesEveryRowAndNoFurther()
{
    Fixture fx;
    const QList<Group> groups = frenchVerbs().mid(0, 3);
    frmKAbfr *q = openQuiz(fx, groups);

    // The last row, drawn as the last of three.
    const double last = timeDrawing(2, 3);
    RandomDrawTesting::setClock([last] { return last; });
    check(q);
    QCOMPARE(asked(q), groups[2]);

    // A stepping clock varies the seed for each of the 60 draws; every drawn group must be one of
    // the three, and all three must appear.
    steppingClock();
    QSet<QString> seen;
    for (int i = 0; i < 60; ++i) {
        check(q);
        const Group g = asked(q);
        QVERIFY2(groups.contains(g), qPrintable(g.join(QLatin1Char('|'))));
        seen.insert(g[0]);
    }
    QCOMPARE(seen.size(), 3);
}

void tst_ConjugationQuiz::groupsChangedMeanwhileAreDrawn()
{
    Fixture fx;
    const QList<Group> verbs = frenchVerbs();
    frmKAbfr *q = openQuiz(fx, {verbs[0]});
    // Writes a group straight into the table with SQL, outside the quiz, in the stored eight-field
    // order.
    auto insert = [&](const Group &g) {
        QVariantList values;
        for (const QString &v : g)
            values.append(v);
        fx.exec(QStringLiteral("INSERT INTO \"Verben\" VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), values);
    };

    // Two groups added elsewhere: the draw counts them.
    insert(verbs[1]);
    insert(verbs[2]);
    // After the two inserts the file holds three rows, and a draw landing on index 2 must reach
    // the third group.
    const double third = timeDrawing(2, 3);
    RandomDrawTesting::setClock([third] { return third; });
    check(q);
    QCOMPARE(asked(q), verbs[2]);

    // One deleted and another added: the same count, yet the draw lands on the
    // groups as they are in the file now.
    fx.exec(QStringLiteral("DELETE FROM \"Verben\" WHERE Infinitiv = ?"), {verbs[1][0]});
    insert(verbs[3]);
    check(q);
    QCOMPARE(asked(q), verbs[3]);
    // The changes must pass without any message box being shown.
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_ConjugationQuiz::translationBoxIsWritten()
{
    Fixture fx;
    frmKAbfr *q = openQuiz(fx, {Etre});
    // Whatever is in the translation box when the group is checked ends up in the row's second
    // column.
    q->Text8->setText(QStringLiteral("sein (Hilfsverb)"));
    check(q);
    QCOMPARE(fx.rows(File)[0][1], QStringLiteral("sein (Hilfsverb)"));
}

void tst_ConjugationQuiz::emptyFile()
{
    Fixture fx;
    frmKAbfr *q = openQuiz(fx, {});
    // `Group(8)` is eight empty strings: with no rows, every label and the translation box stay
    // empty.
    QCOMPARE(asked(q), Group(8));
    // Nothing typed against nothing stored is right; then the pupil is told once.
    QVERIFY(check(q));
    auto told = MessageBoxTesting::takeShown();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].text, QStringLiteral("In dieser Konjugationsdatei gibt es noch keine Konjugationsgruppen. Gib sie "
                                          "zuerst in der Konjugations-Eingabe ein."));
    answer(q, QStringList(7, QStringLiteral("x")));
    QVERIFY(!check(q));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty()); // told once is enough
    // Two checks, one right and one wrong: "50,0%".
    QCOMPARE(score(q), (QStringList{"2", "1", "1", "50,0%"}));
}

void tst_ConjugationQuiz::frenchVerbsEnteredAndDrilled()
{
    // The pupil types real verbs into a new file, the accented letters from the
    // palette through the field chooser, then drills them.
    Fixture fx;
    // The file starts with no rows, so every group in it comes from what the entry form saves.
    makeConjugationFile(fx, File, {});
    CurrentTable = File;
    frmKEing *entry = Forms::show<frmKEing>();
    // Letters in this set go through the palette and field chooser; every other letter is typed
    // straight into its box.
    const QString accents = QStringLiteral("éèêçî");
    const QList<QLineEdit *> boxes{entry->txtInf, entry->txtje,   entry->txttu,  entry->txtil,
                                   entry->txtnous, entry->txtvous, entry->txtils};
    for (const Group &g : frenchVerbs()) {
        // Clicked once per group, before its translation and forms are typed.
        entry->cmdEinfügen->click();
        typeText(entry->Text1, g[1]);
        const QStringList forms = answersOf(g);
        for (int field = 0; field < 7; ++field) {
            for (QChar c : forms[field]) {
                if (!accents.contains(c)) {
                    typeText(boxes[field], QString(c));
                    continue;
                }
                // The palette button opens the frmKEingD chooser; Down is pressed field + 1 times,
                // e.g. twice for the tu box (field 1), and Space on Command1 confirms.
                entry->palette->button(c)->click();
                auto *chooser = dynamic_cast<FieldChooser *>(Forms::find(QStringLiteral("frmKEingD")));
                QVERIFY(chooser);
                chooser->Combo1->setFocus();
                for (int i = 0; i <= field; ++i)
                    QTest::keyClick(chooser->Combo1, Qt::Key_Down);
                QTest::keyClick(chooser->Command1, Qt::Key_Space);
            }
        }
    }
    // After "Fertig" the saved rows must equal `frenchVerbs()` in order, and the quiz window must
    // be open.
    entry->cmdFertig->click();
    QCOMPARE(fx.rows(File), frenchVerbs());

    frmKAbfr *q = Forms::find<frmKAbfr>();
    QVERIFY(q);
    steppingClock();
    QSet<QString> drilled;
    // Stops after 40 steps or once four different infinitives have been asked and answered,
    // whichever comes first.
    for (int step = 0; step < 40 && drilled.size() < 4; ++step) {
        const Group g = asked(q);
        const QStringList forms = answersOf(g);
        // The infinitive's accent comes from the quiz's own palette and chooser.
        const qsizetype accent = std::find_if(forms[0].cbegin(), forms[0].cend(),
                                              [&](QChar c) { return accents.contains(c); })
                                 - forms[0].cbegin();
        // Only the infinitive's first accent goes through the quiz's own palette and the frmKAbDia
        // chooser; the text before and after it is typed.
        if (accent < forms[0].size()) {
            typeText(q->Text1, forms[0].left(accent));
            q->palette->button(forms[0][accent])->click();
            auto *chooser = dynamic_cast<FieldChooser *>(Forms::find(QStringLiteral("frmKAbDia")));
            QVERIFY(chooser);
            QTest::keyClick(chooser->Combo1, Qt::Key_Down);
            chooser->Command1->click();
            typeText(q->Text1, forms[0].mid(accent + 1));
        } else {
            typeText(q->Text1, forms[0]);
        }
        for (int field = 1; field < 7; ++field)
            typeText(answerBoxes(q)[field], forms[field]);
        QVERIFY2(check(q), qPrintable(g.join(QLatin1Char('|'))));
        drilled.insert(g[0]);
    }
    QCOMPARE(drilled.size(), 4);
    // Every drilled group was typed right, so the wrong count stays at zero.
    QCOMPARE(q->lblfalsch->text(), QStringLiteral("0"));
}

int main(int argc, char *argv[])
{
    // A pupil's screen, wide enough for the correction window beside the quiz (the
    // offscreen platform's own screen is narrower than any the program is used on).
    QTemporaryFile screens;
    // Only under the offscreen platform: a config file describes one 1280 by 1024 screen at 96
    // dpi. It must be in place before `QApplication` is built, and `screens` lives in `main` so
    // the file exists while the app runs.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        screens.write(R"({"screens": [{"name": "pupil", "x": 0, "y": 0, "width": 1280, "height": 1024,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    QApplication app(argc, argv);
    prepareTestApplication();
    tst_ConjugationQuiz tc;
    // Qt Test macro that records this source's folder for locating test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_conjugationquiz.moc"
