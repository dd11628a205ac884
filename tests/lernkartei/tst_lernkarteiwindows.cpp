// the Lernkartei's windows, driven as a pupil does: from the menu command to
// the chooser, through a round by keyboard alone, to the summary, the progress
// charts and the settings; every value readable by a screen reader.
#include "support/fixture.h"
#include "support/keyboard.h"

#include "drill/lernkarteisettings.h"
#include "lernkartei/lernfortschritt.h"
#include "lernkartei/lernkarteiwindows.h"
#include "lernkartei/speech.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "store/fileoperations.h"
#include "shell/commands.h"
#include "store/exchange.h"
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "store/lernkarteistore.h"
#include "vocabulary/frmlernausw.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDateEdit>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

namespace {
// Imports ten word pairs as the vocabulary file "Zehn", from mot1/Wort1 to mot10/Wort10.
void makeWords(Fixture &fx)
{
    QVector<QStringList> rows;
    for (int i = 1; i <= 10; ++i)
        rows.append({QStringLiteral("mot%1").arg(i), QStringLiteral("Wort%1").arg(i)});
    // The third pair becomes la maison/das Haus, so the third question is "das Haus" and a French
    // answer without its article can be tested.
    rows[2] = {QStringLiteral("la maison"), QStringLiteral("das Haus")};
    importRows(FileType::Vocabulary, QStringLiteral("Zehn"), true, rows, {}, fx.dbPath());
}

// Inverts makeWords for the questions in the German-to-French direction.
QString frenchFor(const QString &german)
{
    if (german == QLatin1String("das Haus"))
        return QStringLiteral("la maison");
    // mid(4) drops the four letters of "Wort" and keeps the number, so "Wort10" gives "mot10". Any
    // other question that does not start with "Wort" would give a wrong answer here.
    return QStringLiteral("mot") + german.mid(4);
}

// The window gets the keyboard, as the window manager gives it to a new window.
void activate(QWidget *w)
{
    // The result of the wait is thrown away, so a slow window manager does not fail the test at
    // this point; later focus checks catch a window that never became active.
    QApplication::setActiveWindow(w->window());
    (void)QTest::qWaitForWindowActive(w->window());
}

// Opens the chooser by its menu command, picks the file and goes on with Enter.
LernkarteiUebung *openPractice(const char *command, const QString &file, bool frenchToGerman = false)
{
    // Goes through the same command path that the menu uses. commandForMenu is dereferenced
    // without a check, so the menu name must exist.
    giveCommand(*commandForMenu(command), Via::Menu);
    // Looks first at the window that holds the keyboard focus, and otherwise at every loaded form.
    auto *chooser = qobject_cast<LernkarteiWahl *>(QApplication::focusWidget() ? QApplication::focusWidget()->window()
                                                                                : nullptr);
    if (!chooser)
        for (Form *f : Forms::loaded())
            if ((chooser = qobject_cast<LernkarteiWahl *>(f)))
                break;
    if (!chooser)
        return nullptr;
    // Files are found by their item data. The item text also carries the day's counts, such as
    // "Zehn – 0 fällig, 10 neu", so it cannot be matched by name.
    chooser->cboDatei->setCurrentIndex(chooser->cboDatei->findData(file));
    if (frenchToGerman)
        chooser->optFranzösischDeutsch->setChecked(true);
    // Return in the combo box triggers the chooser's default button, which opens the practice
    // window.
    QTest::keyClick(chooser->cboDatei, Qt::Key_Return);
    for (Form *f : Forms::loaded())
        if (auto *p = qobject_cast<LernkarteiUebung *>(f)) {
            // Activates the practice window, so the key clicks the caller sends next reach its
            // answer box.
            activate(p);
            return p;
        }
    return nullptr;
}

// Types into the box that has the keyboard and presses Enter there.
void answerWith(const QString &text)
{
    // QVERIFY in this void helper returns only from the helper. The failure is recorded, but the
    // calling test goes on.
    QWidget *box = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(box));
    // Types character by character with the support keyboard helper, as a pupil would.
    type(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Return in whatever widget holds the focus. Depending on the state this moves on after a verdict,
// submits the box's text again after a near miss, or confirms.
void goOn() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

// Every visible label of a window that shows text lets a screen reader hear it,
// and no accessible name carries an access key's ampersand.
void checkAccessible(QWidget *window)
{
    // The window title's accessible name must not carry an access key's ampersand.
    QVERIFY(!window->accessibleName().contains(QLatin1Char('&')));
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // isVisibleTo(window) skips widgets hidden inside the window even when the window itself
        // is not on screen.
        if (!w->isVisibleTo(window))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        QVERIFY(face);
        const QString name = face->text(QAccessible::Name);
        QVERIFY2(!name.contains(QLatin1Char('&')), qPrintable(w->objectName() + QLatin1Char(' ') + name));
        // A label that has text and no buddy must have its text in its accessible name. A label
        // ending in ':' is exempt, since it captions a neighbouring field rather than stating a
        // value.
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty() && !label->buddy())
            QVERIFY2(name.contains(label->text()) || label->text().endsWith(QLatin1Char(':')),
                     qPrintable(label->objectName() + QStringLiteral(": ") + name));
    }
}
} // namespace

class tst_LernkarteiWindows : public QObject {
    Q_OBJECT
private slots:
    // Points the user-scope native settings at a temporary folder, so the tests never touch the
    // real settings.
    void initTestCase()
    {
        prepareTestApplication();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // Pretends a French voice is present until a test changes that.
        speech::setStateForTesting(speech::State::Available);
    }
    void init()
    {
        // Every test function starts from a new database.
        fx = new Fixture;
        // Clears the settings left by the test before and saves the default drill settings. The
        // plan, goal, new cards per day, tolerances and reading aloud therefore all start from
        // their defaults.
        QSettings(QStringLiteral("Sprachwabe"), QStringLiteral("Lernkartei")).clear();
        drill::saveSettings({});
        // Set again for each test, because some tests switch speech to Missing or Searching.
        speech::setStateForTesting(speech::State::Available);
    }
    void cleanup() { delete fx; }

    void choosers_data();
    void choosers();
    void roundFromTheKeyboardAlone();
    void windowReusedForAFileWithCardsTakesAnswers();
    void dayDoneOffersMoreNewCardsAndFreePractice();
    void chooserCountsTodayAndRemembersTheLastChoice();
    void learningModeLeadsToTheLernkartei();
    void conjugationGroupMarksWrongPersons();
    void summaryPrintsToPdf();
    void settingsAreKeptAndTolerancesAct();
    void readingAloud();
    void choosingRoundFromTheKeyboard();
    void listeningRoundWithTheSpeechSeam();
    void progressWindowShowsBoxesAndDays();
    void secondTryAndOverride();
    void deletedFileEndsTheRound();

private:
    Fixture *fx = nullptr;
    QTemporaryDir m_settings;
};

// Four menu commands, the practice and progress choosers for words and for verbs. Each row gives
// the expected caption, the combo items joined by commas, and whether the direction choice exists.
void tst_LernkarteiWindows::choosers_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("files");
    QTest::addColumn<bool>("directions");
    // The sample files come with the Fixture. Since nothing has been answered, each shows 0 due
    // and 10 new.
    QTest::newRow("words, practice") << "mnuVLernkartei" << "Lernkartei" << "Beispiel_Lektion1 – 0 fällig, 10 neu" << true;
    QTest::newRow("words, progress") << "mnuVLernfortschritt" << "Lernfortschritt" << "Beispiel_Lektion1 – 0 fällig, 10 neu"
                                     << true;
    QTest::newRow("verbs, practice") << "mnuKLernkartei" << "Lernkartei" << "Beispiel_Verben – 0 fällig, 10 neu" << false;
    QTest::newRow("verbs, progress") << "mnuKLernfortschritt" << "Lernfortschritt" << "Beispiel_Verben – 0 fällig, 10 neu"
                                     << false;
}

