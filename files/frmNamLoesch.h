#pragma once
#include "files/deletiondialogs.h"

// Second step of deleting a vocabulary file: take its name out of the registry.
class frmNamLoesch : public NameDeletionDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmNamLösch";
    frmNamLoesch();
};
