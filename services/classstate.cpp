#include "services/classstate.h"
#include "store/database.h"

#include <QCryptographicHash>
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
struct CardKey {
    QString list;
    int direction;
    QString key;
    bool operator==(const CardKey &o) const { return direction == o.direction && list == o.list && key == o.key; }
};
size_t qHash(const CardKey &k, size_t seed = 0) { return qHashMulti(seed, k.list, k.direction, k.key); }

struct WordTally {
    int wrong = 0;
    int answers = 0;
    QHash<QString, int> mistakes;
};

// A mistake key names the persons of a conjugation answer that were wrong:
// "person:2,5" (counted from 1, je = 1).
void countPersons(const QString &mistake, std::array<int, 6> &persons)
{
    if (!mistake.startsWith(QLatin1String("person:")))
        return;
    for (const QString &p : mistake.mid(7).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int n = p.trimmed().toInt();
        if (n >= 1 && n <= 6)
            ++persons[size_t(n - 1)];
    }
}
} // namespace

ClassState computeClassState(const ClassInfo &info, const QMap<QString, QVector<answerlog::Row>> &answers,
                             const QDate &today)
{
    ClassState state;
    state.className = info.name;
    QStringList pupils = info.pupils;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        if (!pupils.contains(it.key()))
            pupils.append(it.key());
    std::sort(pupils.begin(), pupils.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });

    QStringList lists;
    QHash<QString, FileType> kinds;
    for (const ListInfo &l : info.lists) {
        lists.append(l.name);
        kinds.insert(l.name, l.kind);
    }
    // Lists the class practised that klasse.json no longer names still count.
    for (const auto &rows : answers)
        for (const answerlog::Row &r : rows)
            if (!kinds.contains(r.file)) {
                lists.append(r.file);
                kinds.insert(r.file, r.direction == 2 ? FileType::Conjugation : FileType::Vocabulary);
            }

    const QDate from7 = today.addDays(-6), from30 = today.addDays(-29);
    QHash<QString, QHash<QString, WordTally>> words; // list → key → tally
    QHash<QString, std::array<int, 6>> persons;
    for (const QString &pupil : std::as_const(pupils)) {
        const QVector<answerlog::Row> rows = answers.value(pupil);
        QHash<QString, PupilListState> perList;
        QHash<QString, int> right30;
        // The last answer of each card plans it; day files come in any order.
        QHash<CardKey, std::pair<QDateTime, QDate>> planned;
        for (const answerlog::Row &r : rows) {
            PupilListState &s = perList[r.file];
            const bool right = r.outcome != answerlog::Outcome::Wrong;
            if (r.day >= from7 && r.day <= today)
                ++s.answersLast7;
            if (r.day >= from30 && r.day <= today) {
                ++s.answersLast30;
                right30[r.file] += right ? 1 : 0;
            }
            if (!s.lastDay.isValid() || r.day > s.lastDay)
                s.lastDay = r.day;
            auto &plan = planned[CardKey{r.file, r.direction, r.key}];
            if (!plan.first.isValid() || r.at >= plan.first)
                plan = {r.at, r.due};
            WordTally &w = words[r.file][r.key];
            ++w.answers;
            if (!right) {
                ++w.wrong;
                if (!r.mistake.isEmpty() && !r.mistake.startsWith(QLatin1String("person:")))
                    ++w.mistakes[r.mistake];
                countPersons(r.mistake, persons[r.file]);
            }
        }
        for (auto it = planned.cbegin(); it != planned.cend(); ++it)
            if (it->second.isValid() && it->second <= today)
                ++perList[it.key().list].cardsDue;
        for (const QString &list : std::as_const(lists)) {
            PupilListState s = perList.value(list);
            s.pupil = pupil;
            s.list = list;
            if (s.answersLast30 > 0)
                s.percentRight = int(qRound(100.0 * right30.value(list) / s.answersLast30));
            state.pupils.append(s);
        }
    }

    for (const QString &list : std::as_const(lists)) {
        ListState ls;
        ls.list = list;
        ls.kind = kinds.value(list);
        ls.personsWrong = persons.value(list);
        const QHash<QString, WordTally> &tallies = words[list];
        for (auto it = tallies.cbegin(); it != tallies.cend(); ++it) {
            if (it->wrong == 0)
                continue;
            HardWord w{it.key(), it->wrong, it->answers, {}, 0};
            for (auto m = it->mistakes.cbegin(); m != it->mistakes.cend(); ++m)
                if (m.value() > w.mistakeCount || (m.value() == w.mistakeCount && m.key() < w.mistake)) {
                    w.mistake = m.key();
                    w.mistakeCount = m.value();
                }
            ls.hardest.append(w);
        }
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

namespace {
// The ETags of the copies kept of one pupil's day files, one "name<TAB>etag" a line.
QHash<QString, QString> readEtags(const QString &file)
{
    QHash<QString, QString> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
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
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(out);
        f.commit();
    }
}

QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The day files of every pupil, each from the copy kept when its ETag is unchanged;
// the folders are listed and the changed files fetched side by side. A pupil whose
// folder could not be read is noted.
// The key under which a pupil's folder's own ETag is kept beside its files'.
const QString FolderKey = QStringLiteral("/");

QMap<QString, QVector<answerlog::Row>> pupilsAnswers(Transport &transport, const QStringList &pupils,
                                                     const QHash<QString, QString> &folderEtags,
                                                     const QString &cacheFolder, QStringList &notes)
{
    // A folder whose ETag is the one seen last time holds the files seen last time
    // (a file moved into place changes its folder's ETag): only the others are listed.
    QVector<Transport::Listed> listed(pupils.size());
    QStringList folders;
    QVector<int> listedPupils;
    for (int p = 0; p < pupils.size(); ++p) {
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
    const QVector<Transport::Listed> fresh = transport.listMany(folders);
    for (int i = 0; i < listedPupils.size(); ++i)
        listed[listedPupils[i]] = fresh[i];
    struct Wanted {
        int pupil;
        QString name, etag;
    };
    QVector<Wanted> wanted;
    QVector<QHash<QString, QString>> known(pupils.size()), now(pupils.size());
    QVector<bool> changed(pupils.size(), false);
    QVector<QStringList> kept(pupils.size());
    QMap<QString, QVector<answerlog::Row>> answers;
    for (int p = 0; p < pupils.size(); ++p) {
        if (const auto &error = listed[p].error) {
            if (error->failure() == Failure::Unreachable || error->failure() == Failure::Unauthorized
                || error->failure() == Failure::Certificate)
                throw *error;
            notes.append(QStringLiteral("%1: %2").arg(pupils[p], error->description()));
            continue;
        }
        const QString folder = cacheFolder + QLatin1Char('/') + pupils[p];
        QDir().mkpath(folder);
        known[p] = readEtags(folder + QStringLiteral("/.etags"));
        answers[pupils[p]];
        for (const Entry &e : listed[p].entries) {
            if (e.folder || !dayOfFileName(e.name))
                continue;
            const QString copy = folder + QLatin1Char('/') + e.name;
            if (!e.etag.isEmpty() && known[p].value(e.name) == e.etag && QFileInfo::exists(copy)) {
                now[p].insert(e.name, e.etag);
                kept[p].append(copy);
            } else {
                wanted.append({p, e.name, e.etag});
            }
        }
    }
    // The copies kept are read on other threads while the changed files come over
    // the network: a class of thirty has some ten thousand of them after a year.
    QVector<QVector<answerlog::Row>> keptRows(pupils.size());
    const int threads = qMax(1, QThread::idealThreadCount());
    std::vector<std::future<void>> reading;
    for (int t = 0; t < threads; ++t)
        reading.push_back(std::async(std::launch::async, [&kept, &keptRows, t, threads] {
            for (qsizetype p = t; p < kept.size(); p += threads)
                for (const QString &copy : std::as_const(kept[p])) {
                    try {
                        for (answerlog::Row &r : readDayFile(readAll(copy)))
                            keptRows[p].append(std::move(r));
                    } catch (const AppError &) {
                        // A file that is not a day file of ours says nothing about the pupil.
                    }
                }
        }));
    QStringList paths;
    for (const Wanted &w : std::as_const(wanted))
        paths.append(pupilFolder(pupils[w.pupil]) + QLatin1Char('/') + w.name);
    const QVector<Transport::FetchedOrFailed> fetched = transport.fetchMany(paths);
    for (int i = 0; i < wanted.size(); ++i) {
        const Wanted &w = wanted[i];
        if (fetched[i].error) {
            notes.append(QStringLiteral("%1: %2").arg(pupils[w.pupil], fetched[i].error->description()));
            continue;
        }
        const QByteArray &bytes = fetched[i].fetched.data;
        QSaveFile out(cacheFolder + QLatin1Char('/') + pupils[w.pupil] + QLatin1Char('/') + w.name);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(bytes);
            if (out.commit())
                now[w.pupil].insert(w.name, fetched[i].fetched.etag.isEmpty() ? w.etag : fetched[i].fetched.etag);
        }
        changed[w.pupil] = true;
        try {
            answers[pupils[w.pupil]] += readDayFile(bytes);
        } catch (const AppError &) {
        }
    }
    for (std::future<void> &r : reading)
        r.get();
    for (int p = 0; p < pupils.size(); ++p) {
        if (listed[p].error)
            continue;
        QVector<answerlog::Row> &rows = answers[pupils[p]];
        rows.reserve(rows.size() + keptRows[p].size());
        for (answerlog::Row &r : keptRows[p])
            rows.append(std::move(r));
        const QString folder = cacheFolder + QLatin1Char('/') + pupils[p];
        // Days gone from the server go from the copies too.
        for (auto it = known[p].cbegin(); it != known[p].cend(); ++it)
            if (it.key() != FolderKey && !now[p].contains(it.key())) {
                QFile::remove(folder + QLatin1Char('/') + it.key());
                changed[p] = true;
            }
        const QString etag = folderEtags.value(pupils[p]);
        if (known[p].value(FolderKey) != etag)
            changed[p] = true;
        // Remembered only when every day file of the folder is kept, so that none is missed.
        qsizetype days = 0;
        for (const Entry &e : listed[p].entries)
            days += !e.folder && dayOfFileName(e.name) ? 1 : 0;
        if (!etag.isEmpty() && now[p].size() == days)
            now[p].insert(FolderKey, etag);
        if (changed[p])
            writeEtags(folder + QStringLiteral("/.etags"), now[p]);
    }
    return answers;
}
} // namespace