void tst_LernkarteiWindows::choosers()
{
    QFETCH(QString, command);
    // commandForMenu takes a C string, so the QString from the data row is converted first.
    giveCommand(*commandForMenu(command.toUtf8().constData()), Via::Menu);
    LernkarteiWahl *chooser = nullptr;
    // If several choosers are loaded, the last one found is checked.
    for (Form *f : Forms::loaded())
        if (auto *c = qobject_cast<LernkarteiWahl *>(f))
            chooser = c;
    QVERIFY(chooser);
    QTEST(chooser->windowTitle(), "caption");
    QStringList files;
    for (int i = 0; i < chooser->cboDatei->count(); ++i)
        files.append(chooser->cboDatei->itemText(i));
    QTEST(files.join(QLatin1Char(',')), "files");
    // A verb chooser has no direction buttons at all, so the existence of the button is compared
    // as a bool.
    QTEST(chooser->optDeutschFranzösisch != nullptr, "directions");
    if (chooser->optDeutschFranzösisch) {
        QVERIFY(chooser->optDeutschFranzösisch->isChecked());
        // The button texts carry the access-key ampersand; checkAccessible below makes sure the
        // accessible names do not.
        QCOMPARE(chooser->optDeutschFranzösisch->text(), QStringLiteral("&Deutsch → Französisch"));
        QCOMPARE(chooser->optFranzösischDeutsch->text(), QStringLiteral("&Französisch → Deutsch"));
    }
    QCOMPARE(chooser->defaultButton(), chooser->cmdWeiter);
    // The ampersand is removed before comparing, so the test does not depend on which letter is
    // the access key.
    QCOMPARE(chooser->cmdWeiter->text().remove(QLatin1Char('&')), QStringLiteral("Weiter"));
    checkAccessible(chooser);
}

void tst_LernkarteiWindows::roundFromTheKeyboardAlone()
{
    makeWords(*fx);
    // The boxes' fixed rests, so that the summary's days are the boxes' own.
    drill::Settings fixed = drill::loadSettings();
    fixed.plan = drill::PlanKind::FixedBoxes;
    drill::saveSettings(fixed);
    LernkarteiUebung *p = openPractice("mnuVLernkartei", QStringLiteral("Zehn"));
    QVERIFY(p);
    QCOMPARE(p->windowTitle(), QStringLiteral("Lernkartei – Zehn"));
    // Opening the round puts the keyboard straight into the first answer box.
    QCOMPARE(QApplication::focusWidget(), p->txtAntworten.first());
    // Ten new cards for a fresh file, the default number of new cards per day.
    QCOMPARE(p->lblRunde->text(), QStringLiteral("Frage 1 von 10 · 0 falsch"));
    QCOMPARE(p->lblFrage->accessibleName(), QStringLiteral("Frage: Wort1"));
    QCOMPARE(p->defaultButton(), p->cmdPrüfen);
    QCOMPARE(p->cmdPrüfen->text(), QStringLiteral("Prüfen"));

    // The palette types into the answer and leaves the keyboard there.
    QPushButton *eAcute = nullptr;
    // The palette button is found by its character, since no name for it is used here.
    for (QPushButton *b : p->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("é"))
            eAcute = b;
    QVERIFY(eAcute);
    // A mouse click on the palette must insert the character and leave the focus in the answer
    // box. The box is cleared afterwards so the first real answer does not start with "é".
    QTest::mouseClick(eAcute, Qt::LeftButton);
    QCOMPARE(p->txtAntworten.first()->text(), QStringLiteral("é"));
    QCOMPARE(QApplication::focusWidget(), p->txtAntworten.first());
    p->txtAntworten.first()->clear();

    // One question's plan: what the pupil types, the final verdict expected, and the explanation
    // expected with it.
    struct Step {
        QString typed;
        QString verdict;
        QString explanation;
    };
    int asked = 0;
    QStringList questions;
    // The practice window closes when the round ends and the summary opens, which ends this loop.
    while (Forms::find<LernkarteiUebung>()) {
        // Ten cards plus two repeats make twelve questions; more than that would mean the round
        // never ends.
        QVERIFY(++asked <= 12);
        const QString question = p->lblFrage->text();
        questions.append(question);
        const QString right = frenchFor(question);
        Step step{right, QStringLiteral("Richtig!"), QString()};
        // "Mot2" differs from "mot2" only by case, so the first try is a near miss with a case
        // explanation.
        if (asked == 2)
            step = {QStringLiteral("Mot2"), QStringLiteral("Falsch"), QStringLiteral("Groß-/Kleinschreibung")};
        // "maison" lacks the article of "la maison", so the explanation names the missing "la".
        if (asked == 3)
            step = {QStringLiteral("maison"), QStringLiteral("Falsch"), QStringLiteral("Artikel fehlt: la")};
        answerWith(step.typed);
        if (step.verdict == QLatin1String("Falsch")) {
            // Almost right: explained, without the answer, and the pupil may try once
            // more; the same answer again is wrong.
            QCOMPARE(p->lblUrteil->text(), QStringLiteral("Fast! Noch ein Versuch"));
            QCOMPARE(p->lblErklärung->text(), step.explanation);
            QCOMPARE(p->lblLösung->text(), QString());
            QVERIFY(!p->txtAntworten.first()->isReadOnly());
            QCOMPARE(QApplication::focusWidget(), p->txtAntworten.first());
            checkAccessible(p);
            // The box still holds the same text, so Return submits it again. That second try turns
            // the near miss into a plain "Falsch".
            goOn();
        }
        QCOMPARE(p->lblUrteil->text(), step.verdict);
        QCOMPARE(p->lblUrteil->accessibleName(), QStringLiteral("Ergebnis: ") + step.verdict);
        QCOMPARE(p->lblErklärung->text(), step.explanation);
        // The solution appears only after the final verdict, never on the near miss.
        QCOMPARE(p->lblLösung->text(), QStringLiteral("Richtig ist: ") + right);
        QCOMPARE(p->lblEingabe->text(), QStringLiteral("Du hast geschrieben: ") + step.typed);
        // The verdict stays in the window, the keyboard in the answer, the answer as typed.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QApplication::focusWidget(), p->txtAntworten.first());
        QVERIFY(p->txtAntworten.first()->isReadOnly());
        // After two wrong answers the round has grown from 10 to 12 questions, one repeat per
        // wrong card.
        if (asked == 3)
            QCOMPARE(p->lblRunde->text(), QStringLiteral("Frage 3 von 12 · 2 falsch"));
        checkAccessible(p);
        goOn();
    }
    QCOMPARE(asked, 12);
    // Each wrong word back three questions later.
    QCOMPARE(questions.mid(0, 7), (QStringList{"Wort1", "Wort2", "das Haus", "Wort4", "Wort2", "das Haus", "Wort5"}));

    auto *summary = Forms::find<LernkarteiErgebnis>();
    QVERIFY(summary);
    QCOMPARE(summary->windowTitle(), QStringLiteral("Lernkartei – Ergebnis"));
    // The first answers apart from the repeats, where the cards went and when they come back.
    QCOMPARE(summary->lblKarten->text(), QStringLiteral("10"));
    // Eight of the ten first answers were right; the two repeats are counted apart below.
    QCOMPARE(summary->lblErstesMal->text(), QStringLiteral("8 von 10"));
    QCOMPARE(summary->lblErstesMal->accessibleName(), QStringLiteral("Beim ersten Mal richtig: 8 von 10"));
    QCOMPARE(summary->lblWiederholungen->text(), QStringLiteral("2 (2 richtig, 0 falsch)"));
    // With fixed boxes, the two cards first answered wrong stay in Fach 1 and the eight right ones
    // move to Fach 2.
    QCOMPARE(summary->lblFächer->text(), QStringLiteral("2 × Fach 1, 8 × Fach 2"));
    // Fach 1 rests one day and Fach 2 two days, so the dates are tomorrow and the day after
    // tomorrow in dd.MM.yyyy.
    QCOMPARE(summary->lblFällig->text(),
             QStringLiteral("morgen: 2 Karten, am %1: 8 Karten")
                 .arg(QDate::currentDate().addDays(2).toString(QStringLiteral("dd.MM.yyyy"))));
    // The mistakes table lists each wrong card once, in the order it was asked, with the German
    // question first and the French answer second.
    QCOMPARE(summary->grdFehler->rowCount(), 2);
    QCOMPARE(summary->grdFehler->item(0, 0)->text(), QStringLiteral("Wort2"));
    QCOMPARE(summary->grdFehler->item(0, 1)->text(), QStringLiteral("mot2"));
    QCOMPARE(summary->grdFehler->item(1, 0)->text(), QStringLiteral("das Haus"));
    QCOMPARE(summary->grdFehler->item(1, 1)->text(), QStringLiteral("la maison"));
    checkAccessible(summary);

    // Only the mistakes again: a round of the two.
    QTest::mouseClick(summary->cmdNochEinmal, Qt::LeftButton);
    // The window is looked up again rather than taken from the old pointer.
    p = Forms::find<LernkarteiUebung>();
    QVERIFY(p);
    activate(p);
    QCOMPARE(p->lblRunde->text(), QStringLiteral("Frage 1 von 2 · 0 falsch"));
    QCOMPARE(p->lblFrage->text(), QStringLiteral("Wort2"));
    // "Runde beenden" ends it after one answer and keeps that answer.
    answerWith(QStringLiteral("mot2"));
    QTest::mouseClick(p->cmdBeenden, Qt::LeftButton);
    summary = Forms::find<LernkarteiErgebnis>();
    QVERIFY(summary);
    QCOMPARE(summary->lblErstesMal->text(), QStringLiteral("1 von 1"));
    QCOMPARE(summary->lblWiederholungen->text(), QStringLiteral("keine"));
    // A round of mistakes only is expected to leave every card where it was.
    QCOMPARE(summary->lblFächer->text(), QStringLiteral("unverändert (diese Runde verschiebt keine Karte)"));
    // No mistake in this round: the table says so.
    QCOMPARE(summary->grdFehler->rowCount(), 1);
    QCOMPARE(summary->grdFehler->item(0, 0)->text(), QStringLiteral("Keine Fehler"));
    // With no mistake left to repeat, the "again" button is disabled.
    QVERIFY(!summary->cmdNochEinmal->isEnabled());
    // The round had two cards; it was ended after one of them.
    QCOMPARE(summary->lblKarten->text(), QStringLiteral("2, davon 1 geübt"));
}

