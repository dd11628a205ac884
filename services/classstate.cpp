/*
 * Builds the teacher's class view from a class folder. loadClassState reads klasse.json and lists
 * abgaben/; pupilsTallies then turns each pupil's day files into a PupilTally, reusing local
 * copies, ETags and a saved binary tally in a cache folder, so that only changed files come over
 * the network; stateOfTallies reduces the tallies to one row per pupil and list plus each list's
 * hardest cards. computeClassState does the same reduction from rows already in memory, and the
 * helpers at the end format keys, mistakes, persons and text lines for display.
 */
#include "services/classstate.h"
#include "store/database.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <QThread>

#include <algorithm>
#include <future>
#include <vector>

namespace klasse {
namespace {
// One card of one pupil: the same key in two directions, or in two lists, is two cards.
struct CardKey {
    QString list;
    int direction;
    QString key;
    bool operator==(const CardKey &o) const { return direction == o.direction && list == o.list && key == o.key; }
};
// Found through argument-dependent lookup for QHash<CardKey, …>; it hashes the same three fields
// that operator== compares.
size_t qHash(const CardKey &k, size_t seed = 0) { return qHashMulti(seed, k.list, k.direction, k.key); }

struct WordTally {
    // wrong counts the answers whose outcome is Wrong; mistakes counts each non-person mistake key
    // of those answers.
    int wrong = 0;
    int answers = 0;
    QHash<QString, int> mistakes;
};

struct DayCount {
    // right counts every answer whose outcome is not Wrong.
    int answers = 0;
    int right = 0;
};

// A mistake key names the persons of a conjugation answer that were wrong:
// "person:2,5" (counted from 1, je = 1).
void countPersons(const QString &mistake, std::array<int, 6> &persons)
{
    // Other mistake keys are left alone. Each number counts once per occurrence, and numbers
    // outside 1…6, or no number (toInt gives 0), are skipped: "person:1,1,7" adds 2 to je and
    // nothing else.
    if (!mistake.startsWith(QLatin1String("person:")))
        return;
    for (const QString &p : mistake.mid(7).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int n = p.trimmed().toInt();
        if (n >= 1 && n <= 6)
            ++persons[size_t(n - 1)];
    }
}

// What one pupil's answers give the class view, in a form that adds up: the answers
// of a day file that arrived today are added to what the copies kept before gave,
// without reading a year of day files again.
struct PupilTally {
    QHash<QString, int> directions;                          // list → direction of its first answer
    QHash<QString, QMap<QDate, DayCount>> days;              // list → day → answers
    QHash<CardKey, std::pair<QDateTime, QDate>> planned;     // card → its last answer's time and due day
    QHash<QString, QHash<QString, WordTally>> words;         // list → card key → tally
    QHash<QString, std::array<int, 6>> persons;              // list → wrong answers per person

    void add(const answerlog::Row &r)
    {
        // The direction of the first row added for a list; stateOfTallies reads 2 as a conjugation
        // list when klasse.json no longer names it.
        if (!directions.contains(r.file))
            directions.insert(r.file, r.direction);
        const bool right = r.outcome != answerlog::Outcome::Wrong;
        DayCount &d = days[r.file][r.day];
        ++d.answers;
        d.right += right ? 1 : 0;
        // The last answer of each card plans it; day files come in any order.
        auto &plan = planned[CardKey{r.file, r.direction, r.key}];
        // A later or equal time replaces the plan, so of two answers with the same time the one
        // added last wins.
        if (!plan.first.isValid() || r.at >= plan.first)
            plan = {r.at, r.due};
        WordTally &w = words[r.file][r.key];
        ++w.answers;
        if (!right) {
            ++w.wrong;
            // Person keys are kept out of the word's mistakes; countPersons books them per list
            // instead.
            if (!r.mistake.isEmpty() && !r.mistake.startsWith(QLatin1String("person:")))
                ++w.mistakes[r.mistake];
            countPersons(r.mistake, persons[r.file]);
        }
    }

