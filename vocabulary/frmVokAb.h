#pragma once
#include "vocabulary/vocabularyquiz.h"

class QLabel;
class QLineEdit;
class Picture;
class SpecialCharPalette;

// "Vokabelabfrage (D-F)": shows the German word, the pupil types the French one,
// with the special-character palette along the top.
class frmVokAb : public VocabularyQuiz {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmVokAb";
    frmVokAb();

    QLabel *Label1;          // the question: the German word
    QLineEdit *txtFranzösisch; // the answer box
    QLabel *lblFalsch2, *lblPr2;
    Picture *Image1, *Image2, *Image3, *Image6, *Image9;
    SpecialCharPalette *palette;

protected:
    void load() override;
    void showWrong() override;
    void finish() override;
};