void tst_LernkarteiWindows::windowReusedForAFileWithCardsTakesAnswers()
{
    makeWords(*fx);
    // A vocabulary file with no words, entered in TabName, so the chooser offers it.
    fx->makeVocabulary(QStringLiteral("Leer"), 0);
    fx->exec(QStringLiteral("INSERT INTO TabName VALUES ('Leer')"));
    LernkarteiUebung *p = openPractice("mnuVLernkartei", QStringLiteral("Leer"));
    QVERIFY(p);
    // With no cards, answering is off and the end button is named as a plain close.
    QVERIFY(!p->cmdPrüfen->isEnabled());
    QVERIFY(!p->txtAntworten.first()->isEnabled());
    QCOMPARE(p->cmdBeenden->accessibleName(), QStringLiteral("Schließen"));
    // Chosen again while that window is still open: the same window, now for answers.
    QCOMPARE(openPractice("mnuVLernkartei", QStringLiteral("Zehn")), p);
    QVERIFY(p->cmdPrüfen->isEnabled());
    QVERIFY(p->txtAntworten.first()->isEnabled());
    // The visible text carries the access key; the accessible name is the same words without the
    // ampersand.
    QCOMPARE(p->cmdBeenden->text(), QStringLiteral("Runde &beenden"));
    QCOMPARE(p->cmdBeenden->accessibleName(), QStringLiteral("Runde beenden"));
    QCOMPARE(p->lblRunde->text(), QStringLiteral("Frage 1 von 10 · 0 falsch"));
    answerWith(QStringLiteral("mot1"));
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Richtig!"));
}

// When the day's new cards are used up and nothing is due, the pupil is not sent
// away while cards were never asked: ten more new ones, or every card freely, which
// moves no card and writes nothing.
void tst_LernkarteiWindows::dayDoneOffersMoreNewCardsAndFreePractice()
{
    // Fifteen words, so that five remain never asked after the day's ten.
    QVector<QStringList> rows;
    for (int i = 1; i <= 15; ++i)
        rows.append({QStringLiteral("mot%1").arg(i), QStringLiteral("Wort%1").arg(i)});
    importRows(FileType::Vocabulary, QStringLiteral("Fuenfzehn"), true, rows, {}, fx->dbPath());
    {
        // The day's ten new cards, answered right.
        drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Fuenfzehn"), {},
                            [] { return QDateTime::currentDateTime(); }, fx->dbPath());
        k.startRound();
        // Ten cards: the default number of new cards per day.
        QCOMPARE(k.round().size(), 10);
        // Each card is answered with its first expected value, so every answer is right.
        while (!k.round().finished())
            k.answer({k.card(k.round().current()).expected.value(0)});
    }
    {
        giveCommand(*commandForMenu("mnuVLernkartei"), Via::Menu);
        // The practice chooser is found by its form name. dynamic_cast yields null if that form is
        // not a LernkarteiWahl.
        auto *c = dynamic_cast<LernkarteiWahl *>(Forms::find(QString::fromUtf8(LernkarteiWahl::PracticeVocabularyName)));
        QVERIFY(c);
        c->cboDatei->setCurrentIndex(c->cboDatei->findData(QStringLiteral("Fuenfzehn")));
        // Nothing is due and the day's new cards are used up, yet the label still reports the five
        // never asked.
        QCOMPARE(c->cboDatei->currentText(), QStringLiteral("Fuenfzehn – 0 fällig, 0 neu"));
        QCOMPARE(c->lblHeute->text(),
                 QStringLiteral("Heute: nichts fällig, die neuen Karten für heute sind geschafft (noch 5 nie gefragt)"));
        // Closes this chooser, so openPractice below opens it afresh from the menu command.
        Forms::unload(c->name());
    }
    // Answers each question right and moves on while the practice window exists and answering is
    // enabled. The post-increment caps the loop at 30 answers, so a round that never ends fails
    // the later checks instead of hanging.
    auto answerAll = [](LernkarteiUebung *p) {
        int asked = 0;
        while (Forms::find<LernkarteiUebung>() && p->cmdPrüfen->isEnabled() && asked++ < 30) {
            answerWith(frenchFor(p->lblFrage->text()));
            goOn();
        }
    };

    LernkarteiUebung *p = openPractice("mnuVLernkartei", QStringLiteral("Fuenfzehn"));
    QVERIFY(p);
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Die neuen Karten für heute sind geschafft, und fällig ist heute nichts "
                                                  "mehr. Noch nie gefragt: 5 Karten."));
    QVERIFY(p->cmdMehrNeue->isVisible());
    QVERIFY(p->cmdFreiÜben->isVisible());
    QCOMPARE(p->cmdMehrNeue->accessibleName(), QStringLiteral("5 weitere neue Karten"));
    QCOMPARE(p->cmdFreiÜben->accessibleName(), QStringLiteral("Alle Karten dieser Datei frei üben"));
    // The focus starts on the more-cards button, so Space alone takes it.
    QCOMPARE(QApplication::focusWidget(), p->cmdMehrNeue);
    checkAccessible(p);
    // From the keyboard: Space on the focused button.
    QTest::keyClick(p->cmdMehrNeue, Qt::Key_Space);
    QVERIFY(p->cmdPrüfen->isEnabled());
    QVERIFY(!p->cmdMehrNeue->isVisible());
    // Only the five remaining cards, starting at Wort11, not another ten.
    QCOMPARE(p->lblRunde->text(), QStringLiteral("Frage 1 von 5 · 0 falsch"));
    QCOMPARE(p->lblFrage->text(), QStringLiteral("Wort11"));
    answerAll(p);
    // Closes the summary that the finished round left open.
    Forms::unload<LernkarteiErgebnis>();

    // Every card asked: the day is done; free practice is still there.
    p = openPractice("mnuVLernkartei", QStringLiteral("Fuenfzehn"));
    QVERIFY(p);
    // Every card has now been asked once, so the more-cards offer is gone.
    QVERIFY(p->lblUrteil->text().endsWith(QStringLiteral("Bis morgen!")));
    QVERIFY(!p->cmdMehrNeue->isVisible());
    QVERIFY(p->cmdFreiÜben->isVisible());
    // A snapshot of the deck table, compared after free practice.
    const QList<QStringList> before = fx->rows(QString::fromLatin1(lernkartei::Table));
    QCOMPARE(QApplication::focusWidget(), p->cmdFreiÜben);
    QTest::keyClick(p->cmdFreiÜben, Qt::Key_Space);
    QCOMPARE(p->windowTitle(), QStringLiteral("Lernkartei – Fuenfzehn (frei üben)"));
    // Free practice asks all fifteen cards, whatever their box or due date.
    QCOMPARE(p->lblRunde->text(), QStringLiteral("Frage 1 von 15 · 0 falsch"));
    // "falsch" is far from any answer, so it gives a plain "Falsch" with no second try.
    answerWith(QStringLiteral("falsch"));
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Falsch"));
    goOn();
    answerAll(p);
    // Free practice must leave the deck table row for row unchanged.
    QCOMPARE(fx->rows(QString::fromLatin1(lernkartei::Table)), before);
}

