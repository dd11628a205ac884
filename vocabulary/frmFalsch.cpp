/*
 * Builds the feedback window shown after a wrong German → French answer and fills it from the
 * failed check. The constructor lays out fixed captions beside three empty answer labels.
 * showResult later writes the expected French word, the typed answer and the German question into
 * those labels and grows each one to fit. It then centres the window on the quiz and announces the
 * whole judgement at once. Places are in twips.
 */
#include "vocabulary/frmFalsch.h"
#include "views/controls.h"
#include "platform/fonts.h"
#include "platform/picture.h"
#include "platform/valuelabel.h"

#include <QLabel>
#include <QLineEdit>

frmFalsch::frmFalsch() : FeedbackWindow(Name, 5055, 3510, Border::FixedDialog)
{
    using namespace controls;
    const QFont text = sansFont(8.25);
    AniGIF2 = animation(this, "AniGIF2", QStringLiteral(":/pictures/welcome.gif"), {240, 120, 735, 735});
    Label1 = label(this, "Label1", QStringLiteral("FALSCH!!"), {2160, 240, 1695, 495}, sansFont(18, true));
    setTextColor(Label1, Qt::red);
    Image1 = picture(this, "Image1", QStringLiteral(":/pictures/feedback_cross.svg"), {4440, 240, 480, 480});
    Label2 = label(this, "Label2", QStringLiteral("Richtig wäre gewesen:"), {120, 1080, 1695, 255}, text);
    // Width 0 is deliberate: setGrowingText widens the label to its text, never narrower than
    // designed, keeping its left edge.
    Label3 = label(this, "Label3", QString(), {1800, 1080, 0, 255}, text);
    Label4 = label(this, "Label4", QStringLiteral("Du hast aber geschrieben:"), {120, 1680, 1935, 255}, text);
    Label5 = label(this, "Label5", QString(), {2040, 1680, 0, 255}, text);
    Label6 = label(this, "Label6", QStringLiteral("Auf deutsch:"), {120, 2160, 975, 255}, text);
    Label7 = label(this, "Label7", QString(), {1080, 2160, 0, 255}, text);
    Image2 = picture(this, "Image2", QStringLiteral(":/pictures/feedback_bulb.svg"), {2520, 2400, 480, 480});
    Image3 = picture(this, "Image3", QStringLiteral(":/pictures/feedback_star.svg"), {120, 2880, 480, 480});
    AniGIF1 = animation(this, "AniGIF1", QStringLiteral(":/pictures/welcome.gif"), {4320, 2760, 735, 735});
    // A screen reader reads each answer with its line's text.
    exposeValue(Label3, QStringLiteral("Richtig wäre gewesen"));
    exposeValue(Label5, QStringLiteral("Du hast aber geschrieben"));
    exposeValue(Label7, QStringLiteral("Auf deutsch"));
    // This announcement is made once, at construction; showResult announces again with the answers
    // filled in.
    announce(QStringLiteral("FALSCH!!"));
    addContinueButton({2160, 3000, 1215, 375});
}

void frmFalsch::showResult(const drill::CheckResult &result, const QWidget *quiz)
{
    // The word asked and both answers of the check that has just failed.
    controls::setGrowingText(Label3, result.expected.value(0));
    // value(0) shows only the first expected and first typed entry; an empty list yields an empty
    // string, so the label is left blank.
    controls::setGrowingText(Label5, result.typed.value(0));
    controls::setGrowingText(Label7, result.question);
    // Centred on the quiz window.
    if (quiz && quiz->isVisible())
        move(quiz->mapToGlobal(quiz->rect().center()) - rect().center());
    // The text is read back from the labels, so the announcement says exactly what is shown.
    announce(QStringLiteral("FALSCH!! Richtig wäre gewesen: %1. Du hast aber geschrieben: %2. Auf deutsch: %3.")
                 .arg(Label3->text(), Label5->text(), Label7->text()));
}
