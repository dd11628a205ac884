#pragma once
#include "quiz/feedbackwindow.h"
#include "drill/drill.h"

class QLabel;
class Picture;
class AnimatedPicture;

// "FALSCH!!" after a wrong answer in the German → French quiz: the right French
// word, what the pupil typed, and the German word that was asked.
class frmFalsch : public FeedbackWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmFalsch";
    frmFalsch();

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    AnimatedPicture *AniGIF1, *AniGIF2;
    Picture *Image1, *Image2, *Image3;

    // Shows the judgement of the check that has just failed, centred on the quiz.
    void showResult(const drill::CheckResult &result, const QWidget *quiz);
};
