#pragma once
#include "platform/form.h"
#include "shell/errortraps.h"

#include <QPoint>
#include <optional>

class QLabel;
class QPushButton;
class Picture;

// Where one of the three evaluation windows puts its controls (twips), and which
// quiz it reads its figures from. The windows differ only in these.
struct EvaluationLayout {
    const char *quiz;          // the quiz window whose score labels are copied
    bool wrongFromQuiz;        // copy the quiz's wrong count instead of computing it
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
// time, printable as it stands. It copies the quiz's score labels as text when it
// opens and does not follow the quiz afterwards.
class EvaluationWindow : public Form {
    Q_OBJECT
public:
    QLabel *Label1, *Label8, *Label6, *Label7;
    QLabel *lblinsgesammt, *lblrichtig, *lblfalsch, *lblProzent;
    Picture *Image1, *Image2, *Image3, *Image4, *Image5, *Image6;
    QPushButton *Command1, *Command2;

    // Copies the figures of the quiz (while it is still open) and the date and time.
    void fill();

    // "Fertig mit Lernen" of a quiz: shows the evaluation window while the quiz is
    // still open, so that it copies the quiz's figures (a window left open from an
    // earlier drill is filled anew), then hides and closes the quiz.
    template <class T> static void finishDrill(Form *quiz)
    {
        if (T *open = Forms::find<T>())
            open->fill();
        Forms::show<T>();
        const QString name = quiz->name();
        Forms::hide(name);
        Forms::show<T>();
        Forms::unload(name);
    }

protected:
    EvaluationWindow(const char *name, const EvaluationLayout &layout);
    void load() override;

private:
    void print();

    const EvaluationLayout &m_layout;
};
