#pragma once
#include "platform/form.h"

class QFrame;
class Picture;

// Shown while the main window is being built.
class frmSplash : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmSplash";
    frmSplash();

    QFrame *fraMainFrame;
    Picture *Image1, *Image4;

protected:
    void load() override;
};
