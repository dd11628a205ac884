#pragma once
#include "conjugation/fieldchooser.h"

// The field chooser of the conjugation entry window.
class frmKEingD : public FieldChooser {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKEingD";
    frmKEingD();
};
