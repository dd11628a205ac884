#pragma once
#include "platform/form.h"

class QFrame;
class QPushButton;
class Picture;

// "Lernmodus": the pupil picks the direction of the drill, then the file.
class frmlernausw : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmlernausw";
    frmlernausw();

    QPushButton *Command1, *Command2;
    QFrame *Line1, *Line2;
    Picture *Image1, *Image2, *Image3, *Image4;
};
