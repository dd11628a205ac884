#pragma once
#include "files/selectiondialog.h"

// Chooses the vocabulary file for the French → German drill.
class frmNamenAb2 : public SelectionDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmNamenAb2";
    frmNamenAb2();
};
