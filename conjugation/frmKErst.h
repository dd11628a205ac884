#pragma once
#include "files/creationdialogs.h"

// Creates a new, empty conjugation file.
class frmKErst : public CreationDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKErst";
    frmKErst();
};
