#pragma once
#include "files/selectiondialog.h"

// Chooses the vocabulary file for the German → French drill.
class frmNamenAb : public SelectionDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmNamenAb";
    frmNamenAb();
};
