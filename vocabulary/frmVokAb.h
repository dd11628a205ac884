#pragma once
#include "vocabulary/vocabularyquiz.h"

class QLabel;
class QLineEdit;
class QPushButton;
class RecordView;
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

    // The designed controls the quiz shares with its sister window.
    QLabel *lblüber;        // the right answer (hidden, bound)
    QPushButton *cmdWeiter; // "Prüfen u. Weiter"
    QPushButton *Command29; // "Fertig mit Lernen"
    RecordView *Data1;      // the hidden record view
    QLabel *lblRichtig2, *lblrichtig, *lblfalsch, *lblProzent, *lblAnzahl2, *lblAnzahl;

protected:
    void load() override;
    void showWrong(const drill::CheckResult &result) override;
    void finish() override;
};
