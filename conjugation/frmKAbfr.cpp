#include "conjugation/frmKAbfr.h"
#include "conjugation/frmKAbDia.h"
#include "conjugation/frmKFalsch.h"
#include "platform/commandbutton.h"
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
#include "vocabulary/controls.h"
#include "vocabulary/evaluationwindow.h"
#include "vocabulary/frmKAusw.h"
#include "vocabulary/frmRichtig.h"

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

    palette = new SpecialCharPalette(this, SpecialCharPalette::Host::KAbfr);
    palette->chooseWith([] { Forms::show<frmKAbDia>(); });

    Image6 = new Picture(this, QStringLiteral("Image6"), QStringLiteral(":/pictures/conjugation_bar.svg"), true);
    Image6->setGeometry(twips::rect(120, 1080, 8280, 225));

    // The frame and its lines lie under the boxes.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setGeometry(twips::rect(360, 2040, 7815, 2895));
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    Line1->setGeometry(twips::rect(360, 2760, 8160 - 360, 15));
    Line2 = new QFrame(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setFrameStyle(QFrame::VLine | QFrame::Plain);
    Line2->setGeometry(twips::rect(4440, 2760, 15, 4920 - 2760));

    auto label = [this](const char *name, const QString &text, QRect place, const QFont &font) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromUtf8(name));
        l->setFont(font);
        l->setTextFormat(Qt::PlainText);
        if (place.width() > 0) {
            l->setGeometry(place);
        } else {
            l->move(place.topLeft());
            l->adjustSize();
        }
        return l;
    };
    auto at = [](int left, int top) { return QRect(twips::px(left), twips::px(top), 0, 0); };
    const QFont boxFont = tableFont(QStringLiteral("Arial"), 9.75);
    auto box = [&](const char *name, QLabel *caption, QRect place) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QString::fromUtf8(name));
        b->setFont(boxFont);
        b->setGeometry(place);
        b->setAccessibleName(caption->text());
        caption->setBuddy(b);
        return b;
    };
    // The right answers: hidden, and created before the answer boxes so that the
    // infinitive's label lies under its box.
    auto answer = [&](const char *name, QRect place) {
        QLabel *l = label(name, QString(), place, sansFont(8.25));
        l->setVisible(false);
        return l;
    };
    Label15 = answer("Label15", twips::rect(6480, 2280, 615, 135));
    Label8 = answer("Label8", twips::rect(2040, 3240, 615, 135));
    Label9 = answer("Label9", twips::rect(2040, 3840, 615, 135));
    Label10 = answer("Label10", twips::rect(2040, 4440, 615, 135));
    Label11 = answer("Label11", twips::rect(6480, 3240, 615, 135));
    Label12 = answer("Label12", twips::rect(6480, 3840, 615, 135));
    Label13 = answer("Label13", twips::rect(6480, 4440, 615, 135));

    Label14 = label("Label14", QStringLiteral("Übersetzung"), twips::rect(480, 1560, 975, 255), sansFont(8.25));
    Text8 = box("Text8", Label14, twips::rect(1800, 1560, 1695, 285));

    const QFont personFont = sansFont(9.75, true);
    Label1 = label("Label1", QStringLiteral("Infinitiv"), at(4800, 2160), personFont);
    Text1 = box("Text1", Label1, twips::rect(6240, 2160, 1695, 405));
    Label2 = label("Label2", QStringLiteral("je/j'"), twips::rect(600, 3120, 495, 255), personFont);
    Text2 = box("Text2", Label2, twips::rect(1800, 3120, 1695, 375));
    Label3 = label("Label3", QStringLiteral("tu"), twips::rect(600, 3720, 255, 255), personFont);
    Text3 = box("Text3", Label3, twips::rect(1800, 3720, 1695, 375));
    Label4 = label("Label4", QStringLiteral("il/elle/on"), twips::rect(480, 4320, 975, 255), personFont);
    Text4 = box("Text4", Label4, twips::rect(1800, 4320, 1695, 375));
    Label5 = label("Label5", QStringLiteral("nous"), at(4920, 3120), personFont);
    Text5 = box("Text5", Label5, twips::rect(6240, 3120, 1695, 375));
    Label6 = label("Label6", QStringLiteral("vous"), twips::rect(4920, 3720, 495, 255), personFont);
    Text6 = box("Text6", Label6, twips::rect(6240, 3720, 1695, 375));
    Label7 = label("Label7", QStringLiteral("ils/elles"), twips::rect(4920, 4320, 735, 255), personFont);
    Text7 = box("Text7", Label7, twips::rect(6240, 4320, 1695, 375));

    Data1 = new RecordView(this, QStringLiteral("Data1"));
    Data1->setGeometry(twips::rect(3720, 5400, 1065, 345));
    Data1->setVisible(false);
    // The view shows the drill's current group: the question and the hidden answers.
    Data1->bindText(Text8, m_drill.columns().question);
    const QList<QLabel *> answers{Label15, Label8, Label9, Label10, Label11, Label12, Label13};
    for (int i = 0; i < answers.size(); ++i)
        Data1->bindLabel(answers[i], m_drill.columns().answers[i]);

    auto button = [this](const char *name, const QString &caption, QRect place) {
        auto *b = new CommandButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setFont(comicFont(9.75));
        b->setGeometry(place);
        // Enter presses the button that has the focus; elsewhere it presses the
        // window's default button.
        b->setAutoDefault(true);
        return b;
    };
    Command29 = button("Command29", QStringLiteral("Fertig mit Lernen"), twips::rect(360, 5280, 1815, 495));
    Command30 = button("Command30", QStringLiteral("Prüfen u. Weiter"), twips::rect(6360, 5280, 1815, 495));
    setDefaultButton(Command30);

    Image1 = new Picture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/conjugation_bar.svg"), true);
    Image1->setGeometry(twips::rect(120, 6000, 8280, 195));

    const QFont scoreFont = comicFont(9.75);
    lblRichtig2 = label("lblRichtig2", QStringLiteral("Richtig: "), twips::rect(120, 6240, 855, 375), scoreFont);
    lblRichtig2->setToolTip(QStringLiteral("Anzahl der richtigen Vokabeln"));
    lblrichtig = label("lblrichtig", QStringLiteral("0"), twips::rect(960, 6240, 495, 375), scoreFont);
    // The two taller labels write at their top, on one line with the labels that are
    // as high as their text.
    lblRichtig2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblrichtig->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblFalsch2 = label("lblFalsch2", QStringLiteral("Falsch:"), at(1680, 6240), scoreFont);
    lblfalsch = label("lblfalsch", QStringLiteral("0"), at(2400, 6240), scoreFont);
    lblPr2 = label("lblPr2", QStringLiteral("Das sind:"), at(3480, 6240), scoreFont);
    lblPr2->setToolTip(QStringLiteral("So viel Prozent war richtig"));
    lblProzent = label("lblProzent", QStringLiteral("100%"), at(4440, 6240), scoreFont);
    lblAnzahl2 = label("lblAnzahl2", QStringLiteral("Gelernte Vokabeln:"), at(6240, 6240), scoreFont);
    lblAnzahl2->setToolTip(QStringLiteral("Anzahl der bis jetzt gelernten Vokabeln"));
    lblAnzahl = label("lblAnzahl", QStringLiteral("0"), at(8040, 6240), scoreFont);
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
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    onClick(Command30, [this] { check(); });
    onClick(Command29, [this] { finish(); });
}

