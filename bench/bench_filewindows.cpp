// The file windows with 1,000 registered files: opening and filling a selection
// dialog, creating a file, dropping a file.
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "shell/startup.h"
#include "store/database.h"
#include "vocabulary/frmErstell.h"
#include "vocabulary/frmKErEr.h"
#include "files/frmLoesch.h"
#include "files/frmNamLoesch.h"
#include "vocabulary/frmNamenEin.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "benchmain.h"

namespace {
// The selection dialog is expected to list one entry more than this.
constexpr int Files = 1000;

// A copy of the delivered database with 1,000 empty two-column tables, Datei_0 to Datei_999, each
// registered in TabName.
struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        const QString db = dir.path() + QStringLiteral("/db1.mdb");
        QFile::copy(QStringLiteral(DELIVERED_DB), db);
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        ProgramFolderTesting::setOverride(dir.path());
        MessageBoxTesting::intercept(true);
        QSqlDatabase c = openDatabase(db);
        // One transaction around the 2,000 statements.
        c.transaction();
        for (int i = 0; i < Files; ++i) {
            const QString name = QStringLiteral("Datei_%1").arg(i);
            runStatement(c, QStringLiteral("CREATE TABLE \"%1\" ([F-Vok] Text(100), [D-Vok] Text(100))").arg(name));
            runStatement(c, QStringLiteral("INSERT INTO \"TabName\" VALUES (?)"), {name});
        }
        c.commit();
        closeDatabase(c);
    }
};

void settle()
{
    // Unloaded windows are deleted on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void BM_SelectionDialogOpenAndFill(benchmark::State &state)
{
    Folder folder;
    for (auto _ : state) {
        // Showing, filling and the count check are timed. Unloading and settling are not.
        auto *dialog = Forms::show<frmNamenEin>();
        if (dialog->DBCombo1->count() != Files + 1)
            state.SkipWithError("the list is not filled");
        state.PauseTiming();
        Forms::unload<frmNamenEin>();
        settle();
        state.ResumeTiming();
    }
}

void BM_CreateFile(benchmark::State &state)
{
    Folder folder;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *window = Forms::show<frmErstell>();
        // A new name each round (Neu_1, Neu_2, …), so no round meets a file an earlier round
        // created.
        window->txtName->setText(QStringLiteral("Neu_%1").arg(++n));
        state.ResumeTiming();
        // Only the click is timed. The success window it should leave open is checked and closed
        // afterwards.
        window->Command1->click();
        state.PauseTiming();
        if (!Forms::isLoaded(QString::fromUtf8(frmKErEr::Name)))
            state.SkipWithError("no success window");
        Forms::unload<frmKErEr>();
        settle();
        state.ResumeTiming();
    }
}

void BM_DropFile(benchmark::State &state)
{
    Folder folder;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Cycles through Datei_0 … Datei_999. Each victim is recreated at the end of its round, so
        // any count of rounds finds it.
        const QString victim = QStringLiteral("Datei_%1").arg(n++ % Files);
        auto *window = Forms::show<frmLoesch>();
        window->DBCombo1->setCurrentIndex(window->DBCombo1->findText(victim));
        state.ResumeTiming();
        window->Command1->click();
        state.PauseTiming();
        // The dropping goes on in a second window. Its click runs outside the timing, so only the
        // first window's click is measured.
        auto *second = Forms::find<frmNamLoesch>();
        if (!second)
            state.SkipWithError("the second window did not open");
        else
            second->Command1->click();
        settle();
        // Put the file back for a later round.
        QSqlDatabase c = openDatabase(databasePath());
        runStatement(c, QStringLiteral("CREATE TABLE \"%1\" ([F-Vok] Text(100), [D-Vok] Text(100))").arg(victim));
        runStatement(c, QStringLiteral("INSERT INTO \"TabName\" VALUES (?)"), {victim});
        closeDatabase(c);
        // Closes whatever windows the round left, so the next round opens them afresh.
        Forms::discardAll();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_SelectionDialogOpenAndFill)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_CreateFile)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_DropFile)->Unit(benchmark::kMillisecond)->Iterations(50);

extern const BenchApplication benchApplication = BenchApplication::Windows;
