/*
 * Builds and runs the conjugation quiz window. The constructor lays out the translation box, seven
 * answer boxes, hidden labels holding the right answers, a hidden RecordView bound to the drill's
 * columns, the score row and the special-character palette. load points the view at the current
 * table and attaches the drill to its cursor. Each press of "Prüfen u. Weiter" collects the seven
 * typed answers and hands them to takeAnswer with a QuizTurn whose callbacks update the scores,
 * show the correction, clear the boxes, draw the next group and return the focus. "Fertig mit
 * Lernen" passes the score on to the evaluation window, and unloading closes the drill.
 */
#include "conjugation/frmKAbfr.h"
#include "conjugation/frmKAbDia.h"
#include "conjugation/frmKFalsch.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/valuelabel.h"
#include "store/database.h"
#include "store/sharedvariables.h"
#include "views/palette.h"
#include "views/recordview.h"
#include "views/controls.h"
#include "quiz/evaluationwindow.h"
#include "conjugation/frmKAusw.h"
#include "quiz/quizturn.h"

#include <iterator>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

frmKAbfr::frmKAbfr() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Konjugations-Abfrage"));
    setFrame({Border::Sizable, true, true, true, true});
    setClientSize(8475, 6765);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/toolbar/kabfr.svg")));
    setPlace(60, 345);

    palette = new SpecialCharPalette(
        this, {360, 600, SpecialCharPalette::ConjugationBottomRow, {{u'î', "Command31"}, {u'œ', "Command33"}}});
    // The palette's choosing step opens frmKAbDia, and the index chosen there reaches one of Text1
    // to Text7 through chooserBox.
    palette->chooseWith([] { Forms::show<frmKAbDia>(); });

    Image6 = new Picture(this, QStringLiteral("Image6"), QStringLiteral(":/pictures/conjugation_bar.svg"), true);
    Image6->setGeometry(twips::rect(120, 1080, 8280, 225));

    // The frame and its lines lie under the boxes.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setGeometry(twips::rect(360, 2040, 7815, 2895));
    // Line1 runs under the infinitive row at 2760, and Line2 runs from there down to 4920 at x
    // 4440, splitting the persons into a left column (je, tu, il) and a right one (nous, vous,
    // ils).
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    Line1->setGeometry(twips::rect(360, 2760, 8160 - 360, 15));
    Line2 = new QFrame(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setFrameStyle(QFrame::VLine | QFrame::Plain);
    Line2->setGeometry(twips::rect(4440, 2760, 15, 4920 - 2760));

    using namespace controls;
    const QFont boxFont = tableFont(QStringLiteral("Arial"), 9.75);
    // The right answers: hidden, and created before the answer boxes so that the
    // infinitive's label lies under its box.
    auto answer = [this](const char *name, const QRect &place) {
        QLabel *l = label(this, name, QString(), place, sansFont(8.25));
        l->setVisible(false);
        return l;
    };
    // Label15 sits under the infinitive box and Label8 to Label13 sit under je to ils; that same
    // order is used below to bind them to the answer columns.
    Label15 = answer("Label15", {6480, 2280, 615, 135});
    Label8 = answer("Label8", {2040, 3240, 615, 135});
    Label9 = answer("Label9", {2040, 3840, 615, 135});
    Label10 = answer("Label10", {2040, 4440, 615, 135});
    Label11 = answer("Label11", {6480, 3240, 615, 135});
    Label12 = answer("Label12", {6480, 3840, 615, 135});
    Label13 = answer("Label13", {6480, 4440, 615, 135});

    Label14 = label(this, "Label14", QStringLiteral("Übersetzung"), {480, 1560, 975, 255}, sansFont(8.25));
    Text8 = textBox(this, "Text8", Label14, {1800, 1560, 1695, 285}, boxFont);

    const QFont personFont = sansFont(9.75, true);
    Label1 = label(this, "Label1", QStringLiteral("Infinitiv"), {4800, 2160, 0, 0}, personFont);
    Text1 = textBox(this, "Text1", Label1, {6240, 2160, 1695, 405}, boxFont);
    Label2 = label(this, "Label2", QStringLiteral("je/j'"), {600, 3120, 495, 255}, personFont);
    Text2 = textBox(this, "Text2", Label2, {1800, 3120, 1695, 375}, boxFont);
    Label3 = label(this, "Label3", QStringLiteral("tu"), {600, 3720, 255, 255}, personFont);
    Text3 = textBox(this, "Text3", Label3, {1800, 3720, 1695, 375}, boxFont);
    Label4 = label(this, "Label4", QStringLiteral("il/elle/on"), {480, 4320, 975, 255}, personFont);
    Text4 = textBox(this, "Text4", Label4, {1800, 4320, 1695, 375}, boxFont);
    Label5 = label(this, "Label5", QStringLiteral("nous"), {4920, 3120, 0, 0}, personFont);
    Text5 = textBox(this, "Text5", Label5, {6240, 3120, 1695, 375}, boxFont);
    Label6 = label(this, "Label6", QStringLiteral("vous"), {4920, 3720, 495, 255}, personFont);
    Text6 = textBox(this, "Text6", Label6, {6240, 3720, 1695, 375}, boxFont);
    Label7 = label(this, "Label7", QStringLiteral("ils/elles"), {4920, 4320, 735, 255}, personFont);
    Text7 = textBox(this, "Text7", Label7, {6240, 4320, 1695, 375}, boxFont);

    Data1 = new RecordView(this, QStringLiteral("Data1"));
    Data1->setGeometry(twips::rect(3720, 5400, 1065, 345));
    Data1->setVisible(false);
    // The view shows the drill's current group: the question and the hidden answers.
    Data1->bindText(Text8, m_drill.columns().question);
    const QList<QLabel *> answers{Label15, Label8, Label9, Label10, Label11, Label12, Label13};
    // Label i is bound to answer column i, so the list above must keep the column order:
    // infinitive first, then the six persons.
    for (int i = 0; i < answers.size(); ++i)
        Data1->bindLabel(answers[i], m_drill.columns().answers[i]);

    // Enter presses the button that has the focus; elsewhere it presses the window's
    // default button.
    Command29 = button(this, "Command29", QStringLiteral("Fertig mit Lernen"), {360, 5280, 1815, 495}, comicFont(9.75),
                       pressedOnEnter());
    Command30 = button(this, "Command30", QStringLiteral("Prüfen u. Weiter"), {6360, 5280, 1815, 495}, comicFont(9.75),
                       pressedOnEnter());
    // With Command30 as the default, Enter in any answer box checks the group and moves on.
    setDefaultButton(Command30);

    Image1 = new Picture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/conjugation_bar.svg"), true);
    Image1->setGeometry(twips::rect(120, 6000, 8280, 195));

    const QFont scoreFont = comicFont(9.75);
    // The two taller labels write at their top, so the whole row shares one line.
    lblRichtig2 = label(this, "lblRichtig2", QStringLiteral("Richtig: "), {120, 6240, 855, 375}, scoreFont,
                        {.toolTip = QStringLiteral("Anzahl der richtigen Vokabeln")});
    lblrichtig = label(this, "lblrichtig", QStringLiteral("0"), {960, 6240, 495, 375}, scoreFont);
    lblFalsch2 = label(this, "lblFalsch2", QStringLiteral("Falsch:"), {1680, 6240, 0, 0}, scoreFont);
    lblfalsch = label(this, "lblfalsch", QStringLiteral("0"), {2400, 6240, 0, 0}, scoreFont);
    lblPr2 = label(this, "lblPr2", QStringLiteral("Das sind:"), {3480, 6240, 0, 0}, scoreFont,
                   {.toolTip = QStringLiteral("So viel Prozent war richtig")});
    lblProzent = label(this, "lblProzent", QStringLiteral("100%"), {4440, 6240, 0, 0}, scoreFont);
    lblAnzahl2 = label(this, "lblAnzahl2", QStringLiteral("Gelernte Vokabeln:"), {6240, 6240, 0, 0}, scoreFont,
                       {.toolTip = QStringLiteral("Anzahl der bis jetzt gelernten Vokabeln")});
    lblAnzahl = label(this, "lblAnzahl", QStringLiteral("0"), {8040, 6240, 0, 0}, scoreFont);
    // Right alignment goes with setScore, which keeps this label's right edge fixed while the
    // count widens.
    lblAnzahl->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A screen reader reads each figure with what it counts.
    exposeValue(lblrichtig, QStringLiteral("Richtig"));
    exposeValue(lblfalsch, QStringLiteral("Falsch"));
    exposeValue(lblProzent, QStringLiteral("Das sind"));
    exposeValue(lblAnzahl, QStringLiteral("Gelernte Vokabeln"));

    QList<QWidget *> order{Text1, Text2, Text3, Text4, Text5, Text6, Text7, Command29, Command30};
    for (QPushButton *b : palette->buttonsInPlaceOrder()) {
        b->setAutoDefault(true); // Enter on a focused palette button presses it
        order.append(b);
    }
    order.append(Text8);
    // Each call links a widget to the next one in the list, so the Tab chain runs from the
    // infinitive box through the buttons and the palette and ends at the translation box.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    onClick(Command30, [this] { check(); });
    onClick(Command29, [this] { finish(); });
}

