#pragma once
#include "files/deletiondialogs.h"

// First step of deleting a conjugation file: choose it and drop its table.
class frmKLösch : public FileDropDialog {
public:
    static constexpr const char *Name = "frmKLösch";
    frmKLösch();
};
