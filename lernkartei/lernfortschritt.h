#pragma once
#include "drill/lernkartei.h"
#include "platform/form.h"

class QChartView;
class QLabel;
class QPrinter;
class QPushButton;

// "Lernfortschritt – <file>": the cards per box, what is due soon, and the right
// answers of the last 30 days.
class Lernfortschritt : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Lernfortschritt";
    Lernfortschritt();

    // Shows the window on a file and direction (reading the file's state anew).
    static Lernfortschritt *open(Direction direction, const QString &file);
    void showProgress(Direction direction, const QString &file, const drill::Progress &progress);

    void printOn(QPrinter *printer);
    bool savePdf(const QString &path);

    QLabel *lblRichtung, *lblHeute, *lblMorgen, *lblWoche, *lblNeu;
    QChartView *chtFaecher, *chtTage;
    QPushButton *cmdDrucken, *cmdPDF, *cmdSchließen;

private:
    QWidget *m_page;
    QString m_file;
};
