#include "drill/lernkartei.h"
#include "drill/pupilmodel.h"
#include "drill/agreement.h"
#include "drill/pronouns.h"
#include "store/exchange.h"

#include <QFile>
#include <numeric>
#include <QSet>

#include <algorithm>
#include <limits>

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
    : m_direction(direction), m_file(file), m_now(std::move(now)), m_store(std::make_unique<lernkartei::Store>(path))
{
    m_testDay = m_store->testDay(file, direction);
    m_parameters = pupilParameters(path);
    setSettings(settings);
    m_cards = cardsOf(direction, file, *m_store, path);
}

void Lernkartei::setSettings(const Settings &settings)
{
    m_settings = settings;
    PlanSettings plan;
    plan.kind = settings.plan;
    plan.goal = settings.goal;
    plan.testDay = m_testDay;
    plan.parameters = m_parameters;
    m_plan = makePlan(plan);
}

void Lernkartei::setParameters(const Parameters &parameters)
{
    m_parameters = parameters;
    setSettings(m_settings);
}

void Lernkartei::setTestDay(const QDate &day)
{
    m_testDay = day;
    setSettings(m_settings);
}

Lernkartei::~Lernkartei() = default;

void Lernkartei::startRound()
{
    QVector<CardDates> dates;
    dates.reserve(m_cards.size());
    for (const Card &c : std::as_const(m_cards))
        dates.append({c.record.box, c.record.due, c.record.firstAsked});
    begin(Round(composeRound(dates, m_now().date(), m_settings.newPerDay)), true, true);
}

void Lernkartei::startNewCardsRound(int count)
{
    QVector<int> fresh;
    for (int i = 0; i < m_cards.size() && fresh.size() < count; ++i)
        if (m_cards[i].record.box <= lernkartei::NewBox)
            fresh.append(i);
    begin(Round(fresh), true, true);
}

void Lernkartei::startFreeRound()
{
    QVector<int> all(m_cards.size());
    std::iota(all.begin(), all.end(), 0);
    begin(Round(all), false, false);
}

int Lernkartei::newCardsLeft() const
{
    return int(std::count_if(m_cards.cbegin(), m_cards.cend(),
                             [](const Card &c) { return c.record.box <= lernkartei::NewBox; }));
}

void Lernkartei::startRound(const QVector<int> &cards)
{
    // The round's repeats move no card; after a free round they write nothing either.
    begin(Round(cards), false, m_writes);
}

void Lernkartei::begin(Round round, bool moves, bool writes)
{
    m_round = std::move(round);
    m_moves = moves;
    m_writes = writes;
    m_secondTry = false;
    m_seenOnly.clear();
    m_last = {};
    questionShown();
}

void Lernkartei::questionShown() { m_shownAt = m_now(); }

QString modeKey(Mode mode)
{
    switch (mode) {
    case Mode::Choosing: return QString::fromLatin1(answerlog::Choosing);
    case Mode::Listening: return QString::fromLatin1(answerlog::Listening);
    case Mode::Writing: break;
    }
    return QString::fromLatin1(answerlog::Writing);
}

Mode Lernkartei::questionMode() const
{
    if (m_direction == Direction::Conjugation || m_round.finished())
        return Mode::Writing;
    if (m_mode == Mode::Choosing && m_seenOnly.contains(m_round.current()))
        return Mode::Writing;
    return m_mode;
}

QStringList Lernkartei::expectedNow() const
{
    if (m_round.finished())
        return {};
    const Card &card = m_cards[m_round.current()];
    return questionMode() == Mode::Listening ? QStringList{card.french} : card.expected;
}

namespace {
// Two answers a pupil would take for the same.
QString shownAs(const QString &text) { return text.trimmed().toCaseFolded(); }

qsizetype commonStart(const QString &a, const QString &b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}
} // namespace

QStringList Lernkartei::choicesFor(int card, QRandomGenerator &random) const
{
    const QString right = m_cards.value(card).expected.value(0);
    const QString rightShown = shownAs(right);
    QStringList others;
    QSet<QString> taken{rightShown};
    for (const Card &c : m_cards) {
        const QString text = c.expected.value(0);
        const QString shown = shownAs(text);
        if (shown.isEmpty() || taken.contains(shown))
            continue;
        taken.insert(shown);
        others.append(text);
    }
    // In random order first, so that among equally good ones chance decides; then the
    // most alike in front: of a length near the answer's, and beginning as it does.
    std::shuffle(others.begin(), others.end(), random);
    const auto unlikeness = [&](const QString &text) {
        const qsizetype start = qMin<qsizetype>(commonStart(shownAs(text), rightShown), 3);
        return qAbs(text.size() - right.size()) + 3 * (3 - start);
    };
    std::stable_sort(others.begin(), others.end(),
                     [&](const QString &a, const QString &b) { return unlikeness(a) < unlikeness(b); });
    // Three of the six most alike: not always the same three for a card.
    QStringList offered = others.mid(0, 2 * (Choices - 1));
    std::shuffle(offered.begin(), offered.end(), random);
    offered = offered.mid(0, Choices - 1);
    offered.insert(random.bounded(int(offered.size()) + 1), right);
    return offered;
}

