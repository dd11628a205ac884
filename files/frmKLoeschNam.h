#pragma once
#include "files/deletiondialogs.h"

// Second step of deleting a conjugation file: take its name out of the registry.
class frmKLoeschNam : public NameDeletionDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKLöschNam";
    frmKLoeschNam();
};
