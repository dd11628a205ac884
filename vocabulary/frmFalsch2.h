#pragma once
#include "quiz/feedbackwindow.h"
#include "drill/drill.h"

class QLabel;
class Picture;
class AnimatedPicture;

// "FALSCH!!" after a wrong answer in the French → German quiz: the right German
// word and what the pupil typed.
class frmFalsch2 : public FeedbackWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmFalsch2";
    frmFalsch2();

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    AnimatedPicture *AniGIF1;
    Picture *Image1, *Image2;

    // Shows the judgement of the check that has just failed.
    void showResult(const drill::CheckResult &result);
};
