#pragma once
#include "conjugation/conjugator.h"
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Picture;
class RecordView;
class SpecialCharPalette;

// "Konjugations-Eingabe": the pupil types conjugation groups into one conjugation
// file, one group per row, and pages through them.
class frmKEing : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKEing";
    frmKEing();

    SpecialCharPalette *palette;
    Picture *Image6, *Image5;
    QLabel *Label8, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    // The group as the boxes hold it now.
    ConjugationGroup group() const;
    // Puts an offered group and its translation into the boxes that are still
    // empty, and only those; returns how many boxes it filled.
    int fillEmpty(const ConjugationGroup &offered, const QString &translation);
    // The boxes: the translation, the infinitive and the six persons
    // (0 = je … 5 = ils/elles).
    QLineEdit *translationBox() const { return Text1; }
    QLineEdit *infinitiveBox() const { return txtInf; }
    QLineEdit *personBox(int person) const;
    // The box the field chooser writes into: the infinitive, then the persons.
    QLineEdit *chooserBox(int index) const { return index == 0 ? infinitiveBox() : personBox(index - 1); }
    QLineEdit *Text1, *txtInf, *txtje, *txttu, *txtil, *txtnous, *txtvous, *txtils;
    QPushButton *cmdFertig, *cmdLöschen, *cmdEinfügen;
    RecordView *datVokabel;

protected:
    void load() override;

private:
    void insertGroup();
    void deleteGroup();
    void finish();
};