void frmKAbfr::load()
{
    m_drill.resetScore();
    Data1->setRecordSource(CurrentTable);
    Data1->setDatabaseName(databasePath());
    // The view reads its rows right after these steps; from then on the drill
    // notices groups that other windows add or delete.
    m_drill.attach(Data1->cursor(), databasePath());
    Text1->setFocus();
}

bool frmKAbfr::unloading()
{
    m_drill.close();
    return true;
}

void frmKAbfr::setScore(QLabel *label, long long value)
{
    // The asked count is right-aligned: it grows to the left.
    const int right = label->geometry().right();
    label->setText(QString::number(value));
    refreshValueName(label);
    label->adjustSize();
    if (label == lblAnzahl)
        label->move(right - label->width() + 1, label->y());
}

void frmKAbfr::check()
{
    const QList<QLineEdit *> typed{Text1, Text2, Text3, Text4, Text5, Text6, Text7};
    QStringList answers;
    for (const QLineEdit *box : typed)
        answers.append(box->text());
    const CheckResult result = m_drill.check(answers);
    setScore(lblAnzahl, score().asked);

    if (result.right) {
        Forms::showModal<frmRichtig>();
        setScore(lblrichtig, score().right);
    } else {
        // The correction does not hold up the drill: it stands beside the quiz with
        // the keyboard while the next group is already shown.
        showCorrection(result);
        setScore(lblfalsch, score().wrong);
    }
    for (QLineEdit *box : typed)
        box->clear();
    lblProzent->setText(score().percent());
    refreshValueName(lblProzent);
    lblProzent->adjustSize();

    drawNext();

    if (result.right) {
        raise();
        activateWindow();
    }
    Text1->setFocus();
}

