#pragma once
#include "vocabulary/vocabularyquiz.h"

class QLabel;
class QLineEdit;
class Picture;

// "Vokabelabfrage (F-D)": shows the French word, the pupil types the German one.
class frmVokabfr2 : public VocabularyQuiz {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmVokabfr2";
    frmVokabfr2();

    QLabel *lblFranzösisch; // the question: the French word
    QLineEdit *txtDeutsch;  // the answer box
    QLabel *Label1, *Label4;
    Picture *Image1, *Image2, *Image3, *Image9;

protected:
    void load() override;
    void showWrong() override;
    void finish() override;
};
