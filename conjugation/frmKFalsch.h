#pragma once
#include "platform/form.h"

class QLabel;
class QPushButton;
class AnimatedPicture;
class Picture;

// The correction window of the conjugation quiz: the six forms the pupil wrote and
// the six right ones. It does not hold up the quiz, which goes on at once.
class frmKFalsch : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKFalsch";
    frmKFalsch();

    AnimatedPicture *AniGIF1;
    QLabel *Label1, *Label2, *Label3;
    Picture *Image1;
    QPushButton *Command1;

    // Takes the texts of the group the quiz has just checked.
    void fill();

protected:
    void load() override;
    void paintEvent(QPaintEvent *event) override;
};
