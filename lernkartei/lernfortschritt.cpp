#include "lernkartei/lernfortschritt.h"
#include "lernkartei/lernkarteiwindows.h"
#include "drill/schedule.h"
#include "platform/apperror.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/windowprinter.h"
#include "services/classstate.h"
#include "views/controls.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCategoryAxis>
#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
QChartView *chartView(QWidget *parent, const char *name, const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    auto *view = new QChartView(chart, parent);
    view->setObjectName(QString::fromUtf8(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(200);
    view->setAccessibleName(title);
    return view;
}

// A figure whose label says what it counts: a screen reader hears the label's text once.
void showFigure(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

// The kinds of mistake by name, most frequent first. A conjugation group's key names
// its wrong persons ("person:2,5"); each of them counts as a mistake of its own.
QVector<std::pair<QString, int>> namedMistakes(const QVector<lernkartei::MistakeCount> &mistakes)
{
    QHash<QString, int> byName;
    for (const lernkartei::MistakeCount &m : mistakes) {
        if (!m.mistake.startsWith(QLatin1String("person:"))) {
            byName[klasse::mistakeName(m.mistake)] += m.count;
            continue;
        }
        for (const QString &p : m.mistake.mid(7).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int n = p.trimmed().toInt();
            if (n >= 1 && n <= klasse::personNames().size())
                byName[QStringLiteral("falsche Form bei %1").arg(klasse::personNames().at(n - 1))] += m.count;
        }
    }
    QVector<std::pair<QString, int>> out;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        out.append({it.key(), it.value()});
    std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// Both sides of a card: the French word and the German one, or a verb and its meaning.
QString bothSides(const QString &key)
{
    const QStringList fields = key.split(QChar(31));
    return QStringList{fields.value(0), fields.value(1)}.join(QStringLiteral(" – "));
}

QString daysText(int days) { return days == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(days); }

// One bar per value. Categories name every bar; with `every` > 1 only every
// so-many-th bar is named (counted from the last), so that thirty days stay readable.
void fillBars(QChartView *view, const QStringList &names, const QVector<int> &values, const QColor &colour, int every = 1)
{
    QChart *chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    auto *set = new QBarSet(QString());
    set->setColor(colour);
    set->setLabelColor(Qt::black);
    int top = 0;
    for (int v : values) {
        set->append(v);
        top = qMax(top, v);
    }
    auto *series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(every == 1);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    QAbstractAxis *x;
    if (every == 1) {
        auto *categories = new QBarCategoryAxis;
        categories->append(names);
        x = categories;
    } else {
        auto *ranges = new QCategoryAxis;
        ranges->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        ranges->setRange(-0.5, values.size() - 0.5);
        // Ranges go from left to right; the last one ends at the last bar.
        for (int i = (int(values.size()) - 1) % every; i < values.size(); i += every)
            ranges->append(names.value(i), i);
        x = ranges;
    }
    // Whole numbers only, in steps that give at most about five lines.
    auto *y = new QValueAxis;
    const int step = qMax(1, (top + 4) / 5);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(step);
    y->setRange(0, step * ((top + step) / step));
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}
} // namespace

Lernfortschritt::Lernfortschritt() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Lernfortschritt"));
    setFrame({Border::Sizable, true, true, true, true});
    setClosedByEscape(true);
    auto *outer = new QVBoxLayout(this);
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("Seite"));
    auto *layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    lblRichtung = controls::laidOutLabel(m_page, "lblRichtung");
    QFont bold = lblRichtung->font();
    bold.setBold(true);
    lblRichtung->setFont(bold);
    layout->addWidget(lblRichtung);
    chtFaecher = chartView(m_page, "chtFaecher", QStringLiteral("Karten je Fach"));
    layout->addWidget(chtFaecher, 1);
    auto *due = new QGridLayout;
    lblNeu = controls::laidOutLabel(m_page, "lblNeu");
    lblHeute = controls::laidOutLabel(m_page, "lblHeute");
    lblMorgen = controls::laidOutLabel(m_page, "lblMorgen");
    lblWoche = controls::laidOutLabel(m_page, "lblWoche");
    due->addWidget(lblHeute, 0, 0);
    due->addWidget(lblMorgen, 0, 1);
    due->addWidget(lblWoche, 1, 0);
    due->addWidget(lblNeu, 1, 1);
    layout->addLayout(due);
    chtTage = chartView(m_page, "chtTage", QStringLiteral("Richtige Antworten der letzten 30 Tage"));
    layout->addWidget(chtTage, 1);
    lblFehlerbild = controls::laidOutLabel(m_page, "lblFehlerbild");
    lblFehlerbild->setWordWrap(true);
    layout->addWidget(lblFehlerbild);
    lblProblemwoerter = controls::laidOutLabel(m_page, "lblProblemwoerter");
    lblProblemwoerter->setWordWrap(true);
    layout->addWidget(lblProblemwoerter);
    outer->addWidget(m_page, 1);

    cmdDrucken = controls::laidOutButton(this, "cmdDrucken", QStringLiteral("&Drucken…"));
    cmdPDF = controls::laidOutButton(this, "cmdPDF", QStringLiteral("Als &PDF speichern…"));
    cmdSchließen = controls::laidOutButton(this, "cmdSchließen", QStringLiteral("&Schließen"));
    controls::addButtonRow(outer, {cmdDrucken, cmdPDF, cmdSchließen});
    setDefaultButton(cmdSchließen);
    resize(640, 700);

    onClick(cmdSchließen, [this] { Forms::unload(name()); });
    onClick(cmdDrucken, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Lernfortschritt drucken"));
        if (dialog.exec() == QDialog::Accepted)
            printOn(&printer);
    });
    onClick(cmdPDF, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Lernfortschritt als PDF speichern"),
                                                          QStringLiteral("Lernfortschritt_%1.pdf").arg(m_file),
                                                          QStringLiteral("PDF-Dateien (*.pdf)"));
        if (!path.isEmpty() && !savePdf(path))
            messageBox(QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden.").arg(path), MsgButtons::Ok,
                       MsgIcon::Exclamation, QStringLiteral("Sprachwabe"));
    });
}

