/*
 * Builds the French-to-German quiz window on VocabularyQuiz, in the same way as frmVokAb but with
 * its own layout. Its answer box writes in the window's font, and the score labels take their
 * widths from their texts. load opens the view without touching the database first. A wrong answer
 * opens frmFalsch2 with the result alone, and finishing passes the score to frmAusw2.
 */
#include "vocabulary/frmVokabfr2.h"
#include "views/controls.h"
#include "quiz/evaluationwindow.h"
#include "vocabulary/frmAusw2.h"
#include "vocabulary/frmFalsch2.h"
#include "platform/fonts.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/valuelabel.h"
#include "views/recordview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmVokabfr2::frmVokabfr2() : VocabularyQuiz(Name, Trap::Vokabfr2Opening, Direction::FrenchToGerman)
{
    using namespace controls;
    // The base's hidden, read-only record view; only its position is set here.
    Data1 = recordView;
    setCaption(QStringLiteral("Vokabelabfrage (F-D)"));
    // A child window lives inside the main window, never in the task bar.
    setFrame({Border::FixedSingle, true, false, false, false});
    setClientSize(8445, 4110);
    setMdiChild(45, 330);

    const QFont score = comicFont(9.75);
    // Tab order as designed: the two buttons, then the answer box (which still gets
    // the focus when the window opens).
    Command29 = button(this, "Command29", QStringLiteral("Fertig mit Lernen"), {240, 2760, 1815, 375}, score);
    Command29->setToolTip(QStringLiteral("Wenn Du fertig bist mit lernen gelangst Du hiermit zur Auswertung"));
    cmdWeiter = button(this, "cmdWeiter", QStringLiteral("Prüfen u. Weiter"), {6120, 2760, 1935, 375}, score);
    cmdWeiter->setToolTip(QStringLiteral("Hiermit wird die Vokabel überprüft und Du gelangst zu nächsten Vokabel"));
    // The answer box has no font of its own: it writes in the window's.
    txtDeutsch = textBox(this, "txtDeutsch", {3120, 1680, 5175, 375}, font(),
                         {.toolTip = QStringLiteral("Hier kommt die deutsche Vokabel rein"),
                          .spokenName = QStringLiteral("Deutsche Vokabel")});
    // The chain is Command29, cmdWeiter, txtDeutsch. The focus still starts in the answer box
    // because VocabularyQuiz::showEvent moves it there on the first show.
    setTabOrder(Command29, cmdWeiter);
    setTabOrder(cmdWeiter, txtDeutsch);

    Image1 = picture(this, "Image1", QStringLiteral(":/pictures/toolbar/vokabfr2.svg"), {240, 240, 720, 720});
    // The question is the only control here with its own Times New Roman font, at 12 points.
    lblFranzösisch = label(this, "lblFranzösisch", QString(), {3120, 480, 5175, 375},
                           tableFont(QStringLiteral("Times New Roman"), 12));
    // Filled white with a border so the French word reads like a box the view fills.
    lblFranzösisch->setAutoFillBackground(true);
    lblFranzösisch->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; }"));
    setBorder(lblFranzösisch);
    exposeValue(lblFranzösisch, QStringLiteral("Französische Vokabel"));
    Image2 = picture(this, "Image2", QStringLiteral(":/pictures/feedback_bulb.svg"), {2400, 1560, 600, 600});
    // Hidden, so its overlap with the answer box on the same row is never seen; connectControls
    // binds the first answer column to it.
    lblüber = label(this, "lblüber", QString(), {4680, 1680, 1215, 375}, font());
    lblüber->setVisible(false);
    // Positioned, but the base keeps the view hidden.
    Data1->setGeometry(twips::rect(4800, 2760, 1065, 345));
    Image9 = picture(this, "Image9", QStringLiteral(":/pictures/feedback_star.svg"), {3840, 2700, 480, 480});
    Image3 = picture(this, "Image3", QStringLiteral(":/pictures/bar.svg"), {120, 3420, 8205, 150});

    // The score row: labels as wide as their texts.
    lblRichtig2 = label(this, "lblRichtig2", QString(), {360, 3720, 0, 285}, score);
    lblRichtig2->setToolTip(QStringLiteral("Anzahl der richtigen Vokabeln"));
    lblrichtig = label(this, "lblrichtig", QString(), {1200, 3720, 0, 285}, score);
    Label1 = label(this, "Label1", QString(), {1800, 3720, 0, 285}, score);
    lblfalsch = label(this, "lblfalsch", QString(), {2640, 3720, 0, 285}, score);
    Label4 = label(this, "Label4", QString(), {3480, 3720, 0, 285}, score);
    Label4->setToolTip(QStringLiteral("So viel Prozent war richtig"));
    // lblProzent alone gets a fixed width and its text at creation; the check step later still
    // writes it through setGrowingText.
    lblProzent = label(this, "lblProzent", QStringLiteral("100%"), {4440, 3720, 855, 375}, score);
    lblAnzahl2 = label(this, "lblAnzahl2", QString(), {5640, 3720, 0, 285}, score);
    lblAnzahl2->setToolTip(QStringLiteral("Anzahl der bis jetzt gelernten Vokabeln"));
    lblAnzahl = label(this, "lblAnzahl", QString(), {7800, 3720, 0, 285}, score);
    // Each text is set after creation so that the zero-width label grows to fit it.
    setGrowingText(lblRichtig2, QStringLiteral("Richtig: "));
    setGrowingText(lblrichtig, QStringLiteral("0"));
    setGrowingText(Label1, QStringLiteral("Falsch:"));
    setGrowingText(lblfalsch, QStringLiteral("0"));
    setGrowingText(Label4, QStringLiteral("Das sind:"));
    // lblAnzahl, beside this caption, is passed to connectControls as the asked count.
    setGrowingText(lblAnzahl2, QStringLiteral("Anzahl der Vokabeln:"));
    setGrowingText(lblAnzahl, QStringLiteral("0"));
    exposeValue(lblrichtig, QStringLiteral("Richtig"));
    exposeValue(lblfalsch, QStringLiteral("Falsch"));
    exposeValue(lblProzent, QStringLiteral("Das sind"));
    exposeValue(lblAnzahl, QStringLiteral("Anzahl der Vokabeln"));

    // The order follows Controls. Label1 here is the "Falsch:" caption, not the question as in
    // frmVokAb; the question is lblFranzösisch.
    connectControls({txtDeutsch, lblFranzösisch, lblüber, cmdWeiter, Command29, lblAnzahl, lblrichtig, lblfalsch, lblProzent});
}

// Unlike frmVokAb, the database is not opened once before the view's own opening.
void frmVokabfr2::load() { openOn(false); }

void frmVokabfr2::showWrong(const drill::CheckResult &result)
{
    // frmFalsch2 gets only the result, without this window, before it is shown modally.
    Forms::load<frmFalsch2>()->showResult(result);
    Forms::showModal<frmFalsch2>();
}

// frmAusw2 receives this window and the drill's score.
void frmVokabfr2::finish() { EvaluationWindow::finishDrill<frmAusw2>(this, score()); }
