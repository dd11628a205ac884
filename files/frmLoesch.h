#pragma once
#include "files/deletiondialogs.h"

// First step of deleting a vocabulary file: choose it and drop its table.
class frmLoesch : public FileDropDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmLösch";
    frmLoesch();
};
