/*
 * Builds the feedback window shown after a wrong French → German answer. showResult writes the
 * expected German word and the typed answer into two empty labels and announces them. Unlike
 * frmFalsch, it shows no question and does not move itself onto the quiz.
 */
#include "vocabulary/frmFalsch2.h"
#include "views/controls.h"
#include "platform/fonts.h"
#include "platform/picture.h"
#include "platform/valuelabel.h"

#include <QLabel>
#include <QLineEdit>

frmFalsch2::frmFalsch2() : FeedbackWindow(Name, 4545, 3735, Border::FixedDialog)
{
    using namespace controls;
    const QFont text = sansFont(8.25);
    AniGIF1 = animation(this, "AniGIF1", QStringLiteral(":/pictures/welcome.gif"), {120, 120, 855, 735});
    Label1 = label(this, "Label1", QStringLiteral("FALSCH!!"), {1440, 120, 1695, 495}, sansFont(18, true));
    setTextColor(Label1, Qt::red);
    Image1 = picture(this, "Image1", QStringLiteral(":/pictures/feedback_cross.svg"), {3600, 0, 480, 480});
    Label2 = label(this, "Label2", QStringLiteral("Richtig wäre gewesen:"), {120, 960, 1695, 255}, text);
    // Width 0 and centred: setGrowingText widens the label to its text, and since only
    // right-aligned labels keep their right edge, this one grows from its left.
    Label3 = label(this, "Label3", QString(), {120, 1320, 0, 255}, text);
    Label3->setAlignment(Qt::AlignCenter);
    Label4 = label(this, "Label4", QStringLiteral("Du hast aber geschrieben:"), {120, 1800, 1935, 255}, text);
    Label5 = label(this, "Label5", QString(), {240, 2280, 0, 255}, text);
    Image2 = picture(this, "Image2", QStringLiteral(":/pictures/feedback_bulb.svg"), {1920, 2640, 480, 480});
    exposeValue(Label3, QStringLiteral("Richtig wäre gewesen"));
    exposeValue(Label5, QStringLiteral("Du hast aber geschrieben"));
    announce(QStringLiteral("FALSCH!!"));
    addContinueButton({1560, 3240, 1215, 375});
}

void frmFalsch2::showResult(const drill::CheckResult &result)
{
    // value(0) yields an empty string when the list is empty, so the label is then blank.
    controls::setGrowingText(Label3, result.expected.value(0));
    controls::setGrowingText(Label5, result.typed.value(0));
    announce(QStringLiteral("FALSCH!! Richtig wäre gewesen: %1. Du hast aber geschrieben: %2.")
                 .arg(Label3->text(), Label5->text()));
}
