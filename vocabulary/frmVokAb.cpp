/*
 * Builds the German-to-French quiz window. The constructor lays out the question label, the answer
 * box, the two buttons, the score row and the special-character palette, then hands them to
 * VocabularyQuiz through connectControls, which binds the hidden record view and wires the
 * buttons. load opens the view on the current file with openOn(true). A wrong answer opens
 * frmFalsch modally, and finishing passes the score to frmAusw through
 * EvaluationWindow::finishDrill.
 */
#include "vocabulary/frmVokAb.h"
#include "views/controls.h"
#include "quiz/evaluationwindow.h"
#include "vocabulary/frmAusw.h"
#include "vocabulary/frmFalsch.h"
#include "platform/fonts.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/valuelabel.h"
#include "store/database.h"
#include "views/palette.h"
#include "views/recordview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmVokAb::frmVokAb() : VocabularyQuiz(Name, Trap::VokAbOpening, Direction::GermanToFrench)
{
    using namespace controls;
    // Data1 is the base class's recordView, which the base constructor has already made read-only
    // and hidden; this window only gives it a place.
    Data1 = recordView;
    setCaption(QStringLiteral("Vokabelabfrage (D-F)"));
    // A child window lives inside the main window, never in the task bar.
    setFrame({Border::FixedSingle, true, false, false, false});
    setClientSize(8085, 4815);
    setMdiChild(3225, 2280);

    const QFont arial = tableFont(QStringLiteral("Arial"), 9.75);
    const QFont score = comicFont(9.75);
    Image1 = picture(this, "Image1", QStringLiteral(":/pictures/bar.svg"), {120, 1080, 7845, 150});
    Image3 = picture(this, "Image3", QStringLiteral(":/pictures/toolbar/vokabfr.svg"), {2280, 1560, 600, 600});
    Label1 = label(this, "Label1", QString(), {3000, 1680, 5055, 375}, arial);
    // Filled white with a border so the German word reads like a box, though the record view fills
    // it and the pupil cannot type in it.
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; }"));
    setBorder(Label1);
    exposeValue(Label1, QStringLiteral("Deutsche Vokabel"));
    Image6 = picture(this, "Image6", QStringLiteral(":/pictures/feedback_bulb.svg"), {2280, 2640, 600, 600});
    txtFranzösisch = textBox(this, "txtFranzösisch", {3000, 2760, 5055, 375}, arial,
                             {.toolTip = QStringLiteral("Hier kommt die französische Vokabel rein"),
                              .spokenName = QStringLiteral("Französische Vokabel")});
    // Stays hidden but must exist, because connectControls binds the drill's first answer column
    // to it.
    lblüber = label(this, "lblüber", QString(), {4680, 3480, 1215, 375}, arial);
    lblüber->setVisible(false);
    // The geometry shows nothing while the base keeps the view hidden.
    Data1->setGeometry(twips::rect(3000, 3480, 1065, 345));
    // Becomes the Controls' finish button, so connectControls makes it auto-default and routes its
    // click to finish().
    Command29 = button(this, "Command29", QStringLiteral("Fertig mit Lernen"), {120, 3600, 1815, 375}, score);
    Command29->setToolTip(QStringLiteral("Wenn Du fertig bist mit lernen gelangst Du hiermit zur Auswertung"));
    Image9 = picture(this, "Image9", QStringLiteral(":/pictures/feedback_star.svg"), {3840, 3540, 480, 480});
    // Becomes the Controls' check button: connectControls makes it the default button, so Enter in
    // the answer box checks the word.
    cmdWeiter = button(this, "cmdWeiter", QStringLiteral("Prüfen u. Weiter"), {6120, 3600, 1935, 375}, score);
    cmdWeiter->setToolTip(QStringLiteral("Hiermit wird die Vokabel überprüft und Du gelangst zu nächsten Vokabel"));
    Image2 = picture(this, "Image2", QStringLiteral(":/pictures/bar.svg"), {120, 4200, 7845, 150});

    lblRichtig2 = label(this, "lblRichtig2", QStringLiteral("Richtig: "), {120, 4440, 855, 375}, score);
    lblRichtig2->setToolTip(QStringLiteral("Anzahl der richtigen Vokabeln"));
    // The counts start as "0" and "100%"; later the base's check step rewrites them with
    // setGrowingText.
    lblrichtig = label(this, "lblrichtig", QStringLiteral("0"), {960, 4440, 495, 375}, score);
    lblFalsch2 = label(this, "lblFalsch2", QStringLiteral("Falsch:"), {2160, 4440, 690, 285}, score);
    lblfalsch = label(this, "lblfalsch", QStringLiteral("0"), {2880, 4440, 120, 285}, score);
    lblPr2 = label(this, "lblPr2", QStringLiteral("Das sind:"), {3720, 4440, 885, 285}, score);
    lblPr2->setToolTip(QStringLiteral("So viel Prozent war richtig"));
    lblProzent = label(this, "lblProzent", QStringLiteral("100%"), {4680, 4440, 525, 285}, score);
    lblAnzahl2 = label(this, "lblAnzahl2", QStringLiteral("Gelernte Vokabeln:"), {5880, 4440, 1815, 285}, score);
    lblAnzahl2->setToolTip(QStringLiteral("Anzahl der bis jetzt gelernten Vokabeln"));
    lblAnzahl = label(this, "lblAnzahl", QStringLiteral("0"), {7920, 4440, 120, 285}, score);
    lblAnzahl->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A screen reader reads each figure together with what it counts.
    exposeValue(lblrichtig, QStringLiteral("Richtig"));
    exposeValue(lblfalsch, QStringLiteral("Falsch"));
    exposeValue(lblProzent, QStringLiteral("Das sind"));
    exposeValue(lblAnzahl, QStringLiteral("Gelernte Vokabeln"));

    // The palette is built before the tab-order loops below, which walk its buttons.
    palette = new SpecialCharPalette(this, {360, 600});
    palette->appendTo(txtFranzösisch);

    // The answer box first, then the two buttons, then the palette.
    QWidget *previous = txtFranzösisch;
    // The chain keeps `previous` across both loops, so the last button and the first palette key
    // are linked and the order runs unbroken: answer box, cmdWeiter, Command29, the keys.
    for (QWidget *next : {static_cast<QWidget *>(cmdWeiter), static_cast<QWidget *>(Command29)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (QPushButton *key : palette->buttonsInPlaceOrder()) {
        // Enter on a focused palette button types its character, as Space does.
        key->setAutoDefault(true);
        setTabOrder(previous, key);
        previous = key;
    }
    // The list follows the field order of Controls: answer, question, right answer, check, finish,
    // then asked, right, wrong and percent. Swapping two entries would, for example, put the
    // number right into lblAnzahl.
    connectControls({txtFranzösisch, Label1, lblüber, cmdWeiter, Command29, lblAnzahl, lblrichtig, lblfalsch, lblProzent});
    // Whatever the error code, the view's cursor is pointed at databasePath() again.
    Data1->onError = [this](int) { Data1->cursor()->setDatabaseName(databasePath()); };
}

// This window touches the database once before the view opens; frmVokabfr2 passes false.
void frmVokAb::load() { openOn(true); }

void frmVokAb::showWrong(const drill::CheckResult &result)
{
    // The feedback window is loaded and given the result and this window before it is shown
    // modally.
    Forms::load<frmFalsch>()->showResult(result, this);
    Forms::showModal<frmFalsch>();
}

// frmAusw is the evaluation window type, and it receives this window and the drill's score.
void frmVokAb::finish() { EvaluationWindow::finishDrill<frmAusw>(this, score()); }
