#pragma once
#include "conjugation/conjugator.h"
#include "platform/form.h"

#include <QPointer>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The conjugation help: looks a French verb up in the tenses of the first school
// years (the compound ones too), fills the empty boxes of the open conjugation entry
// window with its forms, and checks the groups the pupil typed (the entry window's
// current group, or a whole conjugation file) against every tense it knows.
// It reads and writes the entry window only through that window's boxes.
class Konjugationshilfe : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Konjugationshilfe";
    static constexpr const char *EntryWindow = "frmKEing";
    Konjugationshilfe();

    QLabel *Label1;
    QLineEdit *txtInfinitiv;
    QLabel *Label2;
    QComboBox *cboZeit;
    std::array<QLabel *, PersonCount> lblForm; // lblJe … lblIls
    QLabel *lblMeldung;
    QLabel *Label3;
    QLineEdit *txtUebers;
    QComboBox *cboBedeutung; // the dictionary's meanings; the one chosen goes into txtUebers
    QLabel *Label4;
    QComboBox *cboPrüfen;
    QPushButton *cmdÜbernehmen;
    QPushButton *cmdPrüfen;
    QPushButton *cmdSchließen;
    QLabel *lblHinweis; // why "Übernehmen" and "Prüfen" wait for the entry window
    QListWidget *lstErgebnis;

    // The tense chosen in cboZeit.
    VerbTense tense() const;
    // Fills the entry window's empty boxes; returns how many it filled.
    int takeOver();
    // Checks the entry window's group or the chosen file against every tense; lists
    // the tense each group is in, or the nearest and what differs from it.
    void checkGroups();

protected:
    void load() override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void lookUp();
    void updateButtons();
    void fillFileList();

    void chooseMeaning(int index);

    VerbForms m_forms;
    QString m_meaningsFor; // the infinitive whose meanings cboBedeutung offers
    QString m_chosen;      // the meaning the pupil chose into txtUebers
    QPointer<Form> m_watched;
};
