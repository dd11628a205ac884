#pragma once
#include "files/creationdialogs.h"

// Creates a new, empty vocabulary file.
class frmErstell : public CreationDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmErstell";
    frmErstell();
};
