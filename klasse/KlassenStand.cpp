/*
 * Shows a class's progress: a pupil-by-list table, a list chooser, the chosen list's most-missed
 * words and, for conjugation lists, a bar chart of wrong answers per person, plus a note on what
 * could not be read. open() loads a ClassState through a transport and a cache folder for this
 * class and user, then showState() keeps it in m_state and fills the widgets. listChosen()
 * rebuilds the lower part from m_state whenever the chooser changes. Printing and PDF export both
 * go through paint(), which renders reportHtml(), an HTML form of the same data built from
 * m_state, not from the widgets.
 */
#include "klasse/KlassenStand.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/valuelabel.h"
#include "platform/windowprinter.h"
#include "services/classaccount.h"
#include "services/classsync.h"
#include "views/controls.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {
// Creates a read-only table with whole-row selection, one column per header and no rows yet; the
// last column takes the spare width while the others fit their contents.
QTableWidget *table(QWidget *parent, const char *name, const QString &spoken, const QStringList &headers)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QString::fromUtf8(name));
    t->setAccessibleName(spoken);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Counts stand right-aligned, so that they compare down a column.
void setRow(QTableWidget *t, int row, const QStringList &cells, std::initializer_list<int> counts)
{
    // counts holds column indices, not values: e.g. {2, 3, 4, 5} right-aligns the four numeric
    // pupil columns and leaves the rest left-aligned.
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        if (std::find(counts.begin(), counts.end(), c) != counts.end())
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(row, c, item);
    }
}

// Yields seven cells in PupilHeaders' order; a missing percentage shows a dash and an invalid last
// day shows "nie", e.g. percentRight 85 gives "85 %". The screen table and the printed report both
// use it, so they always agree.
QStringList pupilCells(const klasse::PupilListState &s)
{
    return {s.pupil,
            s.list,
            QString::number(s.answersLast7),
            QString::number(s.answersLast30),
            s.percentRight ? QStringLiteral("%1 %").arg(*s.percentRight) : QStringLiteral("–"),
            QString::number(s.cardsDue),
            s.lastDay.isValid() ? s.lastDay.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("nie")};
}

// An empty mistake gives a dash; otherwise the cell names the mistake through klasse::mistakeName
// and how many of the word's wrong answers it makes up, e.g. mistakeCount 4 and wrong 9 give "… 4
// von 9".
QString mistakeCell(const klasse::HardWord &w)
{
    if (w.mistake.isEmpty())
        return QStringLiteral("–");
    return QStringLiteral("„%1“ %2 von %3").arg(klasse::mistakeName(w.mistake)).arg(w.mistakeCount).arg(w.wrong);
}

// These headers are shared by the screen tables and reportHtml; their order must match pupilCells
// and the word row built in listChosen.
const QStringList PupilHeaders{QStringLiteral("Schüler"),        QStringLiteral("Liste"),
                               QStringLiteral("Antworten 7 Tage"), QStringLiteral("Antworten 30 Tage"),
                               QStringLiteral("Richtig"),        QStringLiteral("Fällige Karten"),
                               QStringLiteral("Zuletzt geübt")};
const QStringList WordHeaders{QStringLiteral("Wort"), QStringLiteral("Falsch"), QStringLiteral("Häufigster Fehler")};
} // namespace

