#pragma once
#include "store/deletiondialogs.h"

// Says which conjugation file has been deleted.
class frmLöschEr : public DeletedDialog {
public:
    static constexpr const char *Name = "frmLöschEr";
    frmLöschEr();
};
