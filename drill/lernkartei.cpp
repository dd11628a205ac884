#include "drill/lernkartei.h"
#include "drill/pronouns.h"
#include "store/exchange.h"

#include <QFile>
#include <algorithm>
#include <numeric>
#include <QSet>

namespace drill {

const QStringList &personLabels()
{
    static const QStringList labels = {QStringLiteral("je/j'"), QStringLiteral("tu"),   QStringLiteral("il/elle/on"),
                                       QStringLiteral("nous"),  QStringLiteral("vous"), QStringLiteral("ils/elles")};
    return labels;
}

namespace {
// A row's card, before its record is known: question, expected answers, French side.
Card cardOf(Direction direction, const QStringList &row)
{
    Card c;
    switch (direction) {
    case Direction::GermanToFrench:
        c.question = row.value(1);
        c.expected = {row.value(0)};
        c.french = row.value(0);
        break;
    case Direction::FrenchToGerman:
        c.question = row.value(0);
        c.expected = {row.value(1)};
        c.french = row.value(0);
        break;
    case Direction::Conjugation: {
        // Infinitiv, Uebers, then the six persons.
        const QString infinitive = row.value(0), translation = row.value(1);
        c.question = translation.isEmpty() ? infinitive : QStringLiteral("%1 (%2)").arg(infinitive, translation);
        c.expected = row.mid(2, 6);
        while (c.expected.size() < 6)
            c.expected.append(QString());
        c.french = infinitive;
        break;
    }
    }
    c.record.key = lernkartei::keyOf(row);
    return c;
}

bool askable(const Card &c)
{
    if (c.question.isEmpty())
        return false;
    for (const QString &e : c.expected)
        if (!e.isEmpty())
            return true;
    return false;
}
} // namespace

QVector<Card> cardsOf(Direction direction, const QString &file, lernkartei::Store &store, const QString &path)
{
    const QVector<QStringList> rows = exportRows(fileTypeOf(direction), file, path);
    const QHash<QString, lernkartei::Card> records = store.cards(file, direction);
    QVector<Card> cards;
    cards.reserve(rows.size());
    QSet<QString> seen;
    seen.reserve(rows.size());
    for (const QStringList &row : rows) {
        Card c = cardOf(direction, row);
        // A row that holds nothing to ask is left out, and a pair typed in twice is
        // one card: otherwise the same words would come twice in a round.
        if (!askable(c) || seen.contains(c.record.key))
            continue;
        seen.insert(c.record.key);
        const auto it = records.constFind(c.record.key);
        if (it != records.cend())
            c.record = *it;
        cards.append(c);
    }
    return cards;
}

Lernkartei::Lernkartei(Direction direction, const QString &file, const Settings &settings, Now now,
                       const QString &path)
    : m_direction(direction), m_file(file), m_settings(settings), m_now(std::move(now)),
      m_store(std::make_unique<lernkartei::Store>(path))
{
    m_cards = cardsOf(direction, file, *m_store, path);
}

Lernkartei::~Lernkartei() = default;

void Lernkartei::startRound()
{
    QVector<CardDates> dates;
    dates.reserve(m_cards.size());
    for (const Card &c : std::as_const(m_cards))
        dates.append({c.record.box, c.record.due, c.record.firstAsked});
    m_round = Round(composeRound(dates, m_now().date(), m_settings.newPerDay));
    m_moves = true;
    m_writes = true;
}

void Lernkartei::startNewCardsRound(int count)
{
    QVector<int> fresh;
    for (int i = 0; i < m_cards.size() && fresh.size() < count; ++i)
        if (m_cards[i].record.box <= lernkartei::NewBox)
            fresh.append(i);
    m_round = Round(fresh);
    m_moves = true;
    m_writes = true;
}

void Lernkartei::startFreeRound()
{
    QVector<int> all(m_cards.size());
    std::iota(all.begin(), all.end(), 0);
    m_round = Round(all);
    m_moves = false;
    m_writes = false;
}

int Lernkartei::newCardsLeft() const
{
    return int(std::count_if(m_cards.cbegin(), m_cards.cend(),
                             [](const Card &c) { return c.record.box <= lernkartei::NewBox; }));
}

void Lernkartei::startRound(const QVector<int> &cards)
{
    m_round = Round(cards);
    m_moves = false;
}

QString Lernkartei::roundLine(bool answered) const
{
    return QStringLiteral("Frage %1 von %2 · %3 falsch")
        .arg(answered ? m_round.rightAnswers() + m_round.wrongAnswers() : m_round.questionNumber())
        .arg(m_round.plannedQuestions())
        .arg(m_round.wrongAnswers());
}

Answer Lernkartei::answer(const QStringList &typed)
{
    Answer a;
    if (m_round.finished())
        return a;
    a.card = m_round.current();
    Card &card = m_cards[a.card];
    a.typed = typed;
    a.right = true;
    a.exact = true;
    bool pronounLeftOpen = false;
    for (qsizetype i = 0; i < card.expected.size(); ++i) {
        // A conjugated form is right with or without its subject pronoun.
        const FormJudgement f = card.expected.size() > 1
                                    ? judgeForm(typed.value(i), card.expected[i], int(i), m_settings.tolerances,
                                                isReflexive(card.french))
                                    : FormJudgement{judge(typed.value(i), card.expected[i], m_settings.tolerances)};
        const Judgement &j = f.judgement;
        pronounLeftOpen = pronounLeftOpen || f.pronounLeftOpen;
        a.fieldRight.append(j.right);
        a.right = a.right && j.right;
        a.exact = a.exact && j.exact;
        if (!j.line.isEmpty())
            a.lines.append(card.expected.size() > 1 ? QStringLiteral("%1: %2").arg(personLabels().value(i), j.line) : j.line);
        else if (!j.right && card.expected.size() > 1)
            a.lines.append(QStringLiteral("%1: falsch").arg(personLabels().value(i)));
    }
    if (pronounLeftOpen)
        a.lines.append(pronounLine());
    a.moved = !m_round.wasAnswered(a.card) && m_moves;
    if (!m_writes) {
        // Free practice: judged and counted in the round, kept nowhere.
        m_round.answer(a.right);
        return a;
    }

    const QDateTime now = m_now();
    lernkartei::Card record = card.record;
    if (a.moved) {
        // Only a card never asked becomes one of the day's new cards.
        if (record.box <= lernkartei::NewBox && !record.firstAsked.isValid())
            record.firstAsked = now.date();
        const Placement p = place(record.box, a.right, now.date());
        record.box = p.box;
        record.due = p.due;
    }
    (a.right ? record.right : record.wrong) += 1;
    record.last = now;
    // Written before the card and the round change in memory: a failure (a file
    // that cannot be written) leaves all as it was, and the same answer can be
    // given again.
    m_store->write(m_file, m_direction, record, now.date(), a.right);
    card.record = record;
    m_round.answer(a.right);
    return a;
}

namespace {
Standing standingIn(lernkartei::Store &store, Direction direction, const QString &file, const QDate &today,
                    const QString &path)
{
    // Only a listed file is summed up.
    if (registeredType(file, path) != fileTypeOf(direction))
        throw AppError(DatabaseCode::NameGone, QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(file));
    const FileType kind = fileTypeOf(direction);
    // Which columns make a card askable, as cardOf() builds it.
    const bool words = kind == FileType::Vocabulary;
    const QVector<int> question = words ? QVector<int>{0} : QVector<int>{0, 1};
    const QVector<int> answer = words ? QVector<int>{1} : QVector<int>{2, 3, 4, 5, 6, 7};
    Standing s;
    for (const lernkartei::BoxCount &b : store.standing(file, direction, wordlists::columnsOf(kind), question, answer)) {
        if (b.box <= lernkartei::NewBox) {
            s.newCards += b.count;
            continue;
        }
        s.perBox[b.box] += b.count;
        const qint64 days = b.due.isValid() ? today.daysTo(b.due) : 0;
        if (days <= 0)
            s.dueToday += b.count;
        else if (days <= 7) {
            s.dueWithinWeek += b.count;
            if (days == 1)
                s.dueTomorrow += b.count;
        }
    }
    return s;
}
} // namespace

Standing standingOf(Direction direction, const QString &file, const QDate &today, const QString &path)
{
    lernkartei::Store store(path);
    return standingIn(store, direction, file, today, path);
}

Progress progressOf(Direction direction, const QString &file, const QDate &today, int days, const QString &path)
{
    lernkartei::Store store(path);
    Progress p;
    p.standing = standingIn(store, direction, file, today, path);
    p.rightPerDay.fill(0, days);
    const QDate first = today.addDays(1 - days);
    for (const lernkartei::DayCount &d : store.days(file, direction, first)) {
        const qint64 at = first.daysTo(d.day);
        if (at >= 0 && at < days)
            p.rightPerDay[at] += d.right;
    }
    return p;
}

namespace {
std::optional<wordlists::Grade> gradeOf(const QHash<QString, lernkartei::Card> &cards, const QString &key)
{
    const auto it = cards.constFind(key);
    if (it == cards.cend() || it->box <= lernkartei::NewBox)
        return std::nullopt;
    return wordlists::Grade{it->box, it->right + it->wrong, it->wrong, it->last};
}

std::optional<lernkartei::Card> cardOf(const std::optional<wordlists::Grade> &grade, const QString &key,
                                           const QDate &today)
{
    if (!grade || grade->grade <= lernkartei::NewBox)
        return std::nullopt;
    lernkartei::Card c;
    c.key = key;
    c.box = qMin(grade->grade, lernkartei::LastBox);
    c.wrong = qMax(0, grade->errors);
    c.right = qMax(0, grade->count - c.wrong);
    c.last = grade->date;
    // The card rests from its last answer as if it had been answered here; without
    // a date it is due at once.
    c.due = grade->date.isValid() ? grade->date.date().addDays(restDays(c.box)) : today;
    // When it was first asked is not known; it is no new card of any day here.
    c.firstAsked = QDate();
    return c;
}
} // namespace

QVector<wordlists::EntryGrades> gradesOf(FileType type, const QString &file, const QVector<QStringList> &rows,
                                         const QString &path)
{
    lernkartei::Store store(path);
    const bool words = type == FileType::Vocabulary;
    const auto toFrench = store.cards(file, words ? Direction::GermanToFrench : Direction::Conjugation);
    const auto toGerman = words ? store.cards(file, Direction::FrenchToGerman) : QHash<QString, lernkartei::Card>();
    QVector<wordlists::EntryGrades> out;
    out.reserve(rows.size());
    for (const QStringList &row : rows) {
        const QString key = lernkartei::keyOf(row);
        out.append({gradeOf(toFrench, key), gradeOf(toGerman, key)});
    }
    return out;
}

int importGrades(FileType type, const QString &file, const QVector<QStringList> &rows,
                 const QVector<wordlists::EntryGrades> &grades, const QDate &today, const QString &path)
{
    QVector<lernkartei::Card> toFrench, toGerman;
    for (int i = 0; i < rows.size() && i < grades.size(); ++i) {
        const QString key = lernkartei::keyOf(rows[i]);
        if (auto c = cardOf(grades[i].toFrench, key, today))
            toFrench.append(*c);
        if (auto c = cardOf(grades[i].toGerman, key, today); c && type == FileType::Vocabulary)
            toGerman.append(*c);
    }
    if (toFrench.isEmpty() && toGerman.isEmpty())
        return 0;
    lernkartei::Store store(path);
    const bool words = type == FileType::Vocabulary;
    if (!toFrench.isEmpty())
        store.writeAll(file, words ? Direction::GermanToFrench : Direction::Conjugation, toFrench);
    if (!toGerman.isEmpty())
        store.writeAll(file, Direction::FrenchToGerman, toGerman);
    return int(toFrench.size() + toGerman.size());
}

int importGradesOf(FileType type, const QString &file, const QString &diskFile, const ImportResult &imported,
                   const QDate &today, const QString &path)
{
    if (imported.kvtmlRows.isEmpty())
        return 0;
    QFile list(diskFile);
    if (!list.open(QIODevice::ReadOnly))
        return 0;
    const QVector<wordlists::EntryGrades> all = wordlists::readKvtmlGrades(list.readAll());
    QVector<wordlists::EntryGrades> grades;
    grades.reserve(imported.kvtmlEntries.size());
    for (const qint64 entry : imported.kvtmlEntries)
        grades.append(all.value(entry));
    return importGrades(type, file, imported.kvtmlRows, grades, today, path);
}

QString importGradesAfterImport(FileType type, const QString &file, const QString &diskFile,
                                const ImportResult &imported)
{
    try {
        importGradesOf(type, file, diskFile, imported);
        return {};
    } catch (const AppError &e) {
        return QStringLiteral("Der Lernstand aus der Datei wurde aber nicht übernommen: %1").arg(e.description());
    }
}

std::optional<QString> learningStateReport(const QString &file, const QDate &today, const QString &path)
{
    const std::optional<FileType> type = registeredType(file, path);
    if (!type)
        return std::nullopt;
    auto block = [&](Direction direction) {
        const Standing s = standingOf(direction, file, today, path);
        QStringList lines{QStringLiteral("Neu\t%1").arg(s.newCards)};
        for (int b = lernkartei::FirstBox; b <= lernkartei::LastBox; ++b)
            lines.append(QStringLiteral("Fach %1\t%2").arg(b).arg(s.perBox[b]));
        lines.append(QStringLiteral("Heute fällig\t%1").arg(s.dueToday));
        return lines.join(QLatin1Char('\n'));
    };
    if (*type == FileType::Conjugation)
        return block(Direction::Conjugation);
    return QStringLiteral("Deutsch → Französisch\n%1\n\nFranzösisch → Deutsch\n%2")
        .arg(block(Direction::GermanToFrench), block(Direction::FrenchToGerman));
}

} // namespace drill