    void add(const PupilTally &o)
    {
        // Directions keep this tally's own entry, so the result depends on which tally is added to
        // which.
        for (auto it = o.directions.cbegin(); it != o.directions.cend(); ++it)
            if (!directions.contains(it.key()))
                directions.insert(it.key(), it.value());
        // Day counts, word tallies and person counts are summed and plans take the later time, so
        // merging the tallies of two disjoint sets of day files matches adding all their rows into
        // one tally.
        for (auto l = o.days.cbegin(); l != o.days.cend(); ++l) {
            QMap<QDate, DayCount> &mine = days[l.key()];
            for (auto d = l->cbegin(); d != l->cend(); ++d) {
                mine[d.key()].answers += d->answers;
                mine[d.key()].right += d->right;
            }
        }
        for (auto it = o.planned.cbegin(); it != o.planned.cend(); ++it) {
            auto &plan = planned[it.key()];
            if (!plan.first.isValid() || it->first >= plan.first)
                plan = it.value();
        }
        for (auto l = o.words.cbegin(); l != o.words.cend(); ++l) {
            QHash<QString, WordTally> &mine = words[l.key()];
            for (auto w = l->cbegin(); w != l->cend(); ++w) {
                WordTally &t = mine[w.key()];
                t.wrong += w->wrong;
                t.answers += w->answers;
                for (auto m = w->mistakes.cbegin(); m != w->mistakes.cend(); ++m)
                    t.mistakes[m.key()] += m.value();
            }
        }
        for (auto it = o.persons.cbegin(); it != o.persons.cend(); ++it) {
            std::array<int, 6> &mine = persons[it.key()];
            for (size_t i = 0; i < mine.size(); ++i)
                mine[i] += it.value()[i];
        }
    }
};

// The kept tally of a pupil, written beside his day files' copies with the names and
// ETags of the day files it holds. A file that does not read back whole is no tally.
constexpr quint32 TallyMagic = 0x53574b54; // "SWKT"
constexpr quint32 TallyVersion = 1;

void writeTally(const QString &file, const QHash<QString, QString> &covered, const PupilTally &t)
{
    // QSaveFile replaces the old tally only on commit, and commit happens only when every write
    // succeeded, so a failed write leaves the previous file in place; a file that cannot be opened
    // is silently not written.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&f);
    // The stream version is fixed so the bytes read back the same under later Qt versions;
    // readTally sets the same one.
    out.setVersion(QDataStream::Qt_6_4);
    // The order here is the file format: magic, version, covered files, directions, then days,
    // plans, words and persons, each section preceded by its count. readTally reads in exactly
    // this order.
    out << TallyMagic << TallyVersion << covered << t.directions;
    out << qint32(t.days.size());
    for (auto l = t.days.cbegin(); l != t.days.cend(); ++l) {
        out << l.key() << qint32(l->size());
        for (auto d = l->cbegin(); d != l->cend(); ++d)
            out << d.key() << qint32(d->answers) << qint32(d->right);
    }
    out << qint32(t.planned.size());
    for (auto it = t.planned.cbegin(); it != t.planned.cend(); ++it)
        out << it.key().list << qint32(it.key().direction) << it.key().key << it->first << it->second;
    out << qint32(t.words.size());
    for (auto l = t.words.cbegin(); l != t.words.cend(); ++l) {
        out << l.key() << qint32(l->size());
        for (auto w = l->cbegin(); w != l->cend(); ++w)
            out << w.key() << qint32(w->wrong) << qint32(w->answers) << w->mistakes;
    }
    out << qint32(t.persons.size());
    for (auto it = t.persons.cbegin(); it != t.persons.cend(); ++it) {
        out << it.key();
        for (int n : it.value())
            out << qint32(n);
    }
    if (out.status() == QDataStream::Ok)
        f.commit();
}

std::optional<std::pair<QHash<QString, QString>, PupilTally>> readTally(const QString &file)
{
    QFile f(file);
    // Any failure gives no tally: missing file, other magic or version, a stream error, or bytes
    // left over.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&f);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (magic != TallyMagic || version != TallyVersion)
        return std::nullopt;
    QHash<QString, QString> covered;
    PupilTally t;
    in >> covered >> t.directions;
    qint32 lists = 0, count = 0;
    // A count is accepted only while the stream is sound and the count lies in 0 … 2^26 − 1
    // (67108863); otherwise the loop does not run, and the check at the end decides whether the
    // tally counts.
    auto sane = [&in](qint32 n) { return in.status() == QDataStream::Ok && n >= 0 && n < (1 << 26); };
    in >> lists;
    for (qint32 l = 0; sane(lists) && l < lists; ++l) {
        QString list;
        in >> list >> count;
        QMap<QDate, DayCount> &days = t.days[list];
        for (qint32 i = 0; sane(count) && i < count; ++i) {
            QDate day;
            qint32 answers = 0, right = 0;
            in >> day >> answers >> right;
            days.insert(day, DayCount{answers, right});
        }
    }
    in >> count;
    for (qint32 i = 0; sane(count) && i < count; ++i) {
        CardKey k;
        qint32 direction = 0;
        std::pair<QDateTime, QDate> plan;
        in >> k.list >> direction >> k.key >> plan.first >> plan.second;
        k.direction = direction;
        t.planned.insert(k, plan);
    }
    in >> lists;
    for (qint32 l = 0; sane(lists) && l < lists; ++l) {
        QString list;
        in >> list >> count;
        QHash<QString, WordTally> &words = t.words[list];
        for (qint32 i = 0; sane(count) && i < count; ++i) {
            QString key;
            qint32 wrong = 0, answers = 0;
            WordTally w;
            in >> key >> wrong >> answers >> w.mistakes;
            w.wrong = wrong;
            w.answers = answers;
            words.insert(key, w);
        }
    }
    in >> count;
    for (qint32 i = 0; sane(count) && i < count; ++i) {
        QString list;
        std::array<int, 6> persons{};
        in >> list;
        for (int &n : persons) {
            qint32 v = 0;
            in >> v;
            n = v;
        }
        t.persons.insert(list, persons);
    }
    // Both a clean stream and every byte read are required, so a cut or extended file is rejected
    // as a whole.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return std::pair{covered, t};
}

ClassState stateOfTallies(const ClassInfo &info, const QMap<QString, PupilTally> &tallies, const QDate &today)
{
    ClassState state;
    state.className = info.name;
    // The pupils of klasse.json plus every pupil that has a tally, sorted by the locale's
    // collation.
    QStringList pupils = info.pupils;
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it)
        if (!pupils.contains(it.key()))
            pupils.append(it.key());
    std::sort(pupils.begin(), pupils.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });

