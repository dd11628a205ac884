#pragma once
#include "platform/form.h"

class HyperlinkLabel;
class Picture;
class QPushButton;
class QTextEdit;

// The author's postal, web and mail address. It has no close box: "Zurück" leads
// back to the information window.
class frmAdresse : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmAdresse";
    frmAdresse();

    QTextEdit *Text1;
    HyperlinkLabel *LinkLabel1, *LinkLabel2;
    QPushButton *Command1;
    Picture *Image1, *Image2;

protected:
    void load() override;
    void closeEvent(QCloseEvent *event) override;
};