KlassenStand::KlassenStand() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Klasse"));
    setFrame({Border::Sizable, true, true, true, true});
    auto *layout = new QVBoxLayout(this);
    auto *pupilsLabel = new QLabel(QStringLiteral("&Schüler und Listen:"), this);
    // The pupil table and the lower row both get stretch factor 3, so they share the spare height
    // evenly.
    tblSchueler = table(this, "tblSchueler", QStringLiteral("Schüler und Listen"), PupilHeaders);
    pupilsLabel->setBuddy(tblSchueler);
    layout->addWidget(pupilsLabel);
    layout->addWidget(tblSchueler, 3);

    auto *chooser = new QHBoxLayout;
    auto *listLabel = new QLabel(QStringLiteral("&Liste:"), this);
    cboListe = new QComboBox(this);
    cboListe->setObjectName(QStringLiteral("cboListe"));
    cboListe->setAccessibleName(QStringLiteral("Liste"));
    listLabel->setBuddy(cboListe);
    chooser->addWidget(listLabel);
    chooser->addWidget(cboListe, 1);
    layout->addLayout(chooser);

    auto *lower = new QHBoxLayout;
    tblWoerter = table(this, "tblWoerter", QStringLiteral("Die Wörter, die die Klasse am häufigsten falsch hat"),
                       WordHeaders);
    lower->addWidget(tblWoerter, 3);
    chtPersonen = new QChartView(this);
    chtPersonen->setObjectName(QStringLiteral("chtPersonen"));
    chtPersonen->setAccessibleName(QStringLiteral("Falsche Antworten je Person"));
    chtPersonen->setRenderHint(QPainter::Antialiasing);
    chtPersonen->setMinimumWidth(400);
    lower->addWidget(chtPersonen, 2);
    layout->addLayout(lower, 3);

    lblHinweise = controls::laidOutLabel(this, "lblHinweise", QString(), {.wordWrap = true});
    exposeValue(lblHinweise, QStringLiteral("Hinweise"));
    layout->addWidget(lblHinweise);

    cmdDrucken = controls::laidOutButton(this, "cmdDrucken", QStringLiteral("&Drucken…"));
    cmdPDF = controls::laidOutButton(this, "cmdPDF", QStringLiteral("Als &PDF speichern…"));
    cmdSchließen = controls::laidOutButton(this, "cmdSchließen", QStringLiteral("Schließen"));
    controls::addButtonRow(layout, {cmdDrucken, cmdPDF, cmdSchließen});
    resize(900, 640);

    // Any index change triggers listChosen; showState blocks signals while refilling the combo box
    // and calls listChosen once itself.
    connect(cboListe, &QComboBox::currentIndexChanged, this, [this] { listChosen(); });
    onClick(cmdDrucken, [this] {
        // Without a default printer the preview prints to PDF instead, so the dialog still works
        // where no printer is installed.
        const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
        QPrinter printer(QPrinter::HighResolution);
        if (installed.isNull())
            printer.setOutputFormat(QPrinter::PdfFormat);
        else
            printer.setPrinterName(installed.printerName());
        printer.setDocName(windowTitle());
        QPrintPreviewDialog dialog(&printer, this);
        // The preview asks for pages whenever it redraws, so paint may run several times during
        // one dialog.
        connectGuarded(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { paint(p); });
        dialog.exec();
    });
    onClick(cmdPDF, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Als PDF speichern"),
                                                          windowTitle() + QStringLiteral(".pdf"),
                                                          QStringLiteral("PDF-Dateien (*.pdf)"));
        // An empty path means the save dialog was cancelled.
        if (!path.isEmpty())
            saveAsPdf(path);
    });
    onClick(cmdSchließen, [this] { Forms::unload(name()); });
}

// Passes today's date to loadClassState; the form is shown only after the state has loaded, so on
// AppError the user gets the message, no window and a null return.
KlassenStand *KlassenStand::open(const QString &address, const QString &user, const QString &password)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const std::unique_ptr<klasse::Transport> transport = klasse::openTransport(address, user, password);
        const klasse::ClassState state = klasse::loadClassState(
            *transport, klasse::cacheFolderFor(klasse::classIdOf(address), user), QDate::currentDate());
        QApplication::restoreOverrideCursor();
        auto *view = Forms::show<KlassenStand>();
        view->showState(state);
        return view;
    } catch (const AppError &e) {
        QApplication::restoreOverrideCursor();
        tell(e.description());
        return nullptr;
    }
}

void KlassenStand::showState(const klasse::ClassState &state)
{
    // The copy lets listChosen and reportHtml work later without the widgets.
    m_state = state;
    const QString title = QStringLiteral("Klasse – %1").arg(state.className);
    setCaption(title);
    setAccessibleName(title);
    tblSchueler->setRowCount(int(state.pupils.size()));
    for (int r = 0; r < state.pupils.size(); ++r)
        setRow(tblSchueler, r, pupilCells(state.pupils[r]), {2, 3, 4, 5});
    {
        // Without the blocker, clear and each addItem would call listChosen on a half-filled combo
        // box. The combo box rows follow state.lists index for index, which listChosen relies on.
        QSignalBlocker block(cboListe);
        cboListe->clear();
        for (const klasse::ListState &l : state.lists)
            cboListe->addItem(l.kind == FileType::Conjugation ? QStringLiteral("%1 (Konjugation)").arg(l.list) : l.list);
    }
    // Notes are joined with semicolons behind "Nicht lesbar:"; with no notes the label is emptied.
    lblHinweise->setText(state.notes.isEmpty() ? QString()
                                               : QStringLiteral("Nicht lesbar: ") + state.notes.join(QStringLiteral("; ")));
    refreshValueName(lblHinweise);
    listChosen();
}

