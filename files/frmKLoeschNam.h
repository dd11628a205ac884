#pragma once
#include "files/deletiondialogs.h"

// Second step of deleting a conjugation file: take its name out of the registry.
class frmKLöschNam : public NameDeletionDialog {
public:
    static constexpr const char *Name = "frmKLöschNam";
    frmKLöschNam();
};
