#pragma once
#include "platform/form.h"
#include "platform/traps.h"
#include "drill/score.h"

#include <QPoint>
#include <optional>

class QLabel;
class QPushButton;
class Picture;

// Where one of the three evaluation windows puts its controls (twips). The windows
// differ only in these.
struct EvaluationLayout {
    Trap printTrap;
    Form::Frame frame;
    QSize size;
    std::optional<QPoint> place; // empty: where the system puts new windows
    QPoint label1, label8, image1;
    int image4Top;
    int dateTop;
    int dateWidth;
    const char *dateDesign;
    QPoint insgesamt, richtig, falsch, prozent, image2, image3;
    int image5Top;
    QPoint print, ok;
};

// "Trainingsauswertung": the figures of a drill that has just ended, with date and
// time, printable as it stands. It is given the drill's score when the drill ends
// and does not follow the quiz afterwards.
class EvaluationWindow : public Form {
    Q_OBJECT
public:
    QLabel *Label1, *Label8, *Label6, *Label7;
    QLabel *lblinsgesammt, *lblrichtig, *lblfalsch, *lblProzent;
    Picture *Image1, *Image2, *Image3, *Image4, *Image5, *Image6;
    QPushButton *Command1, *Command2;

    // Shows the figures of a drill's score and the date and time.
    void fill(const drill::Score &score);

    // "Fertig mit Lernen" of every quiz: shows the evaluation window with the
    // drill's score (a window left open from an earlier drill is filled anew) while
    // the quiz is still open, then hides and closes the quiz.
    template <class T> static void finishDrill(Form *quiz, const drill::Score &score)
    {
        Forms::load<T>()->fill(score);
        Forms::show<T>();
        const QString name = quiz->name();
        Forms::hide(name);
        Forms::show<T>();
        Forms::unload(name);
    }

protected:
    EvaluationWindow(const char *name, const EvaluationLayout &layout);
    void load() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void print();

    const EvaluationLayout &m_layout;
};