ClassState loadClassState(Transport &transport, const QString &cacheFolder, const QDate &today)
{
    QString folderName = transport.address();
    while (folderName.endsWith(QLatin1Char('/')))
        folderName.chop(1);
    ClassInfo info;
    try {
        if (const std::optional<Fetched> f = transport.fetch(ClassFile))
            info = readClassInfo(f->data);
    } catch (const TransportError &e) {
        if (e.failure() != Failure::NotFound)
            throw;
        info.name = folderName.mid(folderName.lastIndexOf(QLatin1Char('/')) + 1);
    }
    QStringList pupils = info.pupils;
    QHash<QString, QString> folderEtags;
    for (const Entry &e : transport.list(AnswersFolder)) {
        if (!e.folder || !userNameProblem(e.name).isEmpty())
            continue;
        folderEtags.insert(e.name, e.etag);
        if (!pupils.contains(e.name))
            pupils.append(e.name);
    }
    QStringList notes;
    const QMap<QString, QVector<answerlog::Row>> answers = pupilsAnswers(transport, pupils, folderEtags, cacheFolder, notes);
    info.pupils = pupils;
    ClassState state = computeClassState(info, answers, today);
    state.notes = notes;
    return state;
}

QString cacheFolderFor(const QString &classId, const QString &user)
{
    const QByteArray hash =
        QCryptographicHash::hash((user + QLatin1Char('@') + classId).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QFileInfo(databasePath()).absolutePath() + QStringLiteral("/Klassen/") + QString::fromLatin1(hash);
}

QString shownKey(const QString &key, FileType kind)
{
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
    return names.value(key, key);
}

const QStringList &personNames()
{
    static const QStringList p = {QStringLiteral("je"),   QStringLiteral("tu"),   QStringLiteral("il/elle/on"),
                                  QStringLiteral("nous"), QStringLiteral("vous"), QStringLiteral("ils/elles")};
    return p;
}

QStringList classStateLines(const ClassState &state)
{
    QStringList out;
    for (const PupilListState &s : state.pupils)
        out.append(QStringList{s.pupil, s.list, QString::number(s.answersLast7), QString::number(s.answersLast30),
                               s.percentRight ? QString::number(*s.percentRight) : QString(),
                               QString::number(s.cardsDue),
                               s.lastDay.isValid() ? s.lastDay.toString(QStringLiteral("dd.MM.yyyy")) : QString()}
                       .join(QLatin1Char('\t')));
    return out;
}

} // namespace klasse