namespace {
CardMemory memoryOf(const lernkartei::Card &c) { return {c.box, c.due, c.planned, c.stability, c.difficulty}; }

void plannedAs(lernkartei::Card &c, const CardMemory &m)
{
    c.box = m.box;
    c.due = m.due;
    c.planned = m.last;
    c.stability = m.stability;
    c.difficulty = m.difficulty;
}

std::optional<double> known(double v) { return v > 0 ? std::optional<double>(v) : std::nullopt; }

// A hard card of the fixed boxes (right only at the second try) stays in its box
// and rests its days again; a new one starts in the first box.
Placement placeHard(int box, const QDate &today)
{
    const int stays = qMax(box, lernkartei::FirstBox);
    return {stays, today.addDays(restDays(stays))};
}

// One person's form of a group, where the expected form may carry an agreement mark
// ("suis allé(e)"): right for the mark itself and for each form it stands for that
// fits the person. A pronoun the pupil writes for il/elle or ils/elles names the
// gender, so "elle est allé" is no form of "est allé(e)". Of several near misses
// the first one that can be explained is told.
FormJudgement judgeGroupForm(const QString &typed, const QString &expected, int person, const Tolerances &tolerances,
                             bool reflexive)
{
    QStringList forms = agreementForms(expected, person);
    bool otherPronoun = false; // the pupil's pronoun stands in for the list's (or for none)
    if (forms.size() > 1 && (person == 2 || person == 5)) {
        const QString pronoun = splitSubject(typed, person, reflexive).pronoun.toLower();
        const SubjectSplit listed = splitSubject(expected, person, reflexive);
        if (!pronoun.isEmpty()) {
            forms = agreementForms(pronoun + listed.form, person);
            otherPronoun = pronoun != listed.pronoun.toLower();
        }
    }
    std::optional<FormJudgement> lenient, explained;
    for (const QString &form : std::as_const(forms)) {
        FormJudgement f = judgeForm(typed, form, person, tolerances, reflexive);
        f.pronounLeftOpen = f.pronounLeftOpen || (otherPronoun && f.judgement.right);
        if (f.judgement.right && f.judgement.exact)
            return f;
        if (f.judgement.right && !lenient)
            lenient = f;
        else if (!f.judgement.right && !f.judgement.line.isEmpty() && !explained)
            explained = f;
    }
    if (lenient)
        return *lenient;
    if (explained)
        return *explained;
    return judgeForm(typed, expected, person, tolerances, reflexive);
}

bool blank(const QStringList &typed)
{
    for (const QString &t : typed)
        if (!t.trimmed().isEmpty())
            return false;
    return true;
}
} // namespace

RoundCount countOf(const Round &round, bool answered)
{
    return {answered ? round.rightAnswers() + round.wrongAnswers() : round.questionNumber(), round.plannedQuestions(),
            round.wrongAnswers(), round.finished()};
}

