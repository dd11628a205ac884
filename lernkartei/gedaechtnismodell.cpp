/*
 * Fits the memory model to the user's answers in a dialog and reports the result. load() resets
 * the dialog and starts m_job; the job's progressed signal moves the bar, and its finished signal
 * calls showOutcome. showOutcome swaps Abbrechen for Schließen and shows either why nothing
 * changed or the before and after measures and whether the new parameters were kept. Unloading the
 * form stops the job. New parameters reach the rest of the program only through useParameters,
 * which startMonthlyFit also uses for a scheduled fit without the dialog.
 */
#include "lernkartei/gedaechtnismodell.h"
#include "lernkartei/lernkarteiwindows.h"
#include "platform/guard.h"
#include "views/controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// German format with four decimals, e.g. 0.41237 is shown as "0,4124".
QString figure(double value)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'f', 4);
}

// German digit grouping, e.g. 1500 is shown as "1.500".
QString count(int n)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(n);
}
} // namespace

Gedaechtnismodell::Gedaechtnismodell() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Gedächtnismodell anpassen"));
    setFrame({Border::FixedDialog, true, false, false, false});
    setAccessibleName(QStringLiteral("Gedächtnismodell anpassen"));
    auto *layout = new QVBoxLayout(this);
    // SetFixedSize makes the dialog follow its contents as showOutcome shows and hides parts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const auto wrapped = [this, layout](const char *name) {
        QLabel *l = controls::laidOutLabel(this, name, {}, {.wordWrap = true});
        // A fixed width gives word wrap a width to break at, so a long text does not widen the
        // fixed-size dialog.
        l->setFixedWidth(420);
        layout->addWidget(l);
        return l;
    };
    lblStand = wrapped("lblStand");
    prgAnpassung = new QProgressBar(this);
    prgAnpassung->setObjectName(QStringLiteral("prgAnpassung"));
    prgAnpassung->setRange(0, 100);
    prgAnpassung->setAccessibleName(QStringLiteral("Fortschritt der Anpassung"));
    layout->addWidget(prgAnpassung);

    // The two measures before and after, side by side: lower is better in both.
    m_figures = new QWidget(this);
    auto *grid = new QGridLayout(m_figures);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(controls::laidOutLabel(m_figures, "lblVorher", QStringLiteral("bisher")), 0, 1, Qt::AlignRight);
    grid->addWidget(controls::laidOutLabel(m_figures, "lblNachher", QStringLiteral("angepasst")), 0, 2, Qt::AlignRight);
    grid->addWidget(controls::laidOutLabel(m_figures, "lblLogLoss", QStringLiteral("Log-Loss")), 1, 0);
    grid->addWidget(controls::laidOutLabel(m_figures, "lblRmse", QStringLiteral("RMSE (Bins)")), 2, 0);
    const auto value = [this, grid](const char *name, int row, int column) {
        QLabel *l = controls::laidOutLabel(m_figures, name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Right alignment and a 90 px minimum width line the figures up in their columns.
        l->setMinimumWidth(90);
        grid->addWidget(l, row, column);
        return l;
    };
    lblLogLossVorher = value("lblLogLossVorher", 1, 1);
    lblLogLossNachher = value("lblLogLossNachher", 1, 2);
    lblRmseVorher = value("lblRmseVorher", 2, 1);
    lblRmseNachher = value("lblRmseNachher", 2, 2);
    layout->addWidget(m_figures);
    lblGeprueft = wrapped("lblGeprueft");
    lblErgebnis = wrapped("lblErgebnis");

    cmdAbbrechen = controls::laidOutButton(this, "cmdAbbrechen", QStringLiteral("Abbrechen"));
    cmdSchließen = controls::laidOutButton(this, "cmdSchließen", QStringLiteral("Schließen"));
    controls::addButtonRow(layout, {cmdAbbrechen, cmdSchließen});
    setClosedByEscape(true);
    // Abbrechen gives the fit up at once: nothing of it is kept.
    onClick(cmdAbbrechen, [this] { Forms::unload(name()); });
    onClick(cmdSchließen, [this] { Forms::unload(name()); });
    connect(&m_job, &modelfitting::FitJob::progressed, this, [this](double share) {
        // share is a fraction, e.g. 0.37 sets the bar to 37.
        prgAnpassung->setValue(qRound(share * 100));
        lblStand->setText(QStringLiteral("Das Gedächtnismodell wird an deine Antworten angepasst …"));
    });
    connect(&m_job, &modelfitting::FitJob::finished, this, [this](const modelfitting::Outcome &o) { showOutcome(o); });
}

