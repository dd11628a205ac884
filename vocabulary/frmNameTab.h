#pragma once
#include "files/selectiondialog.h"

// Chooses the vocabulary file for the overview with search.
class frmNameTab : public SelectionDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmNameTab";
    frmNameTab();
};
