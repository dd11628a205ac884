/*
 * The praise window after a right answer: an animation, a red "Richtig!", a star and a tick above
 * the continue button, on a fixed-size window.
 */
#include "quiz/frmRichtig.h"
#include "views/controls.h"
#include "platform/fonts.h"
#include "platform/picture.h"

#include <QLabel>

frmRichtig::frmRichtig() : FeedbackWindow(Name, 3585, 2085, Border::FixedSingle)
{
    AniGIF1 = controls::animation(this, "AniGIF1", QStringLiteral(":/pictures/welcome.gif"), {120, 240, 750, 690});
    Label1 = controls::label(this, "Label1", QStringLiteral("Richtig!"), {1200, 240, 1575, 615}, comicFont(20.25));
    controls::setTextColor(Label1, Qt::red);
    // Places are {left, top, width, height} in twips: the star ends at 3000 + 480 = 3480, inside
    // the window's 3585 twips of width.
    Image1 = controls::picture(this, "Image1", QStringLiteral(":/pictures/feedback_star.svg"), {3000, 240, 480, 480});
    Image2 = controls::picture(this, "Image2", QStringLiteral(":/pictures/feedback_tick.svg"), {1560, 960, 480, 480});
    addContinueButton({1320, 1560, 975, 375});
    announce(QStringLiteral("Richtig!"));
}
