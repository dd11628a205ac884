// "Gedächtnismodell anpassen" as a pupil meets it: from the settings to the fit on
// his own answers and back, read from the database file; too few answers, the cancel,
// and the monthly fit in the background.
#include "support/fixture.h"
#include "support/rights.h"
#include "support/simulatedlog.h"

#include "drill/pupilmodel.h"
#include "lernkartei/gedaechtnismodell.h"
#include "lernkartei/lernkarteiwindows.h"
#include "platform/form.h"
#include "services/modelfitting.h"
#include "store/modelfits.h"

#include <QAccessible>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
drill::Parameters someonesParameters(quint32 seed)
{
    std::mt19937 random(seed);
    return memorysimulation::parametersAround(drill::defaultParameters(), 0.3, random);
}

QString heard(QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

QString modelTable() { return QString::fromLatin1(modelfits::Table); }
} // namespace

class tst_Gedaechtnismodell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareTestApplication();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void init() { fx = new Fixture; }
    void cleanup()
    {
        Forms::discardAll();
        modelfitting::stopRunning();
        delete fx;
    }

    void tooFewAnswersFitNothing_data();
    void tooFewAnswersFitNothing();
    void fitIsShownAndKept();
    void readOnlyDatabaseSaysNothingWasKept();
    void cancelKeepsNothing_data();
    void cancelKeepsNothing();
    void monthlyFitInTheBackground();

private:
    // Opens the window from the settings, as the pupil does.
    Gedaechtnismodell *openFromSettings()
    {
        auto *settings = Forms::show<Einstellungen>();
        if (!settings)
            return nullptr;
        settings->cmdAnpassen->click();
        return Forms::find<Gedaechtnismodell>();
    }
    bool finished(Gedaechtnismodell *w) { return w->cmdSchließen->isVisible(); }

    QTemporaryDir m_settings;
    Fixture *fx = nullptr;
};

void tst_Gedaechtnismodell::tooFewAnswersFitNothing_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<QString>("told");
    QTest::newRow("no log yet") << 0 << "Noch zu wenige Antworten: 0 von 400.";
    QTest::newRow("123 answers") << 123 << "Noch zu wenige Antworten: 123 von 400.";
    QTest::newRow("one short") << 399 << "Noch zu wenige Antworten: 399 von 400.";
}

void tst_Gedaechtnismodell::tooFewAnswersFitNothing()
{
    QFETCH(int, answers);
    QFETCH(QString, told);
    if (answers > 0)
        simulatedlog::write(fx->dbPath(), simulatedlog::histories(someonesParameters(1), answers, 2));
    Gedaechtnismodell *w = openFromSettings();
    QVERIFY(w);
    QTRY_VERIFY(finished(w));
    QVERIFY2(w->lblStand->text().startsWith(told), qPrintable(w->lblStand->text()));
    QVERIFY(heard(w->lblStand).contains(told));
    QVERIFY(!w->lblLogLossNachher->isVisible());
    QVERIFY(!w->cmdAbbrechen->isVisible());
    QVERIFY(!fx->tables().contains(modelTable()));
    w->cmdSchließen->click();
    QVERIFY(!Forms::find<Gedaechtnismodell>());
}

// The pupil's log of 3,000 answers, from a memory unlike the defaults: the window
// shows both measures before and after, says they were kept, and the database holds
// the same figures; an open Lernkartei plans with them.
void tst_Gedaechtnismodell::fitIsShownAndKept()
{
    simulatedlog::write(fx->dbPath(), simulatedlog::histories(someonesParameters(3), 3000, 5));
    Gedaechtnismodell *w = openFromSettings();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Gedächtnismodell anpassen"));
    QCOMPARE(w->accessibleName(), QStringLiteral("Gedächtnismodell anpassen"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w->prgAnpassung)->role(), QAccessible::ProgressBar);
    QTRY_VERIFY_WITH_TIMEOUT(finished(w), 60000);
    QCOMPARE(w->prgAnpassung->value(), 100);
    QCOMPARE(w->lblStand->text(), QStringLiteral("Angepasst an 3.000 erste Antworten."));
    QVERIFY2(w->lblErgebnis->text().startsWith(QStringLiteral("Übernommen:")), qPrintable(w->lblErgebnis->text()));

    const QList<QStringList> rows = fx->rows(modelTable());
    QCOMPARE(rows.size(), 1);
    const QStringList columns = fx->columns(modelTable());
    const auto stored = [&](const char *column) {
        const auto at = std::find_if(columns.cbegin(), columns.cend(), [column](const QString &c) {
            return c.startsWith(QString::fromLatin1(column) + QLatin1Char(' '));
        });
        return at == columns.cend() ? QString() : rows[0].value(int(at - columns.cbegin()));
    };
    QCOMPARE(stored("Antworten"), QStringLiteral("3000"));
    QCOMPARE(stored("Uebernommen"), QStringLiteral("1"));
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        QLabel *label;
        const char *column;
        const char *meaning;
    } figures[] = {{w->lblLogLossVorher, "LogLossVorher", "Log-Loss bisher"},
                   {w->lblLogLossNachher, "LogLossNachher", "Log-Loss angepasst"},
                   {w->lblRmseVorher, "RmseVorher", "RMSE (Bins) bisher"},
                   {w->lblRmseNachher, "RmseNachher", "RMSE (Bins) angepasst"}};
    for (const auto &f : figures) {
        QVERIFY(f.label->isVisible());
        QCOMPARE(f.label->text(), german.toString(stored(f.column).toDouble(), 'f', 4));
        QCOMPARE(heard(f.label), QStringLiteral("%1: %2").arg(QString::fromUtf8(f.meaning), f.label->text()));
    }
    // Both measures lower: that is why they were kept.
    QVERIFY(stored("LogLossNachher").toDouble() < stored("LogLossVorher").toDouble());
    QVERIFY(stored("RmseNachher").toDouble() < stored("RmseVorher").toDouble());
    QVERIFY(drill::pupilParameters(fx->dbPath()) != drill::defaultParameters());
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisible())
            QVERIFY2(!heard(c).contains(QLatin1Char('&')), qPrintable(c->objectName()));
    w->cmdSchließen->click();
    QVERIFY(!Forms::find<Gedaechtnismodell>());
}

