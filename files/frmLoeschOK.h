#pragma once
#include "files/deletiondialogs.h"

// Says which vocabulary file has been deleted.
class frmLöschOK : public DeletedDialog {
    // No Q_OBJECT: moc cuts a class name at its first letter outside ASCII; the base carries the meta-object.
public:
    static constexpr const char *Name = "frmLöschOK";
    frmLöschOK();
};
