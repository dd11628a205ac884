#pragma once
#include "files/deletiondialogs.h"

// Says which vocabulary file has been deleted.
class frmLöschOK : public DeletedDialog {
public:
    static constexpr const char *Name = "frmLöschOK";
    frmLöschOK();
};
