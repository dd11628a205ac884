#pragma once
#include "platform/form.h"

class QLineEdit;
class QPushButton;
class Picture;
class RecordView;
class SpecialCharPalette;

// Where the pupil types the word pairs of one vocabulary file: the French word, Tab,
// the German word, Enter, and the next pair. A child window of the main window,
// bound to the file chosen last (CurrentTable) for its whole life.
class frmVokEin : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmVokEin";
    frmVokEin();

    SpecialCharPalette *palette;
    Picture *Image6, *Image1, *Image5, *Image2;
    QLineEdit *txtFranzösisch, *txtDeutsch;
    QPushButton *cmdFertig, *cmdLöschen, *Command29, *cmdEinfügen;
    RecordView *datVokabel;

protected:
    void load() override;

private:
    void insertPair();
    void deletePair();
    void finish();
};
