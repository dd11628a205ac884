/*
 * Builds the evaluation window shared by three variants from an EvaluationLayout given in twips.
 * The constructor creates and places the controls, and load positions the window and fills it with
 * a default score. fill writes a drill's figures plus the current date and time. print hides the
 * buttons while the window's image goes to the printer under the layout's trap. m_layout is held
 * by reference, so the layout has to outlive the window.
 */
#include "quiz/evaluationwindow.h"
#include "views/controls.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/picture.h"
#include "platform/valuelabel.h"
#include "platform/twips.h"
#include "platform/windowprinter.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>

namespace {
// The locale's time format with seconds: its long format without the time zone.
QString timeWithSeconds(const QLocale &locale)
{
    // Removes time-zone fields (a whole word of "t"s) together with the blanks before them, so
    // "HH:mm:ss t" becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    return format.trimmed();
}

// The locale's short date, with the year in four digits as the window was designed.
QString dateWithFullYear(const QLocale &locale)
{
    // Only a run of exactly two "y"s matches: "dd.MM.yy" becomes "dd.MM.yyyy", while the
    // lookarounds leave an existing "yyyy" alone.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString format = locale.dateFormat(QLocale::ShortFormat);
    format.replace(shortYear, QStringLiteral("yyyy"));
    return format;
}

// A bordered result label is as wide as its text, standing where it was designed.
void fitText(QLabel *label, const QString &text)
{
    label->setText(text);
    const int height = label->height();
    // adjustSize fits both sides to the text; the designed height is put back so only the width
    // follows the text, and the position is untouched.
    label->adjustSize();
    label->resize(label->width(), height);
}
} // namespace

EvaluationWindow::EvaluationWindow(const char *name, const EvaluationLayout &l) : Form(QString::fromUtf8(name)), m_layout(l)
{
    using namespace controls;
    setCaption(QStringLiteral("Trainingsauswertung"));
    announceAsDialog(this);
    setFrame(l.frame);
    setClientSize(l.size.width(), l.size.height());

    QFont title = tableFont(QStringLiteral("Times New Roman"), 18, true);
    title.setUnderline(true);
    // Sizes are fixed in twips here; only the positions come from the layout.
    Label1 = label(this, "Label1", QStringLiteral("Trainingsauswertung"), {l.label1.x(), l.label1.y(), 3285, 390}, title);
    Label1->setAlignment(Qt::AlignCenter);
    setTextColor(Label1, Qt::red);
    Label8 = label(this, "Label8", QStringLiteral("von"), {l.label8.x(), l.label8.y(), 345, 315}, comicFont(11.25));
    Image1 = picture(this, "Image1", QStringLiteral(":/pictures/banner.svg"), {l.image1.x(), l.image1.y(), 3075, 480});
    Image1->setAccessibleName(QStringLiteral("Sprachwabe"));
    Image4 = picture(this, "Image4", QStringLiteral(":/pictures/bar.svg"), {120, l.image4Top, 7080, 225});
    Label6 = label(this, "Label6", QString::fromUtf8(l.dateDesign), {120, l.dateTop, l.dateWidth, 345}, comicFont(12));
    Label7 = label(this, "Label7", QStringLiteral("24:24:24"), {6120, l.dateTop, 1110, 345}, comicFont(12));
    // These design texts stand until fill replaces them, which load already does.
    lblinsgesammt = label(this, "lblinsgesammt", QStringLiteral("Du hast 100 Vokabeln insgesamt gelernt."),
                          {l.insgesamt.x(), l.insgesamt.y(), 4605, 375}, comicFont(11.25));
    lblrichtig = label(this, "lblrichtig", QStringLiteral("Davon sind 100 Vokabeln richtig und"),
                       {l.richtig.x(), l.richtig.y(), 3375, 330}, comicFont(9.75, false));
    lblfalsch = label(this, "lblfalsch", QStringLiteral("und 100 Vokabeln falsch beantwortet worden."),
                      {l.falsch.x(), l.falsch.y(), 4275, 330}, comicFont(9.75, false));
    for (QLabel *figure : {lblinsgesammt, lblrichtig, lblfalsch}) {
        setBorder(figure);
        figure->setAlignment(Qt::AlignCenter);
    }
    lblProzent = label(this, "lblProzent", QStringLiteral("Das sind 100 %."), {l.prozent.x(), l.prozent.y(), 1875, 375},
                       comicFont(11.25));
    setBorder(lblProzent);
    setTextColor(lblProzent, Qt::red);
    Image2 = picture(this, "Image2", QStringLiteral(":/pictures/evaluation_book.svg"), {l.image2.x(), l.image2.y(), 810, 1470});
    Image3 = picture(this, "Image3", QStringLiteral(":/pictures/evaluation.svg"), {l.image3.x(), l.image3.y(), 1440, 1440});
    Image6 = picture(this, "Image6", QStringLiteral(":/pictures/evaluation_strip.svg"), {120, 4320, 7260, 1110});
    Image5 = picture(this, "Image5", QStringLiteral(":/pictures/bar.svg"), {120, l.image5Top, 7200, 225});
    Command1 = button(this, "Command1", QStringLiteral("Ausdrucken"), {l.print.x(), l.print.y(), 1335, 345}, comicFont(9.75));
    Command2 = button(this, "Command2", QStringLiteral("OK"), {l.ok.x(), l.ok.y(), 1215, 345}, comicFont(9.75));
    // Keyboard: Enter and Escape press "OK"; printing takes choosing "Ausdrucken"
    // (a click, or Space once Tab has reached it), never a stray Enter.
    Command1->setAutoDefault(false);
    setDefaultButton(Command2);
    setTabOrder(Command1, Command2);
    // Only the date and time labels get caption-based names; the figure labels name their figure
    // in their own text.
    exposeValue(Label6, QStringLiteral("Datum"));
    exposeValue(Label7, QStringLiteral("Uhrzeit"));

    onClick(Command1, [this] { print(); });
    // OK unloads the window by name rather than just hiding it.
    onClick(Command2, [this] { Forms::unload(this->name()); });
}