    QStringList lists;
    QHash<QString, FileType> kinds;
    for (const ListInfo &l : info.lists) {
        lists.append(l.name);
        kinds.insert(l.name, l.kind);
    }
    // Lists the class practised that klasse.json no longer names still count, in the
    // order of their names.
    QStringList gone;
    // Adding to `kinds` right after `gone` keeps a list practised by several pupils from appearing
    // twice.
    for (const PupilTally &t : tallies)
        for (auto it = t.directions.cbegin(); it != t.directions.cend(); ++it)
            if (!kinds.contains(it.key())) {
                gone.append(it.key());
                kinds.insert(it.key(), it.value() == 2 ? FileType::Conjugation : FileType::Vocabulary);
            }
    std::sort(gone.begin(), gone.end());
    lists += gone;

    // today − 6 through today makes seven days and today − 29 through today thirty; days after
    // today fall in neither window.
    const QDate from7 = today.addDays(-6), from30 = today.addDays(-29);
    PupilTally wholeClass;
    for (const QString &pupil : std::as_const(pupils)) {
        const PupilTally t = tallies.value(pupil);
        QHash<QString, PupilListState> perList;
        QHash<QString, int> right30;
        for (auto l = t.days.cbegin(); l != t.days.cend(); ++l) {
            PupilListState &s = perList[l.key()];
            for (auto d = l->cbegin(); d != l->cend(); ++d) {
                if (d.key() >= from7 && d.key() <= today)
                    s.answersLast7 += d->answers;
                if (d.key() >= from30 && d.key() <= today) {
                    s.answersLast30 += d->answers;
                    right30[l.key()] += d->right;
                }
            }
            // The QMap is sorted by date, so lastKey is the latest day, even one after today.
            if (!l->isEmpty())
                s.lastDay = l->lastKey();
        }
        // A card counts as due when its last answer set a due day that is today or earlier,
        // overdue days included.
        for (auto it = t.planned.cbegin(); it != t.planned.cend(); ++it)
            if (it->second.isValid() && it->second <= today)
                ++perList[it.key().list].cardsDue;
        // Each pupil gets one row for every list, also without answers: zero counts, no
        // percentage, no last day.
        for (const QString &list : std::as_const(lists)) {
            PupilListState s = perList.value(list);
            s.pupil = pupil;
            s.list = list;
            // 45 right of 60 answers gives qRound(75.0) = 75, and 2 of 3 gives 67; without answers
            // in the last 30 days the percentage stays unset.
            if (s.answersLast30 > 0)
                s.percentRight = int(qRound(100.0 * right30.value(list) / s.answersLast30));
            state.pupils.append(s);
        }
        // Only words and persons feed the class-wide lists, so the pupil's other fields are left
        // out of the merge.
        PupilTally words;
        words.words = t.words;
        words.persons = t.persons;
        wholeClass.add(words);
    }

