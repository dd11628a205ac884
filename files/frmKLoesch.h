#pragma once
#include "files/deletiondialogs.h"

// First step of deleting a conjugation file: choose it and drop its table.
class frmKLösch : public FileDropDialog {
    // No Q_OBJECT: moc cuts a class name at its first letter outside ASCII; the base carries the meta-object.
public:
    static constexpr const char *Name = "frmKLösch";
    frmKLösch();
};
