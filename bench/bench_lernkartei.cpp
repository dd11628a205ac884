// The Lernkartei on a file of 100,000 words, half of them due today:
// composing the day's round, one answer (judged, explained, written to the file),
// and opening the progress window with its charts.
#include "drill/lernkartei.h"
#include "lernkartei/lernfortschritt.h"
#include "platform/form.h"
#include "shell/startup.h"
#include "store/lernkarteistore.h"

#include <QApplication>
#include <QLabel>
#include "benchmain.h"
#include <benchmark/benchmark.h>
#include "benchfolder.h"

namespace {
constexpr int Words = 100000;
const QString File = QStringLiteral("Gross");

struct Folder : BenchFolder {
    Folder()
    {
        fill(createVocabularyFileStatement(File), File, QStringLiteral("TabName"), Words, [](int i) {
            return QVariantList{QStringLiteral("mot %1").arg(i), QStringLiteral("Wort %1").arg(i)};
        });
        // Every second word learned before: due from 40 days ago up to today, in all boxes.
        QVector<lernkartei::Card> cards;
        const QDate today = QDate::currentDate();
        for (int i = 0; i < Words; i += 2) {
            lernkartei::Card c;
            c.key = lernkartei::keyOf({QStringLiteral("mot %1").arg(i), QStringLiteral("Wort %1").arg(i)});
            c.box = 1 + (i / 2) % 6;
            c.due = today.addDays(-((i / 2) % 41));
            c.right = 3;
            c.wrong = 1;
            c.last = QDateTime(today.addDays(-50), QTime(9, 0));
            c.firstAsked = today.addDays(-60);
            cards.append(c);
        }
        lernkartei::Store(db()).writeAll(File, Direction::GermanToFrench, cards);
    }
};

void BM_ComposeRound100k(benchmark::State &state)
{
    Folder folder;
    drill::Lernkartei kartei(Direction::GermanToFrench, File, {},
                              [] { return QDateTime::currentDateTime(); }, folder.db());
    for (auto _ : state) {
        kartei.startRound();
        benchmark::DoNotOptimize(kartei.round().current());
    }
    if (kartei.round().size() != Words / 2 + 10)
        state.SkipWithError("the round is not the due words and ten new ones");
}

void BM_Answer100k(benchmark::State &state)
{
    Folder folder;
    drill::Lernkartei kartei(Direction::GermanToFrench, File, {},
                              [] { return QDateTime::currentDateTime(); }, folder.db());
    kartei.startRound();
    int n = 0;
    for (auto _ : state) {
        // Every other answer almost right, so that the explanation has work to do.
        const drill::Card &card = kartei.card(kartei.round().current());
        const QString typed = ++n % 2 ? card.expected.first() : card.expected.first().left(3);
        benchmark::DoNotOptimize(kartei.answer({typed}));
    }
}

// The figures alone, read and counted, without the window.
void BM_ProgressFigures100k(benchmark::State &state)
{
    Folder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(drill::progressOf(Direction::GermanToFrench, File, QDate::currentDate(), 30,
                                                   folder.db()));
}

void BM_OpenProgress100k(benchmark::State &state)
{
    Folder folder;
    for (auto _ : state) {
        Lernfortschritt *w = Lernfortschritt::open(Direction::GermanToFrench, File);
        QCoreApplication::processEvents();
        if (!w || !w->lblHeute->text().endsWith(QString::number(Words / 2)))
            state.SkipWithError("the progress window does not show the due words");
        state.PauseTiming();
        Forms::unload<Lernfortschritt>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_ComposeRound100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Answer100k)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProgressFigures100k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenProgress100k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

extern const BenchApplication benchApplication = BenchApplication::Windows;