Answer Lernkartei::answer(const QStringList &typed)
{
    Answer a;
    if (m_round.finished() || m_gone)
        return a;
    a.card = m_round.current();
    a.typed = typed;
    if (blank(typed)) {
        a.empty = true;
        return a;
    }
    const Card &card = m_cards[a.card];
    const Mode mode = questionMode();
    const QStringList expected = expectedNow();
    a.right = true;
    a.exact = true;
    bool explained = true;    // every wrong field has its explanation
    QString firstKey;         // the kind of the first field that is not exactly right
    QStringList wrongPersons; // of a conjugation group, counted from 1
    const bool group = expected.size() > 1;
    bool pronounLeftOpen = false;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // A conjugated form is right with or without its subject pronoun.
        const FormJudgement f = group ? judgeGroupForm(typed.value(i), expected[i], int(i), m_settings.tolerances,
                                                       isReflexive(card.french))
                                      : FormJudgement{judge(typed.value(i), expected[i], m_settings.tolerances)};
        const Judgement &j = f.judgement;
        pronounLeftOpen = pronounLeftOpen || f.pronounLeftOpen;
        a.fieldRight.append(j.right);
        a.right = a.right && j.right;
        a.exact = a.exact && j.exact;
        if (!j.right) {
            explained = explained && !j.line.isEmpty();
            wrongPersons.append(QString::number(i + 1));
        }
        if (!j.exact && firstKey.isEmpty())
            firstKey = mistakeKey(j.line);
        if (!j.line.isEmpty())
            a.lines.append(group ? QStringLiteral("%1: %2").arg(personLabels().value(i), j.line) : j.line);
        else if (!j.right && group)
            a.lines.append(QStringLiteral("%1: falsch").arg(personLabels().value(i)));
    }
    if (pronounLeftOpen)
        a.lines.append(pronounLine());
    const QString mistake = a.exact ? QString()
                            : !a.right && group ? QStringLiteral("person:") + wrongPersons.join(QLatin1Char(','))
                                                : firstKey;
    // Almost right: the pupil sees what differs and may correct it once. Nothing is
    // written before the answer is final. A choice is final as it is made.
    if (!a.right && explained && !m_secondTry && mode != Mode::Choosing) {
        m_secondTry = true;
        m_firstMistake = mistake;
        a.secondTry = true;
        a.mistake = mistake;
        return a;
    }
    a.corrected = a.right && m_secondTry;
    a.outcome = !a.right                  ? answerlog::Outcome::Wrong
                : a.exact && !a.corrected ? answerlog::Outcome::Right
                                          : answerlog::Outcome::Lenient;
    a.mistake = mistake.isEmpty() && m_secondTry ? m_firstMistake : mistake;
    // A new card chosen right was seen, not known: it is asked once more in writing,
    // and that answer plans it.
    const bool waitedForWriting = m_seenOnly.contains(a.card);
    a.seenOnly = mode == Mode::Choosing && a.right && card.record.box <= lernkartei::NewBox
                 && !m_round.wasAnswered(a.card);
    const auto roundGoesOn = [&] {
        m_secondTry = false;
        m_firstMistake.clear();
        m_seenOnly.remove(a.card);
        if (a.seenOnly) {
            m_seenOnly.insert(a.card);
            m_round.answerAndAskAgain();
        } else {
            m_round.answer(a.right);
        }
        questionShown();
        a.solution = expected;
        a.question = card.question;
        a.french = card.french;
        a.round = countOf(m_round, true);
        a.canOverrule = canOverrule();
    };
    if (!m_writes) {
        // Free practice: judged and counted in the round, kept nowhere.
        roundGoesOn();
        return a;
    }

    const QDateTime now = m_now();
    const bool firstInRound = (waitedForWriting || !m_round.wasAnswered(a.card)) && m_moves;
    bool planned = false;
    // The card's new state is made from the card as it is stored now, which another
    // program may have changed since this one read it.
    const auto change = [&](const lernkartei::Card &stored, bool firstToday, answerlog::Row &row) {
        lernkartei::Card after = stored;
        row.mode = modeKey(mode);
        row.at = now;
        row.outcome = a.outcome;
        row.milliseconds = int(std::clamp<qint64>(m_shownAt.msecsTo(now), 0, std::numeric_limits<int>::max()));
        if (a.seenOnly) {
            // Kept as given, but neither the day's first answer nor a change of the card.
            row.first = false;
            return after;
        }
        // Only the first answer of a card on a day plans it; the repeats leave it.
        planned = firstInRound && firstToday;
        if (planned) {
            // Only a card never asked becomes one of the day's new cards.
            if (after.box <= lernkartei::NewBox && !after.firstAsked.isValid())
                after.firstAsked = now.date();
            // The program grades, never the pupil: wrong is Again, right only with
            // leniency Hard, right Good.
            const Grade grade = !a.right ? Grade::Again : a.exact && !a.corrected ? Grade::Good : Grade::Hard;
            const Planned p = m_plan->answer(memoryOf(stored), grade, now.date());
            planned = p.planned;
            if (planned)
                plannedAs(after, p.card);
            if (planned && a.corrected && m_settings.plan == PlanKind::FixedBoxes) {
                const Placement h = placeHard(stored.box, now.date());
                after.box = h.box;
                after.due = h.due;
            }
        }
        (a.right ? after.right : after.wrong) = lernkartei::clampedCount(qint64(a.right ? after.right : after.wrong) + 1);
        after.last = now;
        row.mistake = a.mistake;
        row.stability = known(after.stability);
        row.difficulty = known(after.difficulty);
        return after;
    };
    // Written before the card and the round change in memory: a failure (a file
    // that cannot be written) leaves all as it was, and the same answer can be
    // given again.
    const std::optional<lernkartei::Answered> written =
        m_store->answer(m_file, m_direction, m_cards[a.card].record.key, now.date(), change);
    if (!written) {
        m_gone = true;
        a.fileGone = true;
        return a;
    }
    a.moved = planned;
    m_cards[a.card].record = written->after;
    m_last = {a.card, !a.right, planned, written->logId, written->before, written->after};
    roundGoesOn();
    return a;
}

bool Lernkartei::canOverrule() const { return m_last.card >= 0 && m_last.wrong && !m_gone; }