// Each file shows what today holds for it in the chosen direction, the chosen file
// its round with the minutes it takes at the pupil's own pace; the chooser opens
// again on the file and direction chosen last.
void tst_LernkarteiWindows::chooserCountsTodayAndRemembersTheLastChoice()
{
    makeWords(*fx);
    {
        // Three right answers move the first three cards out of the new state.
        drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Zehn"), {},
                            [] { return QDateTime::currentDateTime(); }, fx->dbPath());
        k.startRound();
        for (int i = 0; i < 3; ++i)
            k.answer({k.card(k.round().current()).expected.value(0)});
    }
    // Answers given in no time say nothing of the pupil's pace: until he has answered
    // himself, the estimate takes 30 s an answer.
    fx->exec(QStringLiteral("DELETE FROM Antworten"));
    // Two of the three come due today.
    fx->exec(QStringLiteral("UPDATE Lernkartei SET Faellig = ? WHERE Datei = 'Zehn' AND Richtung = 0 AND Fach > 0 "
                            "AND rowid IN (SELECT rowid FROM Lernkartei WHERE Datei = 'Zehn' AND Richtung = 0 "
                            "AND Fach > 0 LIMIT 2)"),
             {QDate::currentDate().toString(Qt::ISODate)});

    auto open = [] {
        giveCommand(*commandForMenu("mnuVLernkartei"), Via::Menu);
        return dynamic_cast<LernkarteiWahl *>(Forms::find(QString::fromUtf8(LernkarteiWahl::PracticeVocabularyName)));
    };
    auto items = [](LernkarteiWahl *c) {
        QStringList out;
        for (int i = 0; i < c->cboDatei->count(); ++i)
            out.append(c->cboDatei->itemText(i));
        return out;
    };
    LernkarteiWahl *c = open();
    QVERIFY(c);
    // For Zehn, two cards are due and 10 − 3 = 7 are new.
    QCOMPARE(items(c), (QStringList{"Beispiel_Lektion1 – 0 fällig, 10 neu", "Zehn – 2 fällig, 7 neu"}));
    c->cboDatei->setCurrentIndex(1);
    // Nine cards (2 due + 7 new) at 30 s each make 270 s, shown as "etwa 5 Minuten".
    QCOMPARE(c->lblHeute->text(), QStringLiteral("Heute: 9 Karten (7 neu), etwa 5 Minuten"));
    QCOMPARE(c->lblHeute->accessibleName(), QStringLiteral("Heute: 9 Karten (7 neu), etwa 5 Minuten"));
    // The other direction has its own cards.
    c->optFranzösischDeutsch->setFocus();
    QTest::keyClick(c->optFranzösischDeutsch, Qt::Key_Space);
    QVERIFY(c->optFranzösischDeutsch->isChecked());
    // Nothing was answered in this direction, so Zehn shows 0 due and 10 new here.
    QCOMPARE(items(c), (QStringList{"Beispiel_Lektion1 – 0 fällig, 10 neu", "Zehn – 0 fällig, 10 neu"}));
    // Ten new cards at 30 s each make 300 s, or 5 minutes.
    QCOMPARE(c->lblHeute->text(), QStringLiteral("Heute: 10 Karten (10 neu), etwa 5 Minuten"));
    checkAccessible(c);
    // Opening a round stores the chosen file and direction; the chooser must restore them when
    // opened again.
    QTest::keyClick(c->cboDatei, Qt::Key_Return);
    QVERIFY(Forms::find<LernkarteiUebung>());
    Forms::unload<LernkarteiUebung>();

    // The pupil's own pace: the median of his timed answers.
    {
        DirectConnection db(fx->dbPath());
        answerlog::createTableIn(db);
        // Three timed answers of 6, 12 and 60 seconds have a median of 12 seconds. Ten cards at 12
        // seconds make 120 seconds, shown as "etwa 2 Minuten"; a mean of 26 s would give about 4
        // minutes.
        for (int ms : {6000, 12000, 60000}) {
            answerlog::Row r;
            r.file = QStringLiteral("Zehn");
            r.key = QStringLiteral("x");
            r.at = QDateTime::currentDateTimeUtc();
            r.day = QDate::currentDate();
            r.milliseconds = ms;
            answerlog::appendIn(db, r);
        }
    }
    c = open();
    QVERIFY(c);
    // The chooser reopens on the file and direction chosen last.
    QCOMPARE(c->cboDatei->currentData().toString(), QStringLiteral("Zehn"));
    QVERIFY(c->optFranzösischDeutsch->isChecked());
    QCOMPARE(c->lblHeute->text(), QStringLiteral("Heute: 10 Karten (10 neu), etwa 2 Minuten"));
    // A class's test on the list is counted down.
    fx->exec(QStringLiteral("CREATE TABLE Klassenlisten (Datei TEXT PRIMARY KEY, Klasse TEXT NOT NULL, Liste TEXT NOT NULL, "
                            "Art INTEGER NOT NULL, Version INTEGER NOT NULL, ETag TEXT, Klassenarbeit TEXT, "
                            "Toleranzen TEXT)"));
    fx->exec(QStringLiteral("INSERT INTO Klassenlisten VALUES ('Zehn', 'k', 'Zehn', 0, 1, '', ?, '000')"),
             {QDate::currentDate().addDays(5).toString(Qt::ISODate)});
    // Choosing another file and then Zehn again makes the chooser read the database anew after the
    // change.
    c->cboDatei->setCurrentIndex(0);
    c->cboDatei->setCurrentIndex(1);
    // The visible text puts the test on a new line; the accessible name joins the two parts with a
    // comma instead.
    QCOMPARE(c->lblHeute->text(), QStringLiteral("Heute: 10 Karten (10 neu), etwa 2 Minuten\nKlassenarbeit in 5 Tagen"));
    QCOMPARE(c->lblHeute->accessibleName(), QStringLiteral("Heute: 10 Karten (10 neu), etwa 2 Minuten, Klassenarbeit in 5 Tagen"));

    // The pupil's own test of the file, per direction, from the keyboard: it wins over
    // the class's, is kept in the database and planned for.
    QVERIFY(!c->chkKlassenarbeit->isChecked());
    QVERIFY(!c->dtpKlassenarbeit->isEnabled());
    QCOMPARE(c->chkKlassenarbeit->accessibleName(), QStringLiteral("Klassenarbeit am"));
    // The access key is m, so Alt+M reaches the box.
    QCOMPARE(c->chkKlassenarbeit->text(), QStringLiteral("Klassenarbeit a&m:"));
    c->chkKlassenarbeit->setFocus();
    // Space ticks the box from the keyboard and enables the date field.
    QTest::keyClick(c->chkKlassenarbeit, Qt::Key_Space);
    QVERIFY(c->chkKlassenarbeit->isChecked());
    QVERIFY(c->dtpKlassenarbeit->isEnabled());
    const QDate test = QDate::currentDate().addDays(3);
    // Setting the date stores it for Zehn in the chosen direction at once, with no extra
    // confirmation.
    c->dtpKlassenarbeit->setDate(test);
    QCOMPARE(c->lblHeute->text(), QStringLiteral("Heute: 10 Karten (10 neu), etwa 2 Minuten\nKlassenarbeit in 3 Tagen"));
    QCOMPARE(lernkartei::Store(fx->dbPath()).testDay(QStringLiteral("Zehn"), Direction::FrenchToGerman), test);
    // The other direction keeps no test date of its own.
    QVERIFY(!lernkartei::Store(fx->dbPath()).testDay(QStringLiteral("Zehn"), Direction::GermanToFrench).isValid());
    c->optDeutschFranzösisch->setChecked(true);
    // The other direction shows its own state: unticked, with the class's test in five days.
    QVERIFY(!c->chkKlassenarbeit->isChecked());
    QVERIFY(c->lblHeute->text().endsWith(QStringLiteral("Klassenarbeit in 5 Tagen")));
    c->optFranzösischDeutsch->setChecked(true);
    // Back in French to German, the tick and the pupil's own date return from the database.
    QVERIFY(c->chkKlassenarbeit->isChecked());
    QCOMPARE(c->dtpKlassenarbeit->date(), test);
    QTest::keyClick(c->cboDatei, Qt::Key_Return);
    auto *practice = Forms::find<LernkarteiUebung>();
    QVERIFY(practice && practice->kartei());
    // The deck behind the practice window plans for the pupil's date, not the class's.
    QCOMPARE(practice->kartei()->testDay(), test);
    Forms::unload<LernkarteiUebung>();
    c = open();
    QVERIFY(c);
    QVERIFY(c->chkKlassenarbeit->isChecked());
    // Taken away again, the class's test is the one planned for.
    c->chkKlassenarbeit->setChecked(false);
    // Unticking removes the stored date for this direction.
    QVERIFY(!lernkartei::Store(fx->dbPath()).testDay(QStringLiteral("Zehn"), Direction::FrenchToGerman).isValid());
    QVERIFY(c->lblHeute->text().endsWith(QStringLiteral("Klassenarbeit in 5 Tagen")));
    QTest::keyClick(c->cboDatei, Qt::Key_Return);
    practice = Forms::find<LernkarteiUebung>();
    QVERIFY(practice && practice->kartei());
    // With no date of the pupil's own, the class's date five days on is the one planned for.
    QCOMPARE(practice->kartei()->testDay(), QDate::currentDate().addDays(5));
    Forms::unload<LernkarteiUebung>();
    c = open();
    QVERIFY(c);
    // Escape closes the chooser form entirely.
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(!Forms::isLoaded(QString::fromUtf8(LernkarteiWahl::PracticeVocabularyName)));
}

