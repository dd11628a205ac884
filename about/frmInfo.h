#pragma once
#include "platform/form.h"

class AnimatedPicture;
class HyperlinkLabel;
class LineControl;
class Picture;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// What the program is, its rights notice and the way to the author and the credits.
class frmInfo : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmInfo";
    frmInfo();

    Picture *Image1, *Image2, *Image3, *Image5;
    AnimatedPicture *AniGIF2, *AniGIF1;
    QLabel *lblDescription;
    LineControl *Line1, *Line2;
    Picture *Image4;
    QPlainTextEdit *Text1;
    QPushButton *cmdOK, *Command2, *Command1;
    LineControl *Line3;
    QLabel *Label1;
    HyperlinkLabel *LinkLabel1;
    QLabel *Label2;
    HyperlinkLabel *LinkLabel2;

protected:
    void load() override;
};
