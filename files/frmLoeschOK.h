#pragma once
#include "files/deletiondialogs.h"

// Says which vocabulary file has been deleted.
class frmLoeschOK : public DeletedDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmLöschOK";
    frmLoeschOK();
};