void frmKAbfr::load()
{
    // Each load starts the score from zero; the view's table and file are set before attach hands
    // the drill that view's cursor.
    m_drill.resetScore();
    Data1->cursor()->setRecordSource(CurrentTable);
    Data1->cursor()->setDatabaseName(databasePath());
    // The view reads its rows right after these steps; from then on the drill
    // notices groups that other windows add or delete.
    m_drill.attach(Data1->cursor(), databasePath());
    Text1->setFocus();
}

bool frmKAbfr::unloading()
{
    // The drill is closed before the window goes; returning true means the window never refuses to
    // unload.
    m_drill.close();
    return true;
}

void frmKAbfr::setScore(QLabel *label, const QString &count)
{
    // The asked count is right-aligned: it grows to the left.
    const int right = label->geometry().right();
    label->setText(count);
    refreshValueName(label);
    label->adjustSize();
    if (label == lblAnzahl)
        label->move(right - label->width() + 1, label->y());
}

void frmKAbfr::check()
{
    // The boxes in answer order, infinitive first and then je to ils, to match the answer columns.
    const QList<QLineEdit *> typed{Text1, Text2, Text3, Text4, Text5, Text6, Text7};
    QStringList answers;
    for (const QLineEdit *box : typed)
        answers.append(box->text());
    // The turn holds only the window's reactions; takeAnswer decides which of them run.
    QuizTurn turn;
    turn.showAsked = [this](const QString &n) { setScore(lblAnzahl, n); };
    turn.showRight = [this](const QString &n) { setScore(lblrichtig, n); };
    turn.showWrong = [this](const QString &n) { setScore(lblfalsch, n); };
    turn.showPercent = [this](const QString &p) {
        lblProzent->setText(p);
        refreshValueName(lblProzent);
        lblProzent->adjustSize();
    };
    // The correction does not hold up the drill: it stands beside the quiz with the
    // keyboard while the next group is already shown.
    turn.correct = [this](const drill::CheckResult &result) { showCorrection(result); };
    // typed is captured by reference, so this callback can only be used while takeAnswer runs
    // inside check().
    turn.clearAnswers = [&typed] {
        for (QLineEdit *box : typed)
            box->clear();
    };
    turn.drawNext = [this] { drawNext(); };
    // After a wrong answer the correction window stays in front, so the quiz is raised only after
    // a right answer; the infinitive box gets the focus either way.
    turn.typeOn = [this](bool wasRight) {
        if (wasRight) {
            raise();
            activateWindow();
        }
        Text1->setFocus();
    };
    takeAnswer(m_drill, answers, turn);
}

