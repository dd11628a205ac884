#pragma once
#include "quiz/feedbackwindow.h"

class QLabel;
class Picture;
class AnimatedPicture;

// "Richtig!" after a right answer, in every drill.
class frmRichtig : public FeedbackWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmRichtig";
    frmRichtig();

    QLabel *Label1;
    AnimatedPicture *AniGIF1;
    Picture *Image1, *Image2;
};