// The learning-mode chooser offers the Lernkartei beside the two directions.
void tst_LernkarteiWindows::learningModeLeadsToTheLernkartei()
{
    // The learning-mode chooser refers to the Lernkartei chooser under the same form name that
    // LernkarteiWahl uses.
    QCOMPARE(QString::fromUtf8(frmlernausw::LernkarteiChooser), QString::fromUtf8(LernkarteiWahl::PracticeVocabularyName));
    auto *w = Forms::show<frmlernausw>();
    activate(w);
    QCOMPARE(w->Command3->text(), QStringLiteral("Lernkartei"));
    // From the keyboard: past the two directions to the Lernkartei.
    w->Command1->setFocus();
    // Two Tabs from the first button reach the third: the two directions first, then the
    // Lernkartei.
    QTest::keyClick(w->Command1, Qt::Key_Tab);
    QTest::keyClick(w->Command2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->Command3);
    // Return on the Lernkartei button closes the learning-mode chooser and opens the Lernkartei
    // chooser.
    QTest::keyClick(w->Command3, Qt::Key_Return);
    QVERIFY(!Forms::isLoaded(QString::fromUtf8(frmlernausw::Name)));
    QVERIFY(Forms::isLoaded(QString::fromUtf8(LernkarteiWahl::PracticeVocabularyName)));
    // Unloaded by name, since the form is not otherwise kept here.
    Forms::unload(QString::fromUtf8(LernkarteiWahl::PracticeVocabularyName));
}

void tst_LernkarteiWindows::conjugationGroupMarksWrongPersons()
{
    LernkarteiUebung *p = openPractice("mnuKLernkartei", QStringLiteral("Beispiel_Verben"));
    QVERIFY(p);
    // A verb card has one answer box per person, six in all.
    QCOMPARE(p->txtAntworten.size(), 6);
    QCOMPARE(QApplication::focusWidget(), p->txtAntworten[0]);
    QStringList names;
    for (QLineEdit *box : p->txtAntworten)
        names.append(box->accessibleName());
    // Each box is named for a screen reader by its person.
    QCOMPARE(names, (QStringList{"je/j'", "tu", "il/elle/on", "nous", "vous", "ils/elles"}));
    // The pupil moves from person to person with Tab, types only the first two, and judges.
    type(p->txtAntworten[0], QStringLiteral("xx"));
    QTest::keyClick(p->txtAntworten[0], Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p->txtAntworten[1]);
    // The palette types into the box the pupil is in.
    for (QPushButton *b : p->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("ê"))
            QTest::mouseClick(b, Qt::LeftButton);
    // The ê lands in the second box, the one holding the focus, not in the first.
    QCOMPARE(p->txtAntworten[1]->text(), QStringLiteral("ê"));
    QCOMPARE(QApplication::focusWidget(), p->txtAntworten[1]);
    // Return in the second box judges the whole card, including the four empty boxes.
    QTest::keyClick(p->txtAntworten[1], Qt::Key_Return);
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Falsch"));
    // Every box, the empty ones included, is described to a screen reader as "falsch".
    for (QLineEdit *box : p->txtAntworten)
        QCOMPARE(box->accessibleDescription(), QStringLiteral("falsch"));
    // The explanation has one line per person, starting with its name, from je/j' to ils/elles.
    const QStringList lines = p->lblErklärung->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[0].startsWith(QStringLiteral("je/j': ")));
    QVERIFY(lines[5].startsWith(QStringLiteral("ils/elles: ")));
    // The keyboard stays in the box from which the answer was judged.
    QCOMPARE(QApplication::focusWidget(), p->txtAntworten[1]);
    checkAccessible(p);
}