    for (const QString &list : std::as_const(lists)) {
        ListState ls;
        ls.list = list;
        ls.kind = kinds.value(list);
        ls.personsWrong = wholeClass.persons.value(list);
        const QHash<QString, WordTally> &tallies = wholeClass.words[list];
        for (auto it = tallies.cbegin(); it != tallies.cend(); ++it) {
            if (it->wrong == 0)
                continue;
            // Fields in order: key, wrong count, answers, most frequent mistake and its count, the
            // latter two filled below.
            HardWord w{it.key(), it->wrong, it->answers, {}, 0};
            for (auto m = it->mistakes.cbegin(); m != it->mistakes.cend(); ++m)
                if (m.value() > w.mistakeCount || (m.value() == w.mistakeCount && m.key() < w.mistake)) {
                    w.mistake = m.key();
                    w.mistakeCount = m.value();
                }
            ls.hardest.append(w);
        }
        // Most wrong answers first, ties by key in ascending order, so the same data always gives
        // the same order.
        std::sort(ls.hardest.begin(), ls.hardest.end(), [](const HardWord &a, const HardWord &b) {
            if (a.wrong != b.wrong)
                return a.wrong > b.wrong;
            return a.key < b.key;
        });
        if (ls.hardest.size() > HardestShown)
            ls.hardest.resize(HardestShown);
        state.lists.append(ls);
    }
    return state;
}
} // namespace

ClassState computeClassState(const ClassInfo &info, const QMap<QString, QVector<answerlog::Row>> &answers,
                             const QDate &today)
{
    // Each map key is one pupil; every row is added to that pupil's tally, with no cache involved.
    QMap<QString, PupilTally> tallies;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        PupilTally &t = tallies[it.key()];
        for (const answerlog::Row &r : *it)
            t.add(r);
    }
    return stateOfTallies(info, tallies, today);
}

namespace {
// The ETags of the copies kept of one pupil's day files, one "name<TAB>etag" a line.
QHash<QString, QString> readEtags(const QString &file)
{
    QHash<QString, QString> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Lines without a tab, or starting with one, are skipped; the value is everything after the
    // first tab.
    for (const QByteArray &line : f.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            out.insert(QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)));
    }
    return out;
}

void writeEtags(const QString &file, const QHash<QString, QString> &etags)
{
    QByteArray out;
    for (auto it = etags.cbegin(); it != etags.cend(); ++it)
        out += it.key().toUtf8() + '\t' + it.value().toUtf8() + '\n';
    // Written through QSaveFile, so the file on disk is either the old list or the whole new one.
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(out);
        f.commit();
    }
}

