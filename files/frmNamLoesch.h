#pragma once
#include "files/deletiondialogs.h"

// Second step of deleting a vocabulary file: take its name out of the registry.
class frmNamLösch : public NameDeletionDialog {
    // No Q_OBJECT: moc cuts a class name at its first letter outside ASCII; the base carries the meta-object.
public:
    static constexpr const char *Name = "frmNamLösch";
    frmNamLösch();
};
