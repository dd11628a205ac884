#pragma once
#include "files/selectiondialog.h"

// Chooses the vocabulary file that the vocabulary entry window opens on.
class frmNamenEin : public SelectionDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmNamenEin";
    frmNamenEin();
};