QByteArray readAll(const QString &file)
{
    QFile f(file);
    // Empty when the file cannot be read; readDayFile then throws for the missing header, which
    // the caller catches.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The key under which a pupil's folder's own ETag is kept beside its files'.
const QString FolderKey = QStringLiteral("/");

// Every pupil's tally: from the tally kept of the day files seen before when those are
// all unchanged, from the copies kept of them otherwise, and from the day files that
// changed since, which are fetched side by side after the folders were listed. A
// pupil whose folder could not be read is noted.
QMap<QString, PupilTally> pupilsTallies(Transport &transport, const QStringList &pupils,
                                        const QHash<QString, QString> &folderEtags, const QString &cacheFolder,
                                        QStringList &notes)
{
    // A folder whose ETag is the one seen last time holds the files seen last time
    // (a file moved into place changes its folder's ETag): only the others are listed.
    QVector<Transport::Listed> listed(pupils.size());
    QStringList folders;
    QVector<int> listedPupils;
    for (int p = 0; p < pupils.size(); ++p) {
        // A folder whose ETag matches gets its listing rebuilt from .etags as plain files with
        // their kept ETags, and it is not asked for again.
        const QHash<QString, QString> seen = readEtags(cacheFolder + QLatin1Char('/') + pupils[p] + QStringLiteral("/.etags"));
        const QString etag = folderEtags.value(pupils[p]);
        if (!etag.isEmpty() && seen.value(FolderKey) == etag) {
            for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                if (it.key() != FolderKey)
                    listed[p].entries.append({it.key(), false, it.value(), 0});
            continue;
        }
        folders.append(pupilFolder(pupils[p]));
        listedPupils.append(p);
    }
    // listMany answers in the order asked for, so fresh[i] belongs to the pupil listedPupils[i].
    const QVector<Transport::Listed> fresh = transport.listMany(folders);
    for (int i = 0; i < listedPupils.size(); ++i)
        listed[listedPupils[i]] = fresh[i];
    struct Wanted {
        int pupil;
        QString name, etag;
    };
    QVector<Wanted> wanted;
    QVector<QHash<QString, QString>> known(pupils.size()), now(pupils.size());
    QVector<bool> changed(pupils.size(), false), unsaved(pupils.size(), false);
    QVector<QHash<QString, QString>> kept(pupils.size()); // file name → its ETag, for the copies still good
    QMap<QString, PupilTally> tallies;
    for (int p = 0; p < pupils.size(); ++p) {
        if (const auto &error = listed[p].error) {
            // These three failures abort the whole load; any other failure of one folder becomes a
            // note, and that pupil gets no tally.
            if (error->failure() == Failure::Unreachable || error->failure() == Failure::Unauthorized
                || error->failure() == Failure::Certificate)
                throw *error;
            notes.append(QStringLiteral("%1: %2").arg(pupils[p], error->description()));
            continue;
        }
        const QString folder = cacheFolder + QLatin1Char('/') + pupils[p];
        QDir().mkpath(folder);
        known[p] = readEtags(folder + QStringLiteral("/.etags"));
        // Creates an empty tally, so a pupil whose folder holds no day files still appears.
        tallies[pupils[p]];
        for (const Entry &e : listed[p].entries) {
            if (e.folder || !dayOfFileName(e.name))
                continue;
            // The copy is reused only with a non-empty ETag that matches the stored one and a file
            // that still exists; otherwise the day is fetched again.
            if (!e.etag.isEmpty() && known[p].value(e.name) == e.etag && QFileInfo::exists(folder + QLatin1Char('/') + e.name)) {
                now[p].insert(e.name, e.etag);
                kept[p].insert(e.name, e.etag);
            } else {
                wanted.append({p, e.name, e.etag});
            }
        }
    }
    // The kept tallies and copies are read on other threads while the changed files
    // come over the network: a class of thirty has some ten thousand day files after
    // a year, and each pupil's kept tally spares reading his.
    QVector<PupilTally> keptTallies(pupils.size());
    QVector<bool> tallyWhole(pupils.size(), false);
    // Pupils are dealt out in turn: with 4 threads and 10 pupils, thread 1 takes pupils 1, 5 and
    // 9. Each thread writes only keptTallies[p] and tallyWhole[p] for its own pupils, while the
    // main thread writes other vectors until every future has been waited for.
    const int threads = qMax(1, QThread::idealThreadCount());
    std::vector<std::future<void>> reading;
    for (int t = 0; t < threads; ++t)
        reading.push_back(std::async(std::launch::async, [&, t, threads] {
            for (qsizetype p = t; p < kept.size(); p += threads) {
                if (listed[p].error)
                    continue;
                const QString folder = cacheFolder + QLatin1Char('/') + pupils[p];
                // The kept copies still to be counted; the files a usable tally covers are removed
                // from this set.
                QHash<QString, QString> toRead = kept[p];
                // The kept tally stands for the day files it was made of, as long as every
                // one of them is still there unchanged.
                if (auto tally = readTally(folder + QStringLiteral("/.tally"))) {
                    bool good = true;
                    for (auto it = tally->first.cbegin(); good && it != tally->first.cend(); ++it)
                        good = kept[p].value(it.key()) == it.value() && !it.value().isEmpty();
                    if (good) {
                        keptTallies[p] = std::move(tally->second);
                        for (auto it = tally->first.cbegin(); it != tally->first.cend(); ++it)
                            toRead.remove(it.key());
                        // Whole only when the tally covered every kept copy; otherwise a new tally
                        // is written below.
                        tallyWhole[p] = toRead.isEmpty();
                    }
                }
                for (auto it = toRead.cbegin(); it != toRead.cend(); ++it) {
                    try {
                        for (const answerlog::Row &r : readDayFile(readAll(folder + QLatin1Char('/') + it.key())))
                            keptTallies[p].add(r);
                    } catch (const AppError &) {
                        // A file that is not a day file of ours says nothing about the pupil.
                    }
                }
            }
        }));
    QStringList paths;
    for (const Wanted &w : std::as_const(wanted))
        paths.append(pupilFolder(pupils[w.pupil]) + QLatin1Char('/') + w.name);
    // fetchMany answers in the order asked for, so fetched[i] belongs to wanted[i].
    const QVector<Transport::FetchedOrFailed> fetched = transport.fetchMany(paths);
    QVector<PupilTally> fetchedTallies(pupils.size());
    for (int i = 0; i < wanted.size(); ++i) {
        const Wanted &w = wanted[i];
        if (fetched[i].error) {
            // A failed fetch leaves the day out of `now`, so its earlier copy is removed below and
            // the day is fetched again next time.
            notes.append(QStringLiteral("%1: %2").arg(pupils[w.pupil], fetched[i].error->description()));
            continue;
        }
        const QByteArray &bytes = fetched[i].fetched.data;
        QSaveFile out(cacheFolder + QLatin1Char('/') + pupils[w.pupil] + QLatin1Char('/') + w.name);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(bytes);
            if (out.commit())
                now[w.pupil].insert(w.name, fetched[i].fetched.etag.isEmpty() ? w.etag : fetched[i].fetched.etag);
            else
                unsaved[w.pupil] = true;
        } else {
            unsaved[w.pupil] = true;
        }
        // The day's rows count even when its copy could not be saved; `unsaved` then keeps them
        // out of the saved tally.
        changed[w.pupil] = true;
        try {
            for (const answerlog::Row &r : readDayFile(bytes))
                fetchedTallies[w.pupil].add(r);
        } catch (const AppError &) {
        }
    }
    // The reading threads must be finished before keptTallies is moved.
    for (std::future<void> &r : reading)
        r.get();
    for (int p = 0; p < pupils.size(); ++p) {
        if (listed[p].error)
            continue;
        PupilTally &tally = tallies[pupils[p]];
        tally = std::move(keptTallies[p]);
        tally.add(fetchedTallies[p]);
        const QString folder = cacheFolder + QLatin1Char('/') + pupils[p];
        // Days gone from the server go from the copies too.
        for (auto it = known[p].cbegin(); it != known[p].cend(); ++it)
            if (it.key() != FolderKey && !now[p].contains(it.key())) {
                QFile::remove(folder + QLatin1Char('/') + it.key());
                changed[p] = true;
            }
        const QString etag = folderEtags.value(pupils[p]);
        // A changed folder ETag also counts as a change, so .etags is rewritten with the new one.
        if (known[p].value(FolderKey) != etag)
            changed[p] = true;
        // Remembered only when every day file of the folder is kept, so that none is missed.
        qsizetype days = 0;
        for (const Entry &e : listed[p].entries)
            days += !e.folder && dayOfFileName(e.name) ? 1 : 0;
        // With 40 day files listed and one fetch failed, `now` holds 39, so the folder ETag is not
        // stored and the folder is listed again next time.
        if (!etag.isEmpty() && now[p].size() == days)
            now[p].insert(FolderKey, etag);
        if (changed[p])
            writeEtags(folder + QStringLiteral("/.etags"), now[p]);
        // The tally is kept for the day files whose copies are kept; a day fetched but
        // not kept would be fetched and counted again next time, so then none is kept.
        if (unsaved[p]) {
            QFile::remove(folder + QStringLiteral("/.tally"));
        } else if (changed[p] || !tallyWhole[p]) {
            QHash<QString, QString> covered = now[p];
            covered.remove(FolderKey);
            writeTally(folder + QStringLiteral("/.tally"), covered, tally);
        }
    }
    return tallies;
}
} // namespace

