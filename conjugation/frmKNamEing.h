#pragma once
#include "files/selectiondialog.h"

// Chooses the conjugation file that the conjugation entry window opens on.
class frmKNamEing : public SelectionDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKNamEing";
    frmKNamEing();
};
