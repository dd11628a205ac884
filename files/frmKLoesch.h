#pragma once
#include "files/deletiondialogs.h"

// First step of deleting a conjugation file: choose it and drop its table.
class frmKLoesch : public FileDropDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKLösch";
    frmKLoesch();
};
