/*
 * Builds the learning state of a registered file as the command line prints it, either as summary
 * blocks or as one tab-separated line per card. Vocabulary files are shown per direction, German
 * to French and French to German; conjugation files in one block. Every card is visited through
 * the store, using the question and answer columns of the file's type. Each card's memory is taken
 * as stored or carried over from its box and due day. A plan built from the pupil's fitted
 * parameters then gives the recall it expects on the given day.
 */
#include "drill/lernstand.h"
#include "drill/lernkartei.h"
#include "drill/pupilmodel.h"
#include "store/exchange.h"
#include "store/wordlists.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace drill {

std::optional<CardMemory> estimatedMemory(const lernkartei::Card &card, const MemoryModel &model)
{
    // Cards at or below the new box were never asked: they have no memory, are left out of the
    // mean recall, and list empty model fields.
    if (card.box <= lernkartei::NewBox)
        return std::nullopt;
    // The stored memory is used only when it has both a positive stability and a valid planned
    // day; otherwise it is carried over from box and due day.
    if (card.stability > 0 && card.planned.isValid())
        return CardMemory{card.box, card.due, card.planned, card.stability, card.difficulty};
    // A card without a due day is due at once; it is carried over as if it were due today.
    return carriedOver(card.box, card.due.isValid() ? card.due : QDate::currentDate(), model);
}

namespace {
struct Askable {
    QVector<int> question, answer;
};

// Which columns make a card askable, as the Lernkartei builds its cards.
Askable askableColumns(FileType kind)
{
    // Vocabulary asks column 0 and expects column 1; a conjugation asks columns 0 and 1 and
    // expects the six person forms in columns 2 to 7.
    if (kind == FileType::Vocabulary)
        return {{0}, {1}};
    return {{0, 1}, {2, 3, 4, 5, 6, 7}};
}

void eachCard(lernkartei::Store &store, const QString &file, Direction direction,
              const std::function<void(const lernkartei::Card &)> &visit)
{
    const FileType kind = fileTypeOf(direction);
    const Askable a = askableColumns(kind);
    store.eachCard(file, direction, wordlists::columnsOf(kind), a.question, a.answer, visit);
}

// The mean recall expected on `today` of the cards asked before; nothing when none was.
std::optional<double> meanRecall(lernkartei::Store &store, const QString &file, Direction direction,
                                 const QDate &today, const Plan &plan)
{
    double sum = 0;
    qint64 asked = 0;
    eachCard(store, file, direction, [&](const lernkartei::Card &c) {
        if (const auto m = estimatedMemory(c, plan.model())) {
            sum += plan.recallOn(*m, today);
            ++asked;
        }
    });
    if (asked == 0)
        return std::nullopt;
    // For example, two asked cards with expected recalls of 0.9 and 0.8 give 0.85.
    return sum / double(asked);
}

// Rounds half away from zero: 0.914 prints as "91 %", 0.915 as "92 %".
QString percent(double share) { return QStringLiteral("%1 %").arg(std::lround(share * 100)); }

QVector<Direction> directionsOf(FileType type)
{
    if (type == FileType::Conjugation)
        return {Direction::Conjugation};
    return {Direction::GermanToFrench, Direction::FrenchToGerman};
}

QString heading(Direction direction)
{
    // Every direction other than German to French gets the French-to-German heading.
    return direction == Direction::GermanToFrench ? QStringLiteral("Deutsch → Französisch")
                                                  : QStringLiteral("Französisch → Deutsch");
}

// The model the estimate comes from, whichever plan the pupil chose: both keep each
// card's memory. It is the pupil's own once a fit of it was kept.
std::unique_ptr<Plan> estimatingPlan(const QString &path)
{
    PlanSettings settings;
    // Only the parameters are set; the rest of PlanSettings keeps its defaults, whatever plan the
    // settings name.
    settings.parameters = pupilParameters(path);
    return makePlan(settings);
}
} // namespace

std::optional<QString> learningState(const QString &file, const QDate &today, const QString &path)
{
    const std::optional<FileType> type = registeredType(file, path);
    // An unregistered name returns before any store is opened.
    if (!type)
        return std::nullopt;
    const std::unique_ptr<Plan> plan = estimatingPlan(path);
    // One store connection serves every direction of the file.
    lernkartei::Store store(path);
    QStringList blocks;
    for (Direction direction : directionsOf(*type)) {
        const Standing s = standingOf(direction, file, today, path);
        QStringList lines;
        if (*type == FileType::Vocabulary)
            lines.append(heading(direction));
        lines.append(QStringLiteral("Neu\t%1").arg(s.newCards));
        for (int b = lernkartei::FirstBox; b <= lernkartei::LastBox; ++b)
            lines.append(QStringLiteral("Fach %1\t%2").arg(b).arg(s.perBox[b]));
        lines.append(QStringLiteral("Heute fällig\t%1").arg(s.dueToday));
        // The recall line is left out while no card of this direction has been asked.
        if (const auto recall = meanRecall(store, file, direction, today, *plan))
            lines.append(QStringLiteral("Behalten heute (geschätzt): %1").arg(percent(*recall)));
        blocks.append(lines.join(QLatin1Char('\n')));
    }
    return blocks.join(QStringLiteral("\n\n"));
}

bool learningStateCards(const QString &file, const QDate &today, const std::function<void(const QString &)> &line,
                        const QString &path)
{
    const std::optional<FileType> type = registeredType(file, path);
    if (!type)
        return false;
    const std::unique_ptr<Plan> plan = estimatingPlan(path);
    lernkartei::Store store(path);
    // Numbers as a spreadsheet of this country reads them.
    QLocale german(QLocale::German, QLocale::Germany);
    // Numbers come out with a decimal comma and without thousands dots, e.g. "1234,50".
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    bool first = true;
    for (Direction direction : directionsOf(*type)) {
        if (*type == FileType::Vocabulary) {
            // The empty line only goes between the two vocabulary blocks, never before the first.
            if (!first)
                line(QString());
            line(heading(direction));
        }
        first = false;
        eachCard(store, file, direction, [&](const lernkartei::Card &c) {
            // The key's fields, separated by the character 31, are shown joined by " – ".
            QStringList fields{c.key.split(QChar(31)).join(QStringLiteral(" – ")), QString::number(c.box)};
            const std::optional<CardMemory> m = estimatedMemory(c, plan->model());
            if (m) {
                fields << m->due.toString(Qt::ISODate) << german.toString(m->stability, 'f', 2)
                       << german.toString(m->difficulty, 'f', 2)
                       << QString::number(std::lround(plan->recallOn(*m, today) * 100));
            } else {
                // Four empty fields keep the right and wrong counts in the same columns as for
                // asked cards.
                fields << QString() << QString() << QString() << QString();
            }
            fields << QString::number(c.right) << QString::number(c.wrong);
            line(fields.join(QLatin1Char('\t')));
        });
    }
    // True for any registered file, even one without cards.
    return true;
}

} // namespace drill
