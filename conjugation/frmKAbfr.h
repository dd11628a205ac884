#pragma once
#include "platform/form.h"
#include "drill/drill.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Picture;
class RecordView;
class SpecialCharPalette;

// "Konjugations-Abfrage": shows the German translation of a verb; the pupil types
// the infinitive and the six persons. A group is right only when all seven are
// exactly right. The next group is drawn at random from the whole file.
class frmKAbfr : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKAbfr";
    frmKAbfr();

    SpecialCharPalette *palette;
    Picture *Image6, *Image1;
    QLabel *Label14;
    QLineEdit *Text8;
    QFrame *Shape1, *Line1, *Line2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    // The box the field chooser writes into, by its place in the chooser's list.
    QLineEdit *chooserBox(int index) const;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7;
    // The right answers, bound to the current group; the pupil does not see them.
    QLabel *Label15, *Label8, *Label9, *Label10, *Label11, *Label12, *Label13;
    RecordView *Data1;
    QPushButton *Command29, *Command30;
    QLabel *lblRichtig2, *lblrichtig, *lblFalsch2, *lblfalsch, *lblPr2, *lblProzent, *lblAnzahl2, *lblAnzahl;

    // The drill this window shows; its score lives and ends with the window.
    const drill::Drill &drill() const { return m_drill; }
    const drill::Score &score() const { return m_drill.score(); }

protected:
    void load() override;
    bool unloading() override;

private:
    void check();
    void showCorrection(const drill::CheckResult &result);
    void placeBeside(QWidget *correction) const;
    void drawNext();
    void finish();
    void setScore(QLabel *label, const QString &count);

    // Another connection (another window, or this window's own view writing a
    // changed translation) may change the file between checks: the drill notices.
    drill::Drill m_drill{Direction::Conjugation};
    bool m_toldEmpty = false;
};