void KlassenStand::listChosen()
{
    const int i = cboListe->currentIndex();
    // Old rows and chart are dropped first, so an empty or out-of-range choice leaves both blank,
    // and the chart view stays hidden until a conjugation list fills it.
    tblWoerter->setRowCount(0);
    auto *chart = new QChart;
    chart->legend()->hide();
    chtPersonen->setChart(chart);
    chtPersonen->setVisible(false);
    // i is -1 when the combo box is empty.
    if (i < 0 || i >= m_state.lists.size())
        return;
    const klasse::ListState &list = m_state.lists[i];
    tblWoerter->setRowCount(int(list.hardest.size()));
    for (int r = 0; r < list.hardest.size(); ++r) {
        const klasse::HardWord &w = list.hardest[r];
        // Only the wrong-count column is right-aligned.
        setRow(tblWoerter, r, {klasse::shownKey(w.key, list.kind), QString::number(w.wrong), mistakeCell(w)}, {1});
    }
    if (list.kind != FileType::Conjugation)
        return;
    // The persons as bars: which forms the class must practise shows at a glance.
    auto *set = new QBarSet(QStringLiteral("Falsch"));
    // Starting at 1 keeps the value axis from a zero-height range when nobody answered wrong; e.g.
    // counts {0, 2, 5, 0, 1, 0} give the axis 0 to 5.
    int most = 1;
    for (int n : list.personsWrong) {
        *set << n;
        most = qMax(most, n);
    }
    auto *series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Falsche Antworten je Person"));
    auto *persons = new QBarCategoryAxis;
    persons->append(klasse::personNames());
    chart->addAxis(persons, Qt::AlignBottom);
    series->attachAxis(persons);
    auto *count = new QValueAxis;
    count->setRange(0, most);
    count->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(count, Qt::AlignLeft);
    series->attachAxis(count);
    // The chart cannot be read aloud, so its six figures, paired by index with personNames(), also
    // go into the accessible description as "name: count", joined by commas.
    QStringList spoken;
    for (int p = 0; p < 6; ++p)
        spoken.append(QStringLiteral("%1: %2").arg(klasse::personNames()[p]).arg(list.personsWrong[size_t(p)]));
    chtPersonen->setAccessibleDescription(spoken.join(QStringLiteral(", ")));
    chtPersonen->setVisible(true);
}

QString KlassenStand::reportHtml() const
{
    // Every text from the data is escaped, so a name containing < or & cannot break the markup.
    auto esc = [](const QString &s) { return s.toHtmlEscaped(); };
    // The "Stand" date is the day the report is made, not the day the data was read.
    QString html = QStringLiteral("<h2>Klasse – %1</h2><p>Stand: %2</p><table border='1' cellspacing='0' cellpadding='3'><tr>")
                       .arg(esc(m_state.className), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    for (const QString &h : PupilHeaders)
        html += QStringLiteral("<th>%1</th>").arg(esc(h));
    html += QStringLiteral("</tr>");
    for (const klasse::PupilListState &s : m_state.pupils) {
        html += QStringLiteral("<tr>");
        for (const QString &c : pupilCells(s))
            html += QStringLiteral("<td>%1</td>").arg(esc(c));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    for (const klasse::ListState &l : m_state.lists) {
        html += QStringLiteral("<h3>%1</h3>").arg(esc(l.list));
        // A list without wrong answers gets a sentence instead of an empty table.
        if (l.hardest.isEmpty()) {
            html += QStringLiteral("<p>Noch keine falschen Antworten.</p>");
        } else {
            html += QStringLiteral("<table border='1' cellspacing='0' cellpadding='3'><tr>");
            for (const QString &h : WordHeaders)
                html += QStringLiteral("<th>%1</th>").arg(esc(h));
            html += QStringLiteral("</tr>");
            for (const klasse::HardWord &w : l.hardest)
                html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                            .arg(esc(klasse::shownKey(w.key, l.kind)))
                            .arg(w.wrong)
                            .arg(esc(mistakeCell(w)));
            html += QStringLiteral("</table>");
        }
        // Conjugation lists add the per-person counts as text, since the printed report has no
        // chart.
        if (l.kind == FileType::Conjugation) {
            QStringList persons;
            for (int p = 0; p < 6; ++p)
                persons.append(QStringLiteral("%1: %2").arg(klasse::personNames()[p]).arg(l.personsWrong[size_t(p)]));
            html += QStringLiteral("<p>Falsche Antworten je Person: %1</p>").arg(esc(persons.join(QStringLiteral(", "))));
        }
    }
    return html;
}

void KlassenStand::paint(QPrinter *printer)
{
    QTextDocument document;
    // QTextDocument lays out the HTML, so print and PDF show the report, not a picture of the
    // window.
    document.setHtml(reportHtml());
    document.print(printer);
}

bool KlassenStand::saveAsPdf(const QString &path)
{
    // A path without a suffix gets ".pdf" appended, e.g. "klasse" becomes "klasse.pdf"; any other
    // suffix is kept as given.
    const QString target = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".pdf") : path;
    // Both outcomes are told to the user; the return value lets callers tell them apart.
    if (!printToPdf(target, windowTitle(), [this](QPrinter *printer) { paint(printer); })) {
        tell(QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(target)));
        return false;
    }
    tell(QStringLiteral("Der Klassenstand ist als „%1“ gespeichert.").arg(QDir::toNativeSeparators(target)),
         MsgIcon::Information);
    return true;
}
