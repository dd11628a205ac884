#pragma once
#include "platform/form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

// "Liste austeilen": one of the teacher's files goes to the class folder, as the
// next version of that list, with the class test's date if he gives one.
class KlasseAusteilen : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "KlasseAusteilen";
    KlasseAusteilen();

    // Hands out the chosen file; false (after saying why) when it did not go out.
    bool handOutChosen();

    QComboBox *cboDatei;
    QCheckBox *chkKlassenarbeit;
    QDateEdit *datKlassenarbeit;
    QPushButton *cmdAusteilen, *cmdAbbrechen;

protected:
    void load() override;
};
