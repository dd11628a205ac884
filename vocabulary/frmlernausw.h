#pragma once
#include "platform/form.h"

class QFrame;
class QPushButton;
class Picture;

// "Lernmodus": the pupil picks the direction of the drill, then the file; or the
// Lernkartei, which asks what is due.
class frmlernausw : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmlernausw";
    // The Lernkartei's chooser for words, as the window catalogue registers it.
    static constexpr const char *LernkarteiChooser = "Lernkartei_Vokabeln";
    frmlernausw();

    QPushButton *Command1, *Command2, *Command3;
    QFrame *Line1, *Line2;
    Picture *Image1, *Image2, *Image3, *Image4;
};
