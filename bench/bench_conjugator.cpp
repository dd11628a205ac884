// The conjugation help: the first look-up, which reads the conjugator's lists, each
// further look-up, and checking a conjugation file of 1,000 groups through the window.
#include "conjugation/Konjugationshilfe.h"
#include "conjugation/conjugator.h"
#include "conjugation/translation.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "shell/startup.h"
#include "store/database.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "benchmain.h"

#include <fstream>
#include <string>

namespace {
// Twelve infinitives that the look-ups and the test file cycle through as Verbs.at(i % 12). They
// mix regular and irregular verbs, reflexives written with s' and se, and xyzer, which is not a
// French verb.
const QStringList Verbs = {QStringLiteral("aimer"),    QStringLiteral("être"),      QStringLiteral("s'appeler"),
                           QStringLiteral("payer"),    QStringLiteral("se hâter"),  QStringLiteral("aller"),
                           QStringLiteral("falloir"),  QStringLiteral("s'asseoir"), QStringLiteral("finir"),
                           QStringLiteral("prendre"),  QStringLiteral("xyzer"),     QStringLiteral("connaître")};

// Resident memory of this process in kB.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // A matching line reads like "VmRSS:   51200 kB". substr(6) keeps "   51200 kB", and stol
    // skips the blanks and stops at the unit, giving 51200. Without the file there are no lines,
    // so the function returns 0.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void BM_FirstLookUpWithLoad(benchmark::State &state)
{
    Conjugator &c = Conjugator::instance();
    // What reading the lists adds to the process, measured on the very first load.
    c.setDataFolder(Conjugator::defaultDataFolder());
    // Taken after the folder is set and before the first conjugation, so the difference covers
    // only what that first look-up reads.
    const long before = residentKb();
    c.conjugate(QStringLiteral("aimer"), VerbTense::Present);
    // kB to MB. A growth of 51200 kB gives 50.
    state.counters["grows_MB"] = double(residentKb() - before) / 1024.0;
    // The folder is set again each round while timing is paused, so every timed call pays the full
    // read.
    for (auto _ : state) {
        state.PauseTiming();
        c.setDataFolder(Conjugator::defaultDataFolder()); // forget the lists
        state.ResumeTiming();
        if (!c.conjugate(QStringLiteral("aimer"), VerbTense::Present).known)
            state.SkipWithError("the conjugator is not installed");
    }
}

void BM_FurtherLookUp(benchmark::State &state)
{
    Conjugator &c = Conjugator::instance();
    // If load fails before the loop, SkipWithError makes the loop run no rounds.
    if (!c.load())
        state.SkipWithError("the conjugator is not installed");
    int i = 0;
    for (auto _ : state) {
        // Verb and tense advance together, so the pairs vary instead of repeating one cached case.
        const VerbForms forms = c.conjugate(Verbs.at(i % Verbs.size()), VerbTense(i % TenseCount));
        benchmark::DoNotOptimize(forms.persons[0].size());
        ++i;
    }
}

// The dictionary's meanings of a verb: the first look-up reads the dictionary's index and data.
void BM_FirstMeaningsWithLoad(benchmark::State &state)
{
    GermanSense &sense = GermanSense::instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Reset outside the timing, as for the conjugator, so each timed call is the first after
        // the folder is set.
        sense.setFolder(GermanSense::defaultFolder());
        state.ResumeTiming();
        if (sense.meanings(QStringLiteral("laver"), false, QStringLiteral("laver")).isEmpty())
            state.SkipWithError("the dictionary is not installed");
    }
}

void BM_FurtherMeanings(benchmark::State &state)
{
    // Nothing is loaded here first. The first round therefore meets the singleton in whatever
    // state the preceding benchmark left it.
    GermanSense &sense = GermanSense::instance();
    int i = 0;
    for (auto _ : state) {
        const QString verb = Verbs.at(i++ % Verbs.size());
        benchmark::DoNotOptimize(sense.meanings(verb, false, verb).size());
    }
}

// A file of 1,000 groups: real verbs, each tenth with a typo, some unknown.
struct Folder {
    // The temporary folder and the database in it are removed when the Folder is destroyed.
    QTemporaryDir dir;
    Folder()
    {
        const QString db = dir.path() + QStringLiteral("/db1.mdb");
        QFile::copy(QStringLiteral(DELIVERED_DB), db);
        // Lets the copy be written even when the delivered file is read-only.
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        ProgramFolderTesting::setOverride(dir.path());
        // Intercepted message boxes do not stop the benchmark waiting for a click.
        MessageBoxTesting::intercept(true);
        QSqlDatabase c = openDatabase(db);
        // Infinitive, translation and six person columns. These are the eight values each insert
        // below binds.
        runStatement(c, QStringLiteral("CREATE TABLE \"Gross\" ([Infinitiv] Text(50), [Uebers] Text(50), [Je] Text(50), "
                                       "[Tu] Text(50), [Il/Elle] Text(50), [Nous] Text(50), [Vous] Text(50), "
                                       "[Ils/Elles] Text(50))"));
        // Lists Gross among the conjugation files, so the window's combo box can find it.
        runStatement(c, QStringLiteral("INSERT INTO \"TabName2\" VALUES ('Gross')"));
        // One transaction around the 1,000 inserts.
        c.transaction();
        Conjugator &conj = Conjugator::instance();
        for (int i = 0; i < 1000; ++i) {
            const VerbForms f = conj.conjugate(Verbs.at(i % Verbs.size()), VerbTense::Present);
            QVariantList row{f.infinitive, QStringLiteral("Wort")};
            // The first form of each person, or an empty value when the conjugator gave none.
            for (int p = 0; p < PersonCount; ++p)
                row << (f.persons[size_t(p)].isEmpty() ? QString() : f.persons[size_t(p)].first());
            // Rows 0, 10, …, 990 (100 of them) get an x on the Je column, so the check has typos
            // to report.
            if (i % 10 == 0)
                row[2] = row[2].toString() + QStringLiteral("x");
            runStatement(c, QStringLiteral("INSERT INTO \"Gross\" VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), row);
        }
        c.commit();
        closeDatabase(c);
    }
};

void BM_CheckFile1000(benchmark::State &state)
{
    Folder folder;
    auto *help = Forms::show<Konjugationshilfe>();
    help->cboPrüfen->setCurrentIndex(help->cboPrüfen->findText(QStringLiteral("Gross")));
    for (auto _ : state) {
        // Each click checks all 1,000 groups again. The result's first line must name the file and
        // its count.
        help->cmdPrüfen->click();
        if (!help->lstErgebnis->item(0)->text().startsWith(QStringLiteral("Gross: 1000 Gruppen")))
            state.SkipWithError("the file was not checked");
    }
    state.counters["lines"] = help->lstErgebnis->count();
    // Closes the window before the Folder and its temporary database are destroyed.
    Forms::discardAll();
}
} // namespace

// Benchmarks run in registration order.
BENCHMARK(BM_FirstLookUpWithLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FurtherLookUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstMeaningsWithLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FurtherMeanings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckFile1000)->Unit(benchmark::kMillisecond)->Iterations(20);

extern const BenchApplication benchApplication = BenchApplication::Windows;