void EvaluationWindow::load()
{
    // Without a place, the window stays where the system puts it.
    if (m_layout.place)
        setPlace(m_layout.place->x(), m_layout.place->y());
    // A default score replaces the design texts even when no drill has filled the window yet.
    fill(drill::Score{});
    Command2->setFocus(Qt::OtherFocusReason);
}

void EvaluationWindow::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeats are ignored so a held Escape clicks OK only once; the click goes through OK's
    // own handler.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        Command2->click();
        return;
    }
    Form::keyPressEvent(event);
}

void EvaluationWindow::fill(const drill::Score &score)
{
    using controls::setGrowingText;
    fitText(lblinsgesammt, QStringLiteral("Insgesamt gelernt: ") + QString::number(score.asked));
    fitText(lblrichtig, QStringLiteral("Davon richtig beanwortet: ") + QString::number(score.right));
    fitText(lblProzent, QStringLiteral("Das sind ") + score.percent());
    fitText(lblfalsch, QStringLiteral("Davon falsch beantwortet: ") + QString::number(score.wrong));
    // The figures are shown in the default locale, and the date and time formats are derived from
    // the same locale.
    const QLocale locale;
    setGrowingText(Label6, locale.toString(QDate::currentDate(), dateWithFullYear(locale)));
    setGrowingText(Label7, locale.toString(QTime::currentTime(), timeWithSeconds(locale)));
    // The four figures, joined with commas, let a screen reader hear the whole result in one go.
    setAccessibleDescription(QStringList{lblinsgesammt->text(), lblrichtig->text(), lblfalsch->text(), lblProzent->text()}
                                 .join(QLatin1String(", ")));
}

void EvaluationWindow::print()
{
    // The paper shows the evaluation, not the buttons; they come back afterwards,
    // also after a failure, so that the window stays usable.
    Command1->hide();
    Command2->hide();
    // withTrap catches any failure and reports it, so the buttons below always come back.
    withTrap(m_layout.printTrap, [this] { printWindowImage(this, QStringLiteral("Trainingsauswertung")); });
    Command1->show();
    Command2->show();
    // Focus returns to "Ausdrucken", the button just used.
    Command1->setFocus();
}
