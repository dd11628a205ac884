#pragma once
#include "drill/lernkartei.h"
#include "platform/form.h"

class QChartView;
class QLabel;
class QPrinter;
class QPushButton;

// "Lernfortschritt – <file>": the cards per box, what is due soon, the right
// answers of the last 30 days, which kinds of mistake the pupil made in them
// ("Fehlerbild") and the words whose first answer of a day was wrong again and again
// ("Problemwörter").
class Lernfortschritt : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Lernfortschritt";
    Lernfortschritt();

    // Shows the window on a file and direction (reading the file's state anew).
    static Lernfortschritt *open(Direction direction, const QString &file);
    void showProgress(Direction direction, const QString &file, const drill::Progress &progress);
    // The mistakes of the last 30 days, as the answer log counts them by kind, and the
    // cards wrong at least ProblemWrongAnswers times at their first answer of a day.
    void showMistakes(const QVector<lernkartei::MistakeCount> &mistakes, const QVector<lernkartei::ProblemCard> &problems);

    static constexpr int MistakeDays = 30;
    static constexpr int ProblemWrongAnswers = 6;

    void printOn(QPrinter *printer);
    bool savePdf(const QString &path);

    QLabel *lblRichtung, *lblHeute, *lblMorgen, *lblWoche, *lblNeu, *lblFehlerbild, *lblProblemwoerter;
    QChartView *chtFaecher, *chtTage;
    QPushButton *cmdDrucken, *cmdPDF, *cmdSchließen;

private:
    QWidget *m_page;
    QString m_file;
};
