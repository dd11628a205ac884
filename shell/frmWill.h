#pragma once
#include "platform/form.h"

class QPushButton;
class QFrame;
class Picture;
class AnimatedPicture;

// The welcome panel inside the main window: eight big buttons for the pupil's
// first step. It has no close button; each of its buttons closes it.
class frmWill : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmWill";
    frmWill();

    Picture *Image1;
    QFrame *Shape1;
    AnimatedPicture *AniGIF1;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8;
};