Lernfortschritt *Lernfortschritt::open(Direction direction, const QString &file)
{
    drill::Progress progress;
    QVector<lernkartei::MistakeCount> mistakes;
    QVector<lernkartei::ProblemCard> problems;
    try {
        const QDate today = QDate::currentDate();
        progress = drill::progressOf(direction, file, today);
        lernkartei::Store store;
        mistakes = store.mistakes(file, direction, today.addDays(1 - MistakeDays));
        problems = store.problemCards(file, direction, ProblemWrongAnswers);
    } catch (const AppError &e) {
        messageBox(e.description(), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Sprachwabe"));
        return nullptr;
    }
    auto *window = Forms::load<Lernfortschritt>();
    window->showProgress(direction, file, progress);
    window->showMistakes(mistakes, problems);
    Forms::show<Lernfortschritt>();
    return window;
}

void Lernfortschritt::showProgress(Direction direction, const QString &file, const drill::Progress &progress)
{
    m_file = file;
    setCaption(QStringLiteral("Lernfortschritt – %1").arg(file));
    setAccessibleName(windowTitle());
    const drill::Standing &s = progress.standing;
    showValue(lblRichtung, QStringLiteral("Richtung"),
              direction == Direction::Conjugation ? QStringLiteral("Konjugationsgruppen") : directionName(direction));
    showFigure(lblHeute, QStringLiteral("Heute fällig: %1").arg(s.dueToday));
    showFigure(lblMorgen, QStringLiteral("Morgen fällig: %1").arg(s.dueTomorrow));
    showFigure(lblWoche, QStringLiteral("In den nächsten 7 Tagen fällig: %1").arg(s.dueWithinWeek));
    showFigure(lblNeu, QStringLiteral("Noch nie gefragt: %1").arg(s.newCards));

    // Each box is named with the days its cards rest there, so that the chart also
    // tells how the Lernkartei works.
    QStringList boxes{QStringLiteral("Neu")};
    QVector<int> perBox{s.newCards};
    QStringList spoken{QStringLiteral("Neu: %1").arg(s.newCards)};
    for (int b = lernkartei::FirstBox; b <= lernkartei::LastBox; ++b) {
        const QString rest = daysText(drill::restDays(b));
        boxes.append(QStringLiteral("Fach %1<br>%2").arg(b).arg(rest));
        perBox.append(s.perBox[b]);
        spoken.append(QStringLiteral("Fach %1 (ruht %2): %3").arg(b).arg(rest).arg(s.perBox[b]));
    }
    fillBars(chtFaecher, boxes, perBox, QColor(0x3b, 0x76, 0xc4));
    // The chart is a picture: a screen reader hears its figures from the description.
    chtFaecher->setAccessibleDescription(spoken.join(QStringLiteral(", ")));

    QStringList days;
    const QDate today = QDate::currentDate();
    const int n = int(progress.rightPerDay.size());
    int total = 0;
    for (int i = 0; i < n; ++i) {
        days.append(today.addDays(i - n + 1).toString(QStringLiteral("dd.MM.")));
        total += progress.rightPerDay[i];
    }
    fillBars(chtTage, days, progress.rightPerDay, QColor(0x2e, 0x8b, 0x57), 7);
    chtTage->setAccessibleDescription(QStringLiteral("%1 richtige Antworten in den letzten %2 Tagen, heute %3")
                                          .arg(total)
                                          .arg(n)
                                          .arg(progress.rightPerDay.value(n - 1)));
    // The window opens on its button, so that the keyboard is at once somewhere: Tab
    // leads on, Enter and Escape close.
    cmdSchließen->setFocus();
}

void Lernfortschritt::showMistakes(const QVector<lernkartei::MistakeCount> &mistakes,
                                   const QVector<lernkartei::ProblemCard> &problems)
{
    const QVector<std::pair<QString, int>> named = namedMistakes(mistakes);
    int total = 0;
    for (const auto &m : named)
        total += m.second;
    QStringList shares;
    for (const auto &[name, count] : named)
        shares.append(QStringLiteral("%1 %2 %").arg(name).arg(qRound(100.0 * count / total)));
    showFigure(lblFehlerbild, QStringLiteral("Fehlerbild der letzten %1 Tage: %2")
                                  .arg(MistakeDays)
                                  .arg(shares.isEmpty() ? QStringLiteral("keine Fehler") : shares.join(QStringLiteral(", "))));

    // However long the list, the window and its page show the worst words and say
    // how many more there are.
    constexpr int Shown = 10;
    QStringList words;
    for (qsizetype i = 0; i < problems.size() && i < Shown; ++i)
        words.append(QStringLiteral("%1 (%2-mal)").arg(bothSides(problems[i].key)).arg(problems[i].wrongFirst));
    if (problems.size() > Shown)
        words.append(QStringLiteral("und %1 weitere").arg(problems.size() - Shown));
    showFigure(lblProblemwoerter, QStringLiteral("Problemwörter (mindestens %1-mal zuerst falsch): %2")
                                      .arg(ProblemWrongAnswers)
                                      .arg(words.isEmpty() ? QStringLiteral("keine") : words.join(QStringLiteral(", "))));
}

void Lernfortschritt::printOn(QPrinter *printer)
{
    QPainter painter(printer);
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    // The window's title over the page, then the page as it is shown, fitted to the paper.
    const int titleHeight = 30;
    const qreal scale = qMin(page.width() / m_page->width(), page.height() / (m_page->height() + titleHeight));
    painter.scale(scale, scale);
    // The painter now draws in the window's pixels. A font in points would be sized
    // for the printer's resolution and then scaled up once more; in pixels it is as
    // large on paper as on the screen.
    QFont font = m_page->font();
    font.setBold(true);
    font.setPixelSize(qMax(1, qRound(titleHeight * 0.6)));
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, m_page->width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
    // Rendered straight onto a printer, a widget becomes one picture, and its
    // figures could not be found or read out of the PDF. Recorded first, its
    // texts reach the PDF as texts.
    QPicture recorded;
    {
        QPainter recorder(&recorded);
        m_page->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // A recording is played back at the printer's resolution; the painter already
    // stands in the window's pixels.
    painter.translate(0, titleHeight);
    const qreal playback = qreal(recorded.logicalDpiX()) / printer->logicalDpiX();
    painter.scale(playback, playback);
    painter.drawPicture(QPoint(0, 0), recorded);
}

bool Lernfortschritt::savePdf(const QString &path)
{
    return printToPdf(path, windowTitle(), [this](QPrinter *printer) { printOn(printer); });
}