void frmKAbfr::showCorrection(const CheckResult &result)
{
    frmKFalsch *open = Forms::find<frmKFalsch>();
    frmKFalsch *correction = open ? open : Forms::load<frmKFalsch>();
    correction->showResult(result);
    if (!open) {
        placeBeside(correction);
        // Closed (Enter, Escape, "OK"), it hands the keyboard back to the first box.
        connect(correction, &Form::dismissed, this, [this] {
            if (!isVisible())
                return;
            raise();
            activateWindow();
            Text1->setFocus(Qt::OtherFocusReason);
        });
    }
    // In front and with the keyboard: Enter there closes it, and only it.
    correction->show();
    correction->raise();
    correction->activateWindow();
    correction->Command1->setFocus(Qt::ActiveWindowFocusReason);
}

void frmKAbfr::placeBeside(QWidget *correction) const
{
    // Beside the quiz, never over the answer boxes: to the right if the screen has
    // room, else to the left, else as far right as the screen goes.
    const QRect quiz = frameGeometry();
    const QRect own = correction->frameGeometry();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(quiz.topLeft(), quiz.size() * 3);
    const int gap = twips::px(120);
    const int top = std::clamp(quiz.top() + twips::px(2040), room.top(), std::max(room.top(), room.bottom() - own.height()));
    int left = quiz.right() + 1 + gap;
    if (left + own.width() - 1 > room.right())
        left = quiz.left() - gap - own.width() >= room.left() ? quiz.left() - gap - own.width()
                                                              : room.right() - own.width() + 1;
    correction->move(left, top);
}

void frmKAbfr::drawNext()
{
    DrawOutcome drawn = DrawOutcome::NotOpen;
    Data1->runFromCode([&] { drawn = m_drill.drawNext(); });
    if (drawn == DrawOutcome::Empty && !m_toldEmpty) {
        m_toldEmpty = true;
        messageBox(QStringLiteral("In dieser Konjugationsdatei gibt es noch keine Konjugationsgruppen. "
                                  "Gib sie zuerst in der Konjugations-Eingabe ein."),
                   MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Konjugations-Abfrage"));
    }
}

void frmKAbfr::finish() { EvaluationWindow::finishDrill<frmKAusw>(this, score()); }

QLineEdit *frmKAbfr::chooserBox(int index) const
{
    const QLineEdit *const boxes[] = {Text1, Text2, Text3, Text4, Text5, Text6, Text7};
    return index >= 0 && index < int(std::size(boxes)) ? const_cast<QLineEdit *>(boxes[index]) : nullptr;
}
