#include "drill/drill.h"
#include "drill/explanation.h"
#include "store/names.h"
#include "store/recordcursor.h"

namespace drill {

DrillColumns drillColumns(Direction kind)
{
    switch (kind) {
    case Direction::GermanToFrench: return {names::German, {names::French}};
    case Direction::FrenchToGerman: return {names::French, {names::German}};
    case Direction::Conjugation: break;
    }
    return {names::Translation, QStringList{names::Infinitive} + names::Persons};
}

Drill::Drill(Direction kind, RandomDraw::Clock clock)
    : m_columns(drillColumns(kind)), m_random(std::move(clock))
{
}

Drill::~Drill() = default;

void Drill::open(const QString &file, const QString &databasePath)
{
    close();
    auto cursor = std::make_unique<RecordCursor>();
    cursor->setDatabaseName(databasePath);
    cursor->setRecordSource(file);
    cursor->setReadOnly(true);
    cursor->open();
    m_own = std::move(cursor);
    attach(m_own.get(), databasePath);
}

void Drill::attach(RecordCursor *cursor, const QString &databasePath)
{
    m_cursor = cursor;
    m_counted = false;
    // From the rows as read now on, the watch notices what others write.
    m_watch.start(databasePath);
}

void Drill::close()
{
    m_watch.stop();
    m_cursor = nullptr;
    m_own.reset();
    m_counted = false;
}

bool Drill::isOpen() const { return m_cursor && m_cursor->isOpen(); }

QString Drill::valueOf(const QString &column) const
{
    // No row (an empty file), or a file without the column: the answer is empty
    // text, as a field without a value is.
    if (!isOpen() || !m_cursor->hasCurrentRow() || m_cursor->columnIndex(column) < 0)
        return {};
    return m_cursor->value(column).toString();
}

QString Drill::question() const { return valueOf(m_columns.question); }

QStringList Drill::expected() const
{
    QStringList values;
    values.reserve(m_columns.answers.size());
    for (const QString &column : m_columns.answers)
        values.append(valueOf(column));
    return values;
}

CheckResult Drill::check(const QStringList &typed)
{
    CheckResult result;
    result.question = question();
    result.expected = expected();
    result.typed = typed;
    result.right = true;
    for (int i = 0; i < result.expected.size(); ++i) {
        // The one judge of every drill, with every tolerance off; and only exactly
        // right counts: nothing trimmed, nothing normalised, only every kind of
        // apostrophe is the same letter.
        const bool same = judge(typed.value(i), result.expected[i], Tolerances{}).exact;
        result.fieldRight.append(same);
        result.right = result.right && same;
    }
    ++m_score.asked;
    ++(result.right ? m_score.right : m_score.wrong);
    return result;
}

DrawOutcome Drill::drawNext()
{
    if (!isOpen()) {
        m_rowCount = 0;
        return DrawOutcome::NotOpen;
    }
    // Counting a big file costs more than a pupil should wait at every step, and the
    // count can only change when some connection has written to the file: then the
    // rows are counted and read afresh, so that the draw lands on a row that is in
    // the file now.
    const bool changed = m_watch.changed();
    if (changed || !m_counted || !m_watch.isWatching()) {
        m_rowCount = m_cursor->countRows();
        m_counted = true;
    }
    if (changed || m_rowCount != m_cursor->recordCount())
        m_cursor->requery();
    if (m_rowCount == 0)
        return DrawOutcome::Empty;
    const int k = m_random.drawRow(m_rowCount);
    m_cursor->moveFirst();
    m_cursor->moveBy(k);
    return DrawOutcome::Drawn;
}

} // namespace drill