std::optional<RoundCount> Lernkartei::overruleLast()
{
    if (m_gone)
        return std::nullopt;
    if (!canOverrule())
        return countOf(m_round, true);
    const Last last = m_last;
    const QDate day = last.after.last.isValid() ? last.after.last.date() : m_now().date();
    const auto change = [&](const lernkartei::Card &stored) {
        lernkartei::Card card = stored;
        card.wrong = qMax(0, card.wrong - 1);
        card.right = lernkartei::clampedCount(qint64(card.right) + 1);
        // Planned again as right from where the card stood before that answer, unless
        // another program has planned it since.
        if (last.planned && stored.box == last.after.box && stored.due == last.after.due) {
            const Planned p = m_plan->answer(memoryOf(last.before), Grade::Good, day);
            if (p.planned)
                plannedAs(card, p.card);
        }
        return card;
    };
    lernkartei::Card written;
    if (!m_store->overrule(m_file, m_direction, m_cards[last.card].record.key, last.logId, answerlog::Outcome::Right,
                           [&](const lernkartei::Card &stored) { return written = change(stored); })) {
        m_gone = true;
        return std::nullopt;
    }
    m_cards[last.card].record = written;
    m_last.wrong = false;
    m_round.overruleLast();
    return countOf(m_round, true);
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
    return wordlists::Grade{it->box, lernkartei::clampedCount(it->right) + lernkartei::clampedCount(it->wrong),
                            lernkartei::clampedCount(it->wrong), it->last};
}

std::optional<lernkartei::Card> cardOf(const std::optional<wordlists::Grade> &grade, const QString &key,
                                           const QDate &today)
{
    if (!grade || grade->grade <= lernkartei::NewBox)
        return std::nullopt;
    lernkartei::Card c;
    c.key = key;
    c.box = qMin(grade->grade, lernkartei::LastBox);
    // Counts from outside are kept within bounds before anything is added to them.
    c.wrong = lernkartei::clampedCount(grade->errors);
    c.right = lernkartei::clampedCount(qint64(grade->count) - c.wrong);
    c.last = grade->date;
    // The card rests from its last answer as if it had been answered here; without
    // a date it is due at once.
    c.due = grade->date.isValid() ? grade->date.date().addDays(restDays(c.box)) : today;
    // When it was first asked is not known; it is no new card of any day here.
    c.firstAsked = QDate();
    return c;
}
} // namespace

namespace {
QVector<wordlists::EntryGrades> gradesIn(lernkartei::Store &store, FileType type, const QString &file,
                                         const QVector<QStringList> &rows)
{
    const bool words = type == FileType::Vocabulary;
    // Only the rows' own cards: an export asks a block of a long list at a time.
    QStringList keys;
    keys.reserve(rows.size());
    for (const QStringList &row : rows)
        keys.append(lernkartei::keyOf(row));
    const auto toFrench = store.cards(file, words ? Direction::GermanToFrench : Direction::Conjugation, keys);
    const auto toGerman = words ? store.cards(file, Direction::FrenchToGerman, keys) : QHash<QString, lernkartei::Card>();
    QVector<wordlists::EntryGrades> out;
    out.reserve(rows.size());
    for (const QString &key : std::as_const(keys))
        out.append({gradeOf(toFrench, key), gradeOf(toGerman, key)});
    return out;
}
} // namespace

QVector<wordlists::EntryGrades> gradesOf(FileType type, const QString &file, const QVector<QStringList> &rows,
                                         const QString &path)
{
    lernkartei::Store store(path);
    return gradesIn(store, type, file, rows);
}

GradesOfRows gradesReader(FileType type, const QString &file, const QString &path)
{
    // The connection is opened with the first block that asks.
    auto store = std::make_shared<std::unique_ptr<lernkartei::Store>>();
    return [store, type, file, path](const QVector<QStringList> &rows) {
        if (!*store)
            *store = std::make_unique<lernkartei::Store>(path);
        return gradesIn(**store, type, file, rows);
    };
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

GradeWriter gradeWriter(FileType type, const QString &file, const QDate &today)
{
    return [type, file, today](DirectConnection &connection, const QStringList &values,
                               const wordlists::EntryGrades &grades) {
        const QString key = lernkartei::keyOf(values);
        const bool words = type == FileType::Vocabulary;
        int written = 0;
        if (auto c = cardOf(grades.toFrench, key, today)) {
            lernkartei::writeCardsIn(connection, file, words ? Direction::GermanToFrench : Direction::Conjugation, {*c});
            ++written;
        }
        if (auto c = cardOf(grades.toGerman, key, today); c && words) {
            lernkartei::writeCardsIn(connection, file, Direction::FrenchToGerman, {*c});
            ++written;
        }
        return written;
    };
}

} // namespace drill