ClassState loadClassState(Transport &transport, const QString &cacheFolder, const QDate &today)
{
    // Trailing slashes are cut so that the last path segment names the folder: an address ending
    // in "/7b/" gives "7b".
    QString folderName = transport.address();
    while (folderName.endsWith(QLatin1Char('/')))
        folderName.chop(1);
    ClassInfo info;
    try {
        if (const std::optional<Fetched> f = transport.fetch(ClassFile))
            info = readClassInfo(f->data);
    } catch (const TransportError &e) {
        // Only a missing klasse.json is tolerated; every other failure, and an unreadable file,
        // ends the load.
        if (e.failure() != Failure::NotFound)
            throw;
        info.name = folderName.mid(folderName.lastIndexOf(QLatin1Char('/')) + 1);
    }
    QStringList pupils = info.pupils;
    QHash<QString, QString> folderEtags;
    for (const Entry &e : transport.list(AnswersFolder)) {
        // Only folders with a valid user name count; they add pupils that klasse.json does not
        // name, and their ETags feed the reuse check in pupilsTallies.
        if (!e.folder || !userNameProblem(e.name).isEmpty())
            continue;
        folderEtags.insert(e.name, e.etag);
        if (!pupils.contains(e.name))
            pupils.append(e.name);
    }
    QStringList notes;
    const QMap<QString, PupilTally> tallies = pupilsTallies(transport, pupils, folderEtags, cacheFolder, notes);
    // Replaced so that a pupil whose folder could not be read, and who therefore has no tally,
    // still gets rows in the view.
    info.pupils = pupils;
    ClassState state = stateOfTallies(info, tallies, today);
    state.notes = notes;
    return state;
}