void frmKAbfr::showCorrection(const drill::CheckResult &result)
{
    // An open correction window is reused; otherwise a new one is loaded.
    frmKFalsch *open = Forms::find<frmKFalsch>();
    frmKFalsch *correction = open ? open : Forms::load<frmKFalsch>();
    correction->showResult(result);
    // Placing the window and connecting dismissed happen only for a newly loaded window, so an
    // open one is not moved and the handler is not connected twice.
    if (!open) {
        placeBeside(correction);
        // Closed (Enter, Escape, "OK"), it hands the keyboard back to the first box.
        connect(correction, &Form::dismissed, this, [this] {
            // If the quiz has been hidden meanwhile, the focus is left where it is.
            if (!isVisible())
                return;
            raise();
            activateWindow();
            Text1->setFocus(Qt::OtherFocusReason);
        });
    }
    correction->showInFront();
}

void frmKAbfr::placeBeside(QWidget *correction) const
{
    // Beside the quiz, never over the answer boxes: to the right if the screen has
    // room, else to the left, else as far right as the screen goes.
    const QRect quiz = frameGeometry();
    const QRect own = correction->frameGeometry();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without any screen, thrice the quiz's size from its top-left serves as the room.
    const QRect room = screen ? screen->availableGeometry() : QRect(quiz.topLeft(), quiz.size() * 3);
    const int gap = twips::px(120);
    // The top lines up with the answer frame, which starts 2040 twips down, and is clamped onto
    // the screen; the max keeps the upper bound at least room.top(), as std::clamp needs when the
    // correction is taller than the screen.
    const int top = std::clamp(quiz.top() + twips::px(2040), room.top(), std::max(room.top(), room.bottom() - own.height()));
    int left = quiz.right() + 1 + gap;
    // With the quiz spanning 100 to 699, a 400-wide correction, a gap of 8 and room 0 to 1279,
    // left = 708, which fits. With the quiz right at 999, 1008 does not fit and 100 - 8 - 400 is
    // below 0, so left = 1279 - 400 + 1 = 880.
    if (left + own.width() - 1 > room.right())
        left = quiz.left() - gap - own.width() >= room.left() ? quiz.left() - gap - own.width()
                                                              : room.right() - own.width() + 1;
    correction->move(left, top);
}

