#pragma once
#include "quiz/evaluationwindow.h"

// The evaluation of a conjugation drill (frmKAbfr); it copies the drill's wrong count too.
class frmKAusw : public EvaluationWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKAusw";
    frmKAusw();
};
