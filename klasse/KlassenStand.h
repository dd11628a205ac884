#pragma once
#include "platform/form.h"
#include "services/classstate.h"

class QChartView;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;
class QTextDocument;

// "Klasse – <Name>": per pupil and list how much and how well he practises; per
// list the words the class gets wrong most with their most frequent near miss; per
// conjugation list the persons most often wrong, as a chart. Printable and savable
// as PDF.
class KlassenStand : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "KlassenStand";
    KlassenStand();

    // Reads the class (each pupil's changed days only) and shows it; tells why not
    // when the class folder refuses.
    static KlassenStand *open(const QString &address, const QString &user, const QString &password);
    void showState(const klasse::ClassState &state);
    const klasse::ClassState &state() const { return m_state; }

    // The whole view as a document for the printer.
    void paint(QPrinter *printer);
    bool saveAsPdf(const QString &path);

    QTableWidget *tblSchueler, *tblWoerter;
    QComboBox *cboListe;
    QChartView *chtPersonen;
    QLabel *lblHinweise;
    QPushButton *cmdDrucken, *cmdPDF, *cmdSchließen;

private:
    void listChosen();
    QString reportHtml() const;
    klasse::ClassState m_state;
};
