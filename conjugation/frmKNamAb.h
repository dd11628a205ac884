#pragma once
#include "files/selectiondialog.h"

// Chooses the conjugation file for the conjugation drill.
class frmKNamAb : public SelectionDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKNamAb";
    frmKNamAb();
};
