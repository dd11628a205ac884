#pragma once
#include "conjugation/fieldchooser.h"

// The field chooser of the conjugation quiz.
class frmKAbDia : public FieldChooser {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKAbDia";
    frmKAbDia();
};
