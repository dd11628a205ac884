/*
 * Declares a form whose constructor builds six labels, four line controls and one push button, all
 * held as public pointers.
 */
#pragma once
#include "platform/form.h"

class QLabel;
class QPushButton;
class LineControl;

// Five learning tips for the pupil.
class frmlernt : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmlernt";
    frmlernt();

    QLabel *Label1;
    LineControl *Line1, *Line2;
    QLabel *Label2, *Label3, *Label6, *Label4, *Label5;
    LineControl *Line3, *Line4;
    QPushButton *Command1;
};
