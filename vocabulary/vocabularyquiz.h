#pragma once
#include "drill/drill.h"
#include "platform/form.h"
#include "platform/traps.h"

class QLabel;
class QLineEdit;
class QPushButton;
class RecordView;

// What the two vocabulary quizzes share: a drill over the file, shown through a
// hidden record view (which fills the question label and the hidden answer label),
// the score row, and the check step: read the answer box, let the drill judge it,
// show the feedback with the judgement, show the score and the next word.
class VocabularyQuiz : public Form {
    Q_OBJECT
public:
    const drill::Drill &drill() const { return m_drill; }
    const drill::Score &score() const { return m_drill.score(); }

    // The box the pupil answers in.
    QLineEdit *answerBox() const { return m_controls.answer; }

    // The second half of a check step, once the feedback window is closed: empty the
    // answer box, show the percentage, draw and show the next word, type on.
    void nextWord();

protected:
    // The controls the window built; the quiz fills and reads only these.
    struct Controls {
        QLineEdit *answer;
        QLabel *question;
        QLabel *rightAnswer; // hidden, bound: filled, never read
        QPushButton *check;
        QPushButton *finish;
        QLabel *asked, *right, *wrong, *percent;
    };
    VocabularyQuiz(const char *name, Trap openingTrap, Direction kind);

    // The hidden record view (designed name "Data1") through which the drill's rows show.
    RecordView *const recordView;

    // Called by the window's constructor once its controls exist.
    void connectControls(const Controls &controls);
    // The opening steps both windows share: score to zero, the view on CurrentTable.
    // `touchDatabase`: the database file is opened once first, so that a missing file
    // is reported by the opening trap.
    void openOn(bool touchDatabase);

    // The window's "wrong" feedback and its evaluation.
    virtual void showWrong(const drill::CheckResult &result) = 0;
    virtual void finish() = 0;

    void showEvent(QShowEvent *event) override;
    bool unloading() override;

private:
    void check();
    void drawNextWord();
    void typeOn();

    Trap m_openingTrap;
    drill::Drill m_drill;
    Controls m_controls{};
    bool m_toldEmpty = false;
    bool m_focused = false;
};