void frmKAbfr::drawNext()
{
    // drawn stays NotOpen unless the draw sets another outcome.
    drill::DrawOutcome drawn = drill::DrawOutcome::NotOpen;
    Data1->runFromCode([&] { drawn = m_drill.drawNext(); });
    // m_toldEmpty is never reset in this window, so the empty-file message appears at most once
    // for as long as the window object lives.
    if (drawn == drill::DrawOutcome::Empty && !m_toldEmpty) {
        m_toldEmpty = true;
        messageBox(QStringLiteral("In dieser Konjugationsdatei gibt es noch keine Konjugationsgruppen. "
                                  "Gib sie zuerst in der Konjugations-Eingabe ein."),
                   MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Konjugations-Abfrage"));
    }
}

// The score goes to EvaluationWindow::finishDrill, with frmKAusw as the evaluation window.
void frmKAbfr::finish() { EvaluationWindow::finishDrill<frmKAusw>(this, score()); }

QLineEdit *frmKAbfr::chooserBox(int index) const
{
    QLineEdit *const boxes[] = {Text1, Text2, Text3, Text4, Text5, Text6, Text7};
    // Index 0 is the chooser's "Infinitiv" entry and 1 to 6 are je to ils; any other index gives
    // null, and the chooser then writes nothing.
    return index >= 0 && index < int(std::size(boxes)) ? boxes[index] : nullptr;
}
