#pragma once
#include "platform/form.h"
#include "services/modelfitting.h"

class QLabel;
class QProgressBar;
class QPushButton;

// "Gedächtnismodell anpassen": fits the memory model to the pupil's own answers while
// he watches, and tells him how well the old and the new parameters predict his
// newest answers, and which of them the Lernkartei plans with from now on. The fit
// runs on a thread of its own; the window stays usable, and closing it cancels.
class Gedaechtnismodell : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Gedaechtnismodell";
    Gedaechtnismodell();

    QLabel *lblStand, *lblGeprueft, *lblErgebnis;
    QLabel *lblLogLossVorher, *lblLogLossNachher, *lblRmseVorher, *lblRmseNachher;
    QProgressBar *prgAnpassung;
    QPushButton *cmdAbbrechen, *cmdSchließen;

    bool isFitting() const { return m_job.isRunning(); }

protected:
    void load() override;
    bool unloading() override;

private:
    void showOutcome(const modelfitting::Outcome &outcome);

    modelfitting::FitJob m_job;
    QWidget *m_figures = nullptr;
};

namespace gedaechtnismodell {
// The monthly fit in the background, once the program has started: quiet, and a kept
// fit is planned with from the next answer on.
void startMonthlyFit();
// Every open Lernkartei plans with `parameters` from its next answer on.
void useParameters(const drill::Parameters &parameters);
} // namespace gedaechtnismodell
