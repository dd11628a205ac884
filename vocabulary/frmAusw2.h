#pragma once
#include "quiz/evaluationwindow.h"

// The evaluation of a French → German vocabulary drill (frmVokabfr2).
class frmAusw2 : public EvaluationWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmAusw2";
    frmAusw2();
};
