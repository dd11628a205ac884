#pragma once
#include "files/deletiondialogs.h"

// Says which conjugation file has been deleted.
class frmLoeschEr : public DeletedDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmLöschEr";
    frmLoeschEr();
};
