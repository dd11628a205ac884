/*
 * Runs one typed answer through the drill, then through the quiz's callbacks in the one order
 * every classic quiz shares.
 */
#include "quiz/quizturn.h"
#include "platform/form.h"
#include "quiz/frmRichtig.h"

drill::CheckResult takeAnswer(drill::Drill &drill, const QStringList &typed, const QuizTurn &turn)
{
    const drill::CheckResult result = drill.check(typed);
    const drill::Score &score = drill.score();
    turn.showAsked(QString::number(score.asked));
    if (result.right) {
        // The window is modal, so the right count changes only once the pupil has closed the
        // praise window.
        Forms::showModal<frmRichtig>();
        turn.showRight(QString::number(score.right));
    } else {
        turn.correct(result);
        turn.showWrong(QString::number(score.wrong));
    }
    turn.clearAnswers();
    turn.showPercent(score.percent());
    turn.drawNext();
    turn.typeOn(result.right);
    return result;
}