// A write-protected database: the fit runs, and the window says it could not be kept.
void tst_Gedaechtnismodell::readOnlyDatabaseSaysNothingWasKept()
{
    if (!rightsMatter())
        QSKIP("root writes everywhere and may not act as another user here");
    simulatedlog::write(fx->dbPath(), simulatedlog::histories(someonesParameters(3), 3000, 5));
    QVERIFY(QFile::setPermissions(fx->dbPath(), rights::ReadOnly));
    QVERIFY(QFile::setPermissions(fx->folder(), rights::ReadOnly | rights::Searchable));
    QString verdict;
    {
        AsPupil pupil;
        Gedaechtnismodell *w = openFromSettings();
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(finished(w), 60000);
        QVERIFY(w->lblLogLossNachher->isVisible());
        verdict = w->lblErgebnis->text();
        Forms::discardAll();
    }
    QVERIFY(QFile::setPermissions(fx->folder(), rights::Writable | rights::Searchable));
    QVERIFY2(verdict.startsWith(QStringLiteral("Nicht übernommen: Die neuen Werte sagen besser voraus, konnten aber "
                                               "nicht gespeichert werden")),
             qPrintable(verdict));
    QVERIFY(!fx->tables().contains(modelTable()));
}

// Abbrechen and closing the window both give the fit up at once; nothing is stored.
void tst_Gedaechtnismodell::cancelKeepsNothing_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Abbrechen") << true;
    QTest::newRow("window closed") << false;
}

void tst_Gedaechtnismodell::cancelKeepsNothing()
{
    QFETCH(bool, byButton);
    simulatedlog::write(fx->dbPath(), simulatedlog::histories(someonesParameters(3), 20000, 5));
    Gedaechtnismodell *w = openFromSettings();
    QVERIFY(w);
    QVERIFY(w->isFitting());
    // The window goes on taking events while the fit runs.
    QTRY_VERIFY(w->prgAnpassung->value() > 0);
    QVERIFY(w->cmdAbbrechen->isVisible());
    QVERIFY(!finished(w));
    if (byButton)
        w->cmdAbbrechen->click();
    else
        w->close();
    QVERIFY(!Forms::find<Gedaechtnismodell>());
    QVERIFY(!modelfitting::anyRunning());
    QTest::qWait(50);
    QVERIFY(!fx->tables().contains(modelTable()));
}

// Due once a month in the background; a fit the pupil asks for takes its place.
void tst_Gedaechtnismodell::monthlyFitInTheBackground()
{
    simulatedlog::write(fx->dbPath(), simulatedlog::histories(someonesParameters(3), 3000, 5));
    const QDateTime march(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    int heard = 0;
    modelfitting::Outcome last;
    const auto done = [&](const modelfitting::Outcome &o) {
        ++heard;
        last = o;
    };
    QVERIFY(modelfitting::startMonthlyFitIfDue(march, done, fx->dbPath()));
    QVERIFY(modelfitting::anyRunning());
    // Never two at once.
    QVERIFY(!modelfitting::startMonthlyFitIfDue(march, done, fx->dbPath()));
    QTRY_COMPARE_WITH_TIMEOUT(heard, 1, 60000);
    QCOMPARE(last.fit.result.outcome, drill::FitOutcome::Fitted);
    QVERIFY(last.fit.stored);
    QCOMPARE(fx->rows(modelTable()).size(), 1);
    QCOMPARE(modelfits::lastFit(fx->dbPath())->at, march);

    // Not again within the month; again after it.
    QVERIFY(!modelfitting::startMonthlyFitIfDue(march.addDays(29), done, fx->dbPath()));
    QVERIFY(modelfitting::startMonthlyFitIfDue(march.addDays(30), done, fx->dbPath()));
    // The pupil asks meanwhile: the monthly one gives way and is never heard of.
    Gedaechtnismodell *w = openFromSettings();
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(finished(w), 60000);
    QCOMPARE(heard, 1);
    QCOMPARE(fx->rows(modelTable()).size(), 2);
    Forms::discardAll();

    // Too few answers: the monthly fit reads the log and fits nothing.
    Fixture small;
    simulatedlog::write(small.dbPath(), simulatedlog::histories(someonesParameters(3), 300, 5));
    QVERIFY(modelfitting::startMonthlyFitIfDue(march, done, small.dbPath()));
    QTRY_COMPARE_WITH_TIMEOUT(heard, 2, 60000);
    QVERIFY(last.notDue);
    QCOMPARE(last.fit.result.answers, 300);
    QVERIFY(!small.tables().contains(modelTable()));
}

SPRACHWABE_TEST_MAIN(tst_Gedaechtnismodell)
#include "tst_gedaechtnismodell.moc"
