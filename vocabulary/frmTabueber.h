#pragma once
#include "platform/form.h"

#include <QVector>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class Picture;
class RecordView;
class SpecialCharPalette;

// A whole vocabulary file at once, one pair per grid row, and a search that marks
// every cell holding the searched text. Reads only; a top-level window.
class frmTabueber : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmTabüber";
    frmTabueber();

    QVector<Picture *> Image1; // the same picture at the top left and the top right
    SpecialCharPalette *palette;
    QFrame *Line1, *Line2;
    QTableView *MSFlexGrid1;
    QPushButton *cmdTxtSuche;
    QLineEdit *txtFranzösisch;
    QPushButton *cmdSchließen;
    QLabel *Label1;
    QProgressBar *ProgressBar1;
    RecordView *Data1;

protected:
    void load() override;

private:
    void search();
};
