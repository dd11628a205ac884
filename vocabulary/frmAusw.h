#pragma once
#include "quiz/evaluationwindow.h"

// The evaluation of a German → French vocabulary drill (frmVokAb).
class frmAusw : public EvaluationWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmAusw";
    frmAusw();
};