void Gedaechtnismodell::load()
{
    // A form loaded again would still show the last run's results, since showOutcome only shows
    // parts and never hides them.
    m_figures->hide();
    lblGeprueft->hide();
    lblErgebnis->hide();
    cmdSchließen->hide();
    cmdAbbrechen->show();
    setDefaultButton(cmdAbbrechen);
    prgAnpassung->setValue(0);
    lblStand->setText(QStringLiteral("Deine Antworten werden gelesen …"));
    m_job.start(modelfitting::Kind::Asked);
    cmdAbbrechen->setFocus();
}

bool Gedaechtnismodell::unloading()
{
    // Returning true lets the form close in every case; stopping first ends the running job with
    // it.
    m_job.stop();
    return true;
}

void Gedaechtnismodell::showOutcome(const modelfitting::Outcome &o)
{
    cmdAbbrechen->hide();
    cmdSchließen->show();
    setDefaultButton(cmdSchließen);
    cmdSchließen->setFocus();
    const drill::FitResult &r = o.fit.result;
    // Read error, too few answers and cancel are checked in that order; each returns with the
    // measures still hidden, so only a finished fit shows figures.
    if (!o.readError.isEmpty()) {
        prgAnpassung->hide();
        lblStand->setText(QStringLiteral("Deine Antworten konnten nicht gelesen werden: %1 Das Gedächtnismodell bleibt, "
                                         "wie es war.")
                              .arg(o.readError));
        return;
    }
    if (r.outcome == drill::FitOutcome::TooFewAnswers) {
        prgAnpassung->hide();
        // r.answers fills %1 and drill::MinimumFitAnswers fills %2, which appears twice in the
        // text.
        lblStand->setText(QStringLiteral("Noch zu wenige Antworten: %1 von %2. Das Gedächtnismodell kann an dich "
                                         "angepasst werden, sobald die Lernkartei %2 erste Antworten eines Tages kennt; "
                                         "bis dahin plant sie mit den Werten, die für die meisten Lernenden gelten.")
                              .arg(count(r.answers), count(drill::MinimumFitAnswers)));
        return;
    }
    if (r.outcome == drill::FitOutcome::Cancelled) {
        prgAnpassung->hide();
        lblStand->setText(QStringLiteral("Abgebrochen. Das Gedächtnismodell bleibt, wie es war."));
        return;
    }
    prgAnpassung->setValue(100);
    lblStand->setText(QStringLiteral("Angepasst an %1 erste Antworten.").arg(count(r.answers)));
    showValue(lblLogLossVorher, QStringLiteral("Log-Loss bisher"), figure(r.before.logLoss));
    showValue(lblLogLossNachher, QStringLiteral("Log-Loss angepasst"), figure(r.after.logLoss));
    showValue(lblRmseVorher, QStringLiteral("RMSE (Bins) bisher"), figure(r.before.rmseBins));
    showValue(lblRmseNachher, QStringLiteral("RMSE (Bins) angepasst"), figure(r.after.rmseBins));
    m_figures->show();
    // r.before.answers is the number of newest answers the measures were checked on.
    lblGeprueft->setText(QStringLiteral("Geprüft an deinen neuesten %1 Antworten, die die Anpassung nicht kannte. "
                                        "Kleinere Werte sagen besser voraus, was du noch weißt.")
                             .arg(count(r.before.answers)));
    lblGeprueft->show();
    QString verdict;
    // Only a kept fit is applied; when the fit improves but could not be stored, storeError is
    // shown and the earlier parameters stay in use.
    if (o.fit.kept) {
        verdict = QStringLiteral("Übernommen: Die neuen Werte sagen deine Antworten in beiden Maßen besser voraus. "
                                 "Die Lernkartei plant ab jetzt mit ihnen.");
        gedaechtnismodell::useParameters(r.parameters);
    } else if (r.improves()) {
        verdict = QStringLiteral("Nicht übernommen: Die neuen Werte sagen besser voraus, konnten aber nicht gespeichert "
                                 "werden (%1). Die Lernkartei plant weiter mit den bisherigen.")
                      .arg(o.fit.storeError);
    } else {
        verdict = QStringLiteral("Nicht übernommen: Die neuen Werte sagen deine Antworten nicht in beiden Maßen besser "
                                 "voraus. Die Lernkartei plant weiter mit den bisherigen.");
    }
    lblErgebnis->setText(verdict);
    lblErgebnis->show();
}

namespace gedaechtnismodell {

void useParameters(const drill::Parameters &parameters)
{
    // Both the dialog and the monthly fit pass new parameters on through this one signal.
    emit LernkarteiNews::instance().parametersChanged(parameters);
}

void startMonthlyFit()
{
    // The fit runs only if startMonthlyFitIfDue finds it due at the current UTC time; the callback
    // applies parameters only when they were kept and shows nothing either way.
    modelfitting::startMonthlyFitIfDue(QDateTime::currentDateTimeUtc(), [](const modelfitting::Outcome &o) {
        if (o.fit.kept)
            useParameters(o.fit.result.parameters);
    });
}

} // namespace gedaechtnismodell
