#pragma once
#include "vocabulary/vocabularyquiz.h"

class QLabel;
class QLineEdit;
class QPushButton;
class RecordView;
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
