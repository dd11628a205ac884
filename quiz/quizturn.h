#pragma once
#include "drill/drill.h"

#include <QString>
#include <QStringList>
#include <functional>

// One answer in a classic quiz, the same in every one of them: the drill judges it
// and counts it; the asked count, then the verdict (the praise window when right,
// the quiz's own correction when wrong) and the right or wrong count show; the
// answer boxes empty, the percentage shows, the next question is drawn, and the
// pupil types on. The quiz says how each of these looks on its window.
struct QuizTurn {
    std::function<void(const QString &count)> showAsked, showRight, showWrong, showPercent;
    std::function<void(const drill::CheckResult &result)> correct;
    std::function<void()> clearAnswers;
    std::function<void()> drawNext;
    std::function<void(bool wasRight)> typeOn;
};

drill::CheckResult takeAnswer(drill::Drill &drill, const QStringList &typed, const QuizTurn &turn);
