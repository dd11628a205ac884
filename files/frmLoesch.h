#pragma once
#include "files/deletiondialogs.h"

// First step of deleting a vocabulary file: choose it and drop its table.
class frmLösch : public FileDropDialog {
public:
    static constexpr const char *Name = "frmLösch";
    frmLösch();
};
