#pragma once
#include "drill/drill.h"
#include "platform/form.h"

class QLabel;
class QPushButton;
class AnimatedPicture;
class Picture;

// The correction window of the conjugation quiz: the six forms the pupil wrote and
// the six right ones. It does not hold up the quiz, which goes on at once, but it
// takes the keyboard: Enter or Escape closes it, and the pupil types on in the quiz.
class frmKFalsch : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKFalsch";
    frmKFalsch();

    AnimatedPicture *AniGIF1;
    QLabel *Label1, *Label2, *Label3;
    Picture *Image1;
    QPushButton *Command1;

    // Shows the group the quiz has just judged wrong.
    void showResult(const drill::CheckResult &result);
    // In front and with the keyboard on "OK": Enter there closes it, and only it.
    void showInFront();

protected:
    void load() override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
