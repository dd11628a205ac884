// The record view on big tables: opening 100,000 rows and moving to the last one,
// and writing back 10,000 edited rows one by one.
#include "platform/form.h"
#include "platform/programfolder.h"
#include "store/database.h"
#include "views/recordview.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "benchmain.h"
#include "benchfolder.h"

namespace {
// Row i holds "mot i" and "Wort i", so a 100,000-row file ends with "mot 99999". The empty
// registry argument keeps the file out of any registry list.
struct Folder : BenchFolder {
    explicit Folder(int rows)
    {
        fill(createVocabularyFileStatement(QStringLiteral("Gross")), QStringLiteral("Gross"), QString(), rows, [](int i) {
            return QVariantList{QStringLiteral("mot %1").arg(i), QStringLiteral("Wort %1").arg(i)};
        });
    }
};

// Members are initialised in declaration order, so host exists before the two line edits and the
// record view take it as their parent and are destroyed with it.
struct Window {
    QWidget host;
    QLineEdit *f = new QLineEdit(&host);
    QLineEdit *d = new QLineEdit(&host);
    RecordView *view = new RecordView(&host, QStringLiteral("Data1"));
    explicit Window(const QString &db)
    {
        view->cursor()->setDatabaseName(db);
        view->cursor()->setRecordSource(QStringLiteral("Gross"));
        view->bindText(f, QStringLiteral("F-Vok"));
        view->bindText(d, QStringLiteral("D-Vok"));
    }
};

void BM_OpenAndMoveLast100k(benchmark::State &state)
{
    Folder folder(100000);
    for (auto _ : state) {
        // A fresh window is built inside the timed loop, so each iteration counts setting up the
        // cursor and bindings as well as the refresh and the move.
        Window w(folder.db());
        w.view->refresh();
        w.view->moveLast();
        // Only the last row carries "mot 99999" in F-Vok, so this proves that moveLast reached the
        // end of the file.
        if (w.f->text() != QLatin1String("mot 99999"))
            state.SkipWithError("wrong last row");
    }
}

void BM_WriteBack10kRows(benchmark::State &state)
{
    Folder folder(10000);
    int round = 0;
    for (auto _ : state) {
        Window w(folder.db());
        w.view->refresh();
        ++round;
        // Each pass edits the D-Vok box and then moves on, stepping through all 10,000 rows once
        // per iteration.
        for (int i = 0; i < 10000; ++i) {
            w.d->setText(QStringLiteral("neu %1 %2").arg(round).arg(i));
            w.view->moveNext();
        }
        // The cursor is closed inside the timed part, so whatever closing does is counted too.
        w.view->cursor()->close();
    }
}
} // namespace

BENCHMARK(BM_OpenAndMoveLast100k)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WriteBack10kRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

extern const BenchApplication benchApplication = BenchApplication::Windows;
