#pragma once
#include "files/deletiondialogs.h"

// Says which conjugation file has been deleted.
class frmLöschEr : public DeletedDialog {
public:
    static constexpr const char *Name = "frmLöschEr";
    frmLöschEr();
};