QString cacheFolderFor(const QString &classId, const QString &user)
{
    // The first 16 hex characters of SHA-256 over "user@classId", so each user of each class gets
    // a separate cache beside the database.
    const QByteArray hash =
        QCryptographicHash::hash((user + QLatin1Char('@') + classId).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QFileInfo(databasePath()).absolutePath() + QStringLiteral("/Klassen/") + QString::fromLatin1(hash);
}

QString shownKey(const QString &key, FileType kind)
{
    // Fields are split at U+001F; a conjugation key shows only its first two fields, so a key of
    // fields a, b and c shows "a – b".
    QStringList fields = key.split(QChar(0x1F));
    if (kind == FileType::Conjugation)
        fields = fields.mid(0, 2);
    return fields.join(QStringLiteral(" – "));
}

QString mistakeName(const QString &key)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("akzent"), QStringLiteral("Akzent")},
        {QStringLiteral("grossklein"), QStringLiteral("Groß-/Kleinschreibung")},
        {QStringLiteral("leerzeichen"), QStringLiteral("Leerzeichen")},
        {QStringLiteral("apostroph"), QStringLiteral("Apostroph")},
        {QStringLiteral("artikel"), QStringLiteral("Artikel")},
        {QStringLiteral("fehlt"), QStringLiteral("fehlender Buchstabe")},
        {QStringLiteral("zuviel"), QStringLiteral("Buchstabe zu viel")},
        {QStringLiteral("falsch"), QStringLiteral("falscher Buchstabe")},
        {QStringLiteral("vertauscht"), QStringLiteral("vertauschte Buchstaben")},
        {QStringLiteral("sonst"), QStringLiteral("anderer Fehler")},
    };
    if (key.isEmpty())
        return {};
    // Keys without a German name are shown as they are; an empty key gives an empty name.
    return names.value(key, key);
}

const QStringList &personNames()
{
    // Index 0 is je, matching countPersons, which stores person n at index n − 1.
    static const QStringList p = {QStringLiteral("je"),   QStringLiteral("tu"),   QStringLiteral("il/elle/on"),
                                  QStringLiteral("nous"), QStringLiteral("vous"), QStringLiteral("ils/elles")};
    return p;
}

QStringList classStateLines(const ClassState &state)
{
    QStringList out;
    // One tab-separated line of seven fields per pupil and list; percentage and last day stay
    // empty when unset, and the day is written as dd.MM.yyyy.
    for (const PupilListState &s : state.pupils)
        out.append(QStringList{s.pupil, s.list, QString::number(s.answersLast7), QString::number(s.answersLast30),
                               s.percentRight ? QString::number(*s.percentRight) : QString(),
                               QString::number(s.cardsDue),
                               s.lastDay.isValid() ? s.lastDay.toString(QStringLiteral("dd.MM.yyyy")) : QString()}
                       .join(QLatin1Char('\t')));
    return out;
}

} // namespace klasse
