#pragma once
#include "files/creationdialogs.h"

// Names the new conjugation file and leads on to its entry window.
class frmErstOK : public CreatedDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmErstOK";
    frmErstOK();
};