void tst_LernkarteiWindows::summaryPrintsToPdf()
{
    makeWords(*fx);
    LernkarteiUebung *p = openPractice("mnuVLernkartei", QStringLiteral("Zehn"));
    QVERIFY(p);
    // One wrong first answer and then the round is ended, so the summary holds "0 von 1" and one
    // mistake.
    answerWith(QStringLiteral("falsch"));
    QTest::mouseClick(p->cmdBeenden, Qt::LeftButton);
    auto *summary = Forms::find<LernkarteiErgebnis>();
    QVERIFY(summary);
    // Offered in the pupil's documents folder; saving says where it went.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    // The suggested name joins the file name and today's date in ISO form.
    QCOMPARE(summary->suggestedPdfPath(),
             QDir(documents).filePath(QStringLiteral("Lernkartei_Zehn_%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate))));
    const QString pdf = fx->folder() + QStringLiteral("/ergebnis.pdf");
    // Intercepted message boxes are recorded instead of shown, so saving cannot block the test.
    // takeShown collects them in order.
    MessageBoxTesting::intercept(true);
    QVERIFY(summary->savePdfAndTell(pdf));
    // A folder that does not exist makes the save fail, and the failure is reported as the second
    // message.
    QVERIFY(!summary->savePdfAndTell(fx->folder() + QStringLiteral("/kein/Ordner/ergebnis.pdf")));
    const QList<MessageBoxTesting::Shown> told = MessageBoxTesting::takeShown();
    MessageBoxTesting::intercept(false);
    QCOMPARE(told.size(), 2);
    // The path in the message uses the platform's separators.
    QCOMPARE(told[0].text, QStringLiteral("Das Ergebnis ist gespeichert:\n") + QDir::toNativeSeparators(pdf));
    QCOMPARE(told[0].icon, MsgIcon::Information);
    QVERIFY(told[1].text.startsWith(QStringLiteral("Die Datei „")));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // If pdftotext cannot be started, the rest is skipped rather than failed.
    if (!text.waitForStarted())
        QSKIP("pdftotext is not installed (tools/install-deps.sh --tests installs it)");
    QVERIFY(text.waitForFinished());
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // "0 von 1" because the only answer was wrong; Wort1 and mot1 come from the mistakes table.
    for (const char *expected : {"Lernkartei – Ergebnis", "Zehn (Deutsch → Französisch)", "Beim ersten Mal richtig:",
                                 "0 von 1", "Wort1", "mot1"})
        QVERIFY2(page.contains(QString::fromUtf8(expected)), expected);
}

void tst_LernkarteiWindows::settingsAreKeptAndTolerancesAct()
{
    makeWords(*fx);
    giveCommand(*commandForMenu("mnuEinstellungen"), Via::Menu);
    auto *settings = Forms::find<Einstellungen>();
    QVERIFY(settings);
    // The defaults: ten new cards a day and no tolerance ticked.
    QCOMPARE(settings->spnNeuProTag->value(), 10);
    QVERIFY(!settings->chkGroßKlein->isChecked() && !settings->chkAkzente->isChecked()
            && !settings->chkLeerzeichen->isChecked() && !settings->chkVorlesen->isChecked());
    // The memory model plans unless the pupil chooses the fixed boxes; the goal is its own.
    QCOMPARE(settings->cboZeitplan->currentText(), QStringLiteral("Gedächtnismodell (empfohlen)"));
    QCOMPARE(settings->spnBehaltenZiel->value(), 90);
    QCOMPARE(settings->spnBehaltenZiel->minimum(), 80);
    // The retention goal, in percent, may only be set between 80 and 97.
    QCOMPARE(settings->spnBehaltenZiel->maximum(), 97);
    QVERIFY(settings->spnBehaltenZiel->isEnabled());
    checkAccessible(settings);
    settings->spnBehaltenZiel->setValue(85);
    // The second plan is the fixed boxes; choosing it disables the goal, which only the memory
    // model uses.
    settings->cboZeitplan->setCurrentIndex(1);
    QCOMPARE(settings->cboZeitplan->currentText(), QStringLiteral("Feste Fächer (1, 2, 4, 8, 16, 32 Tage)"));
    QVERIFY(!settings->spnBehaltenZiel->isEnabled());
    settings->spnNeuProTag->setValue(3);
    settings->chkGroßKlein->setChecked(true);
    // Return in the spin box accepts the dialog, which stores the settings and closes.
    QTest::keyClick(settings->spnNeuProTag, Qt::Key_Return);
    QVERIFY(!Forms::find<Einstellungen>());
    const drill::Settings kept = drill::loadSettings();
    QCOMPARE(kept.plan, drill::PlanKind::FixedBoxes);
    // The goal of 85 % is stored as the fraction 0.85.
    QCOMPARE(kept.goal, 0.85);
    QCOMPARE(kept.newPerDay, 3);
    QVERIFY(kept.tolerances.letterCase && !kept.tolerances.missingAccents && !kept.tolerances.outerBlanks);

    LernkarteiUebung *p = openPractice("mnuVLernkartei", QStringLiteral("Zehn"));
    QVERIFY(p);
    // Three new cards a day, so the round has three questions.
    QCOMPARE(p->lblRunde->text(), QStringLiteral("Frage 1 von 3 · 0 falsch"));
    // With case tolerance on, "MOT1" is accepted leniently and the explanation names the case.
    answerWith(QStringLiteral("MOT1"));
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Richtig! (mit Nachsicht)"));
    QCOMPARE(p->lblErklärung->text(), QStringLiteral("Groß-/Kleinschreibung"));
    goOn();
    // The trailing blank is not tolerated, so this is a near miss. goOn then submits the same text
    // again, and it becomes "Falsch".
    answerWith(QStringLiteral("mot2 "));
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Fast! Noch ein Versuch"));
    goOn();
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Falsch"));
}

void tst_LernkarteiWindows::readingAloud()
{
    makeWords(*fx);
    // No French voice: the read-aloud button is disabled and its tooltip names the package to
    // install.
    speech::setStateForTesting(speech::State::Missing);
    LernkarteiUebung *p = openPractice("mnuVLernkartei", QStringLiteral("Zehn"));
    QVERIFY(p);
    QVERIFY(!p->cmdVorlesen->isEnabled());
    QVERIFY(p->cmdVorlesen->toolTip().contains(QStringLiteral("speech-dispatcher-espeak-ng")));
    // The voice becomes available while the window stays open.
    speech::setStateForTesting(speech::State::Available);
    // German to French: the French word is the answer, so it is read only once answered.
    QVERIFY(!p->cmdVorlesen->isEnabled());
    answerWith(QStringLiteral("mot1"));
    QVERIFY(p->cmdVorlesen->isEnabled());
    // Ctrl+L reads the French answer aloud once it has been answered, and the focus stays in the
    // answer box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(speech::lastSpokenForTesting(), QStringLiteral("mot1"));
    QCOMPARE(QApplication::focusWidget(), p->txtAntworten.first());
    Forms::unload(QString::fromUtf8(LernkarteiUebung::Name));

    // French to German: the question is French and may be read at once; and read
    // after every answer when the pupil wants it so.
    drill::Settings s;
    s.speakAfterAnswer = true;
    drill::saveSettings(s);
    // The last argument chooses French to German in the chooser.
    p = openPractice("mnuVLernkartei", QStringLiteral("Zehn"), true);
    QVERIFY(p);
    QCOMPARE(p->lblFrage->text(), QStringLiteral("mot1"));
    QVERIFY(p->cmdVorlesen->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(speech::lastSpokenForTesting(), QStringLiteral("mot1"));
    answerWith(QStringLiteral("Wort1"));
    goOn();
    QCOMPARE(p->lblFrage->text(), QStringLiteral("mot2"));
    // "?" is a wrong answer; after it the French question mot2 is spoken without Ctrl+L.
    answerWith(QStringLiteral("?"));
    QCOMPARE(speech::lastSpokenForTesting(), QStringLiteral("mot2"));
}

namespace {
// The chooser as its menu command opens it, with its file chosen.
LernkarteiWahl *openChooser(const QString &file)
{
    // Opens the vocabulary practice chooser from its menu command, activates it and selects the
    // file. Returns null if no chooser loaded.
    giveCommand(*commandForMenu("mnuVLernkartei"), Via::Menu);
    for (Form *f : Forms::loaded())
        if (auto *chooser = qobject_cast<LernkarteiWahl *>(f)) {
            activate(chooser);
            chooser->cboDatei->setCurrentIndex(chooser->cboDatei->findData(file));
            return chooser;
        }
    return nullptr;
}

// The first practice window among the loaded forms, or null.
LernkarteiUebung *practiceWindow()
{
    for (Form *f : Forms::loaded())
        if (auto *p = qobject_cast<LernkarteiUebung *>(f))
            return p;
    return nullptr;
}

// How many answers of a file the log keeps in each way of practising.
QHash<QString, int> answersPerMode(Fixture &fx, const QString &file)
{
    // Each column entry starts with the column's name and a space, so section(' ', 0, 0) yields
    // just the name.
    const QStringList columns = fx.columns(QString::fromLatin1(answerlog::Table));
    // A position stays −1 when its column is missing. QList::value(−1) then gives an empty string,
    // so no row matches a non-empty file name.
    qsizetype fileAt = -1, modeAt = -1;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString name = columns[i].section(QLatin1Char(' '), 0, 0);
        if (name == QLatin1String("Datei"))
            fileAt = i;
        if (name == QLatin1String("Uebungsart"))
            modeAt = i;
    }
    QHash<QString, int> out;
    // Counts the file's rows by their value in the mode column.
    for (const QStringList &r : fx.rows(QString::fromLatin1(answerlog::Table)))
        if (r.value(fileAt) == file)
            ++out[r.value(modeAt)];
    return out;
}
} // namespace

// "Auswählen" by the keys 1 to 4: four different answers, the right one among them;
// each new card chosen right is written once more; the second card is chosen wrong.
void tst_LernkarteiWindows::choosingRoundFromTheKeyboard()
{
    makeWords(*fx);
    LernkarteiWahl *chooser = openChooser(QStringLiteral("Zehn"));
    QVERIFY(chooser);
    // Writing is the way offered before any other has been chosen.
    QVERIFY(chooser->optSchreiben->isChecked());
    // Alt+A is the choosing option's access key. QTRY waits until the shortcut has taken effect.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(chooser->optAuswählen->isChecked());
    checkAccessible(chooser);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    LernkarteiUebung *p = practiceWindow();
    QVERIFY(p);
    activate(p);
    int chosen = 0, written = 0;
    while (Forms::find<LernkarteiUebung>()) {
        QVERIFY(chosen + written < 30);
        const QString question = p->lblFrage->text();
        const QString right = frenchFor(question);
        // Visible choice buttons mean a choosing question; otherwise a new card chosen right is
        // asked once more, written.
        if (p->cmdWahl.first()->isVisible()) {
            QVERIFY(!p->txtAntworten.first()->isVisible());
            QVERIFY(p->cmdWahl.contains(QApplication::focusWidget()));
            QVERIFY(!p->cmdPrüfen->isEnabled());
            QStringList offered;
            for (QPushButton *b : std::as_const(p->cmdWahl)) {
                // Each button keeps its answer in the "answer" property, and its accessible name
                // ends with that answer.
                offered.append(b->property("answer").toString());
                QVERIFY(b->accessibleName().endsWith(offered.last()));
            }
            // Four answers, no two alike, with the right one exactly once.
            QCOMPARE(QSet<QString>(offered.cbegin(), offered.cend()).size(), 4);
            QCOMPARE(offered.count(right), 1);
            ++chosen;
            // Only the second choosing question is answered wrong.
            const bool wrong = chosen == 2;
            // The wrong pick is the button after the right one, wrapping from the fourth to the
            // first.
            const qsizetype pick = wrong ? (offered.indexOf(right) + 1) % 4 : offered.indexOf(right);
            // Keys 1 to 4 choose buttons 0 to 3.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_1 + pick));
            QCOMPARE(p->lblUrteil->text(), wrong ? QStringLiteral("Falsch") : QStringLiteral("Richtig!"));
            QCOMPARE(p->lblEingabe->text(), QStringLiteral("Du hast gewählt: %1").arg(offered[pick]));
            // After the verdict the right button is described as "richtig", and a wrong pick as
            // "falsch".
            QCOMPARE(p->cmdWahl[offered.indexOf(right)]->accessibleDescription(), QStringLiteral("richtig"));
            if (wrong)
                QCOMPARE(p->cmdWahl[pick]->accessibleDescription(), QStringLiteral("falsch"));
            // Another key does nothing while the verdict is shown.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
            QCOMPARE(p->lblUrteil->text(), wrong ? QStringLiteral("Falsch") : QStringLiteral("Richtig!"));
            checkAccessible(p);
        } else {
            QVERIFY(!p->cmdWahl.first()->isVisible());
            ++written;
            answerWith(right);
            QCOMPARE(p->lblUrteil->text(), QStringLiteral("Richtig!"));
        }
        goOn();
    }
    // Nine new cards chosen right and written once more; the one chosen wrong came
    // back to be chosen again.
    QCOMPARE(written, 9);
    QCOMPARE(chosen, 11);
    const QHash<QString, int> modes = answersPerMode(*fx, QStringLiteral("Zehn"));
    // The log keeps the way of practising of each answer under these mode values.
    QCOMPARE(modes.value(QStringLiteral("auswaehlen")), 11);
    QCOMPARE(modes.value(QStringLiteral("schreiben")), 9);
    lernkartei::Store store(fx->dbPath());
    // After the round no card of Zehn is still in the new state.
    for (const lernkartei::Card &c : store.cards(QStringLiteral("Zehn"), Direction::GermanToFrench))
        QVERIFY(c.box >= lernkartei::FirstBox);
    // The chooser offers the way chosen last.
    chooser = openChooser(QStringLiteral("Zehn"));
    // The way of practising chosen last is restored.
    QVERIFY(chooser && chooser->optAuswählen->isChecked());
    Forms::unload(chooser->name());
}

// "Hören und schreiben": off without a French voice, with the package to install;
// the French is spoken and never shown before it is answered; Ctrl+L repeats it.
void tst_LernkarteiWindows::listeningRoundWithTheSpeechSeam()
{
    makeWords(*fx);
    speech::setStateForTesting(speech::State::Missing);
    LernkarteiWahl *chooser = openChooser(QStringLiteral("Zehn"));
    QVERIFY(chooser);
    // With no voice, the listening option is disabled and its tooltip names the package to
    // install.
    QVERIFY(!chooser->optHören->isEnabled());
    QVERIFY(chooser->optHören->toolTip().contains(QStringLiteral("speech-dispatcher-espeak-ng")));
    speech::setStateForTesting(speech::State::Available);
    // The option is enabled again as soon as the voice is there, without reopening the chooser.
    QVERIFY(chooser->optHören->isEnabled());
    // Alt+H is the listening option's access key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(chooser->optHören->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    LernkarteiUebung *p = practiceWindow();
    QVERIFY(p);
    activate(p);
    // The first question is spoken as soon as the window opens.
    QCOMPARE(speech::lastSpokenForTesting(), QStringLiteral("mot1"));
    // Neither the French nor its German meaning appears in any label before the answer.
    for (QLabel *l : p->findChildren<QLabel *>())
        QVERIFY2(!l->text().contains(QStringLiteral("mot1")) && !l->text().contains(QStringLiteral("Wort1")),
                 qPrintable(l->text()));
    QCOMPARE(p->cmdVorlesen->accessibleName(), QStringLiteral("Nochmal hören"));
    QVERIFY(p->cmdVorlesen->isEnabled());
    QCOMPARE(QApplication::focusWidget(), p->txtAntworten.first());
    answerWith(QStringLiteral("la vache"));
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Falsch"));
    // The solution shows the French with its German meaning in parentheses.
    QCOMPARE(p->lblLösung->text(), QStringLiteral("Richtig ist: mot1 (Wort1)"));
    goOn();
    // Moving on speaks the next question by itself.
    QCOMPARE(speech::lastSpokenForTesting(), QStringLiteral("mot2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(speech::lastSpokenForTesting(), QStringLiteral("mot2"));
    answerWith(QStringLiteral("mot2"));
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Richtig!"));
    checkAccessible(p);
    // Both answers are logged with the listening mode value.
    QCOMPARE(answersPerMode(*fx, QStringLiteral("Zehn")).value(QStringLiteral("hoeren")), 2);
    // A voice that is found only after the question came up speaks it then.
    speech::setStateForTesting(speech::State::Searching);
    goOn();
    QVERIFY(!p->cmdVorlesen->isEnabled());
    // Nothing new has been spoken yet; the last thing said is still mot2.
    QCOMPARE(speech::lastSpokenForTesting(), QStringLiteral("mot2"));
    speech::setStateForTesting(speech::State::Available);
    // When the voice becomes available, the waiting question is spoken then.
    QCOMPARE(speech::lastSpokenForTesting(), QStringLiteral("la maison"));
    Forms::unload(p->name());
    // Without a voice the way chosen last falls back to writing.
    speech::setStateForTesting(speech::State::Missing);
    chooser = openChooser(QStringLiteral("Zehn"));
    QVERIFY(chooser && chooser->optSchreiben->isChecked() && !chooser->optHören->isChecked());
    Forms::unload(chooser->name());
}

void tst_LernkarteiWindows::progressWindowShowsBoxesAndDays()
{
    makeWords(*fx);
    LernkarteiUebung *p = openPractice("mnuVLernkartei", QStringLiteral("Zehn"));
    QVERIFY(p);
    // Three answers: mot1 right, "?" wrong for Wort2, and "la maison" right for das Haus. The
    // round is then closed partway through.
    answerWith(QStringLiteral("mot1"));
    goOn();
    answerWith(QStringLiteral("?"));
    goOn();
    answerWith(QStringLiteral("la maison"));
    Forms::unload(QString::fromUtf8(LernkarteiUebung::Name));

    giveCommand(*commandForMenu("mnuVLernfortschritt"), Via::Menu);
    // The progress chooser is found by its own form name.
    auto *chooser = dynamic_cast<LernkarteiWahl *>(Forms::find(QString::fromUtf8(LernkarteiWahl::ProgressVocabularyName)));
    QVERIFY(chooser);
    chooser->cboDatei->setCurrentText(QStringLiteral("Zehn"));
    QTest::keyClick(chooser->cboDatei, Qt::Key_Return);
    auto *w = Forms::find<Lernfortschritt>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Lernfortschritt – Zehn"));
    QCOMPARE(w->lblRichtung->text(), QStringLiteral("Deutsch → Französisch"));
    QCOMPARE(w->lblHeute->text(), QStringLiteral("Heute fällig: 0"));
    // The one card in Fach 1 is due tomorrow. Three cards fall in the next seven days, matching
    // the three answered cards in Fach 1 and 2 of the chart below.
    QCOMPARE(w->lblMorgen->text(), QStringLiteral("Morgen fällig: 1"));
    QCOMPARE(w->lblWoche->text(), QStringLiteral("In den nächsten 7 Tagen fällig: 3"));
    QCOMPARE(w->lblNeu->text(), QStringLiteral("Noch nie gefragt: 7"));
    // Reads the first series as bars. It gives an empty list unless the series is a QBarSeries
    // with exactly one bar set.
    auto bars = [](QChartView *view) {
        QVector<int> out;
        auto *series = qobject_cast<QBarSeries *>(view->chart()->series().value(0));
        if (series && series->count() == 1)
            for (int i = 0; i < series->barSets().at(0)->count(); ++i)
                out.append(int(series->barSets().at(0)->at(i)));
        return out;
    };
    // Seven new, one in Fach 1 (the wrong one) and two in Fach 2; the bar for new cards comes
    // first.
    QCOMPARE(bars(w->chtFaecher), (QVector<int>{7, 1, 2, 0, 0, 0, 0}));
    const QVector<int> days = bars(w->chtTage);
    // One bar per day over the last 30 days, today last. Both of today's right answers fall on
    // today.
    QCOMPARE(days.size(), 30);
    QCOMPARE(days.last(), 2);
    QCOMPARE(std::accumulate(days.begin(), days.end(), 0), 2);
    QCOMPARE(w->chtFaecher->accessibleDescription(),
             QStringLiteral("Neu: 7, Fach 1 (ruht 1 Tag): 1, Fach 2 (ruht 2 Tage): 2, Fach 3 (ruht 4 Tage): 0, "
                            "Fach 4 (ruht 8 Tage): 0, Fach 5 (ruht 16 Tage): 0, Fach 6 (ruht 32 Tage): 0"));
    checkAccessible(w);
    const QString pdf = fx->folder() + QStringLiteral("/fortschritt.pdf");
    QVERIFY(w->savePdf(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file begins with "%PDF-".
    QVERIFY(file.read(5) == "%PDF-");
    // A place that cannot take the file is reported, and nothing is left beside it.
    const QString taken = fx->folder() + QStringLiteral("/ordner.pdf");
    // A folder already at the target path makes the save fail.
    QVERIFY(QDir().mkdir(taken));
    QVERIFY(!w->savePdf(taken));
    QVERIFY(QFileInfo(taken).isDir());
    // The folder is kept as it was, and no file with the ".part" suffix is left next to it.
    QVERIFY(!QFileInfo::exists(taken + QStringLiteral(".part")));
}

// A near miss corrected at the second try, an empty answer, and "Ich hatte recht"
// after a "Falsch", all from the keyboard.
void tst_LernkarteiWindows::secondTryAndOverride()
{
    makeWords(*fx);
    LernkarteiUebung *p = openPractice("mnuVLernkartei", QStringLiteral("Zehn"));
    QVERIFY(p);
    QLineEdit *box = p->txtAntworten.first();
    // Enter on an empty box judges nothing.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(p->lblUrteil->text(), QString());
    QCOMPARE(p->lblRunde->text(), QStringLiteral("Frage 1 von 10 · 0 falsch"));
    QCOMPARE(QApplication::focusWidget(), box);

    // "mo1" lacks one letter: a near miss whose explanation puts the missing t in brackets.
    answerWith(QStringLiteral("mo1"));
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Fast! Noch ein Versuch"));
    QCOMPARE(p->lblUrteil->accessibleName(), QStringLiteral("Ergebnis: Fast! Noch ein Versuch"));
    QCOMPARE(p->lblErklärung->text(), QStringLiteral("Ein Buchstabe fehlt: mo[t]1"));
    // "Ich hatte recht" is offered only after a plain "Falsch", not on a near miss.
    QVERIFY(!p->cmdRecht->isVisible());
    // selectAll makes the typed text replace "mo1" instead of being added to it.
    box->selectAll();
    answerWith(QStringLiteral("mot1"));
    // Right at the second try, with leniency noted.
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Richtig! (im zweiten Versuch, mit Nachsicht)"));
    QVERIFY(!p->cmdRecht->isVisible());
    checkAccessible(p);
    goOn();

    // A plain "Falsch", then Alt+R and the confirmation.
    answerWith(QStringLiteral("Hund"));
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Falsch"));
    // After a plain "Falsch", the pupil may claim the answer was right.
    QVERIFY(p->cmdRecht->isVisible());
    QCOMPARE(p->cmdRecht->accessibleName(), QStringLiteral("Ich hatte recht"));
    checkAccessible(p);
    // The access key presses the button as a click does, a moment later.
    MessageBoxTesting::intercept(true);
    QList<MessageBoxTesting::Shown> shown;
    // The first confirmation is cancelled, so the verdict stays "Falsch".
    MessageBoxTesting::queueAnswer(MsgResult::Cancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    // Messages are gathered across retries until one has been shown.
    QTRY_COMPARE((shown += MessageBoxTesting::takeShown()).size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Ich hatte recht"));
    QCOMPARE(shown[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Falsch"));
    MessageBoxTesting::queueAnswer(MsgResult::Ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE((shown += MessageBoxTesting::takeShown()).size(), 2);
    MessageBoxTesting::intercept(false);
    QCOMPARE(p->lblUrteil->text(), QStringLiteral("Richtig! (von dir korrigiert)"));
    // The override takes back the wrong answer, so the count stays at "0 falsch".
    QCOMPARE(p->lblRunde->text(), QStringLiteral("Frage 2 von 10 · 0 falsch"));
    QVERIFY(!p->cmdRecht->isVisible());
    QCOMPARE(QApplication::focusWidget(), box);

    // Both answers kept: the corrected one with leniency, the other overridden.
    const QList<QStringList> log = fx->rows(QStringLiteral("Antworten"));
    QCOMPARE(log.size(), 2);
    // Fixed column positions in the Antworten table; if the columns were reordered, these indices
    // would read other values.
    const int outcome = 5, mistake = 6, overridden = 13;
    QCOMPARE(log[0].value(outcome), QStringLiteral("1"));
    QCOMPARE(log[0].value(mistake), QStringLiteral("fehlt"));
    QCOMPARE(log[1].value(outcome), QStringLiteral("2"));
    QCOMPARE(log[1].value(overridden), QStringLiteral("1"));
}

// Another window deleted the file: the next answer tells so and ends the round.
void tst_LernkarteiWindows::deletedFileEndsTheRound()
{
    makeWords(*fx);
    LernkarteiUebung *p = openPractice("mnuVLernkartei", QStringLiteral("Zehn"));
    QVERIFY(p);
    // The file is dropped and its name removed while the round is open, as another window would
    // do.
    QCOMPARE(dropFile(FileType::Vocabulary, QStringLiteral("Zehn"), fx->dbPath()), DropOutcome::Dropped);
    QVERIFY(removeFileName(FileType::Vocabulary, QStringLiteral("Zehn"), fx->dbPath()));
    MessageBoxTesting::intercept(true);
    answerWith(QStringLiteral("mot1"));
    // The next answer shows one message, which says the file no longer exists.
    const auto shown = MessageBoxTesting::takeShown();
    MessageBoxTesting::intercept(false);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Die Datei „Zehn“ gibt es nicht mehr")), qPrintable(shown[0].text));
    // Both the practice window and the summary are gone.
    QVERIFY(!Forms::find<LernkarteiUebung>());
    QVERIFY(!Forms::find<LernkarteiErgebnis>());
    // Nothing is logged for the answer: either the table does not exist or it is empty.
    QVERIFY(!fx->tables().contains(QStringLiteral("Antworten")) || fx->rows(QStringLiteral("Antworten")).isEmpty());
}

// Expands to the test program's main function for this test class.
SPRACHWABE_TEST_MAIN(tst_LernkarteiWindows)

#include "tst_lernkarteiwindows.moc"
