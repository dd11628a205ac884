#include "exchange/exchangewindows.h"
#include "drill/lernkartei.h"
#include "platform/apperror.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "store/exchange.h"
#include "store/statements.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int PreviewRows = 20;

// How the pupil reads the columns of each kind.
QStringList columnLabels(FileType type)
{
    if (type == FileType::Vocabulary)
        return {QStringLiteral("Französisch"), QStringLiteral("Deutsch")};
    return {QStringLiteral("Infinitiv"), QStringLiteral("Übersetzung"), QStringLiteral("je/j'"), QStringLiteral("tu"),
            QStringLiteral("il/elle/on"), QStringLiteral("nous"), QStringLiteral("vous"), QStringLiteral("ils/elles")};
}

QString kindNoun(FileType type)
{
    return type == FileType::Vocabulary ? QStringLiteral("Vokabeldatei") : QStringLiteral("Konjugationsdatei");
}

void tell(const QString &text) { messageBox(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Sprachwabe")); }

QPushButton *button(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

void fillFileList(QComboBox *box, FileType type)
{
    box->clear();
    box->addItems(registeredFiles(type));
}

QString describe(const wordlists::Table &t)
{
    if (t.format == wordlists::Format::Kvtml)
        return QStringLiteral("KVTML-Vokabeldatei");
    const QString sep = t.separator == QLatin1Char('\t')  ? QStringLiteral("Tabulator")
                        : t.separator == QLatin1Char(';') ? QStringLiteral("Semikolon")
                                                          : QStringLiteral("Komma");
    return QStringLiteral("Text, Spalten getrennt durch %1").arg(sep);
}
} // namespace

// ---- import --------------------------------------------------------------------

Importieren::Importieren(FileType type)
    : Form(QString::fromUtf8(type == FileType::Vocabulary ? Name : ConjugationName)), m_type(type)
{
    setCaption(QStringLiteral("Importieren"));
    setFrame({Border::Sizable, true, false, false, true});
    setAccessibleName(QStringLiteral("%1 importieren").arg(kindNoun(type)));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *fileRow = new QHBoxLayout;
    txtDatei = new QLineEdit(this);
    txtDatei->setObjectName(QStringLiteral("txtDatei"));
    txtDatei->setReadOnly(true);
    txtDatei->setAccessibleName(QStringLiteral("Datei"));
    cmdAuswaehlen = button(QStringLiteral("&Auswählen…"), this, "cmdAuswaehlen");
    fileRow->addWidget(txtDatei, 1);
    fileRow->addWidget(cmdAuswaehlen);
    auto *fileLabel = new QLabel(QStringLiteral("&Datei:"), this);
    fileLabel->setBuddy(txtDatei);
    form->addRow(fileLabel, fileRow);
    lblFormat = new QLabel(QStringLiteral("Noch keine Datei gewählt."), this);
    lblFormat->setObjectName(QStringLiteral("lblFormat"));
    form->addRow(QStringLiteral("Erkannt:"), lblFormat);
    chkKopfzeile = new QCheckBox(QStringLiteral("Erste &Zeile enthält die Spaltennamen"), this);
    chkKopfzeile->setObjectName(QStringLiteral("chkKopfzeile"));
    form->addRow(QString(), chkKopfzeile);
    layout->addLayout(form);

    auto *columns = new QGroupBox(QStringLiteral("Welche Spalte ist was?"), this);
    auto *columnForm = new QFormLayout(columns);
    for (const QString &label : columnLabels(type)) {
        auto *box = new QComboBox(columns);
        box->setObjectName(QStringLiteral("cboSpalte_") + QString::number(cboSpalten.size()));
        box->setAccessibleName(QStringLiteral("Spalte für %1").arg(label));
        columnForm->addRow(label + QLatin1Char(':'), box);
        cboSpalten.append(box);
        connectGuarded(box, &QComboBox::currentIndexChanged, this, [this] { showPreview(); });
    }
    layout->addWidget(columns);

    grdVorschau = new QTableView(this);
    grdVorschau->setObjectName(QStringLiteral("grdVorschau"));
    grdVorschau->setAccessibleName(QStringLiteral("Vorschau der ersten Zeilen"));
    grdVorschau->setModel(new QStandardItemModel(this));
    grdVorschau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVorschau->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(new QLabel(QStringLiteral("Vorschau:"), this));
    layout->addWidget(grdVorschau, 1);

    auto *target = new QGroupBox(QStringLiteral("Wohin?"), this);
    auto *targetForm = new QFormLayout(target);
    optNeu = new QRadioButton(QStringLiteral("In eine &neue %1:").arg(kindNoun(type)), target);
    optNeu->setObjectName(QStringLiteral("optNeu"));
    optNeu->setChecked(true);
    txtName = new QLineEdit(target);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setAccessibleName(QStringLiteral("Name der neuen Datei"));
    txtName->setMaxLength(MaxFileNameLength);
    targetForm->addRow(optNeu, txtName);
    optAnhaengen = new QRadioButton(QStringLiteral("An eine &vorhandene anhängen:"), target);
    optAnhaengen->setObjectName(QStringLiteral("optAnhaengen"));
    cboDateien = new QComboBox(target);
    cboDateien->setObjectName(QStringLiteral("cboDateien"));
    cboDateien->setAccessibleName(QStringLiteral("Vorhandene Datei"));
    targetForm->addRow(optAnhaengen, cboDateien);
    layout->addWidget(target);

    auto *buttons = new QHBoxLayout;
    cmdImportieren = button(QStringLiteral("&Importieren"), this, "cmdImportieren");
    cmdAbbrechen = button(QStringLiteral("Abbrechen"), this, "cmdAbbrechen");
    buttons->addStretch();
    buttons->addWidget(cmdImportieren);
    buttons->addWidget(cmdAbbrechen);
    layout->addLayout(buttons);
    setDefaultButton(cmdImportieren);
    cmdImportieren->setEnabled(false);
    resize(560, 560);

    onClick(cmdAuswaehlen, [this] { chooseFile(); });
    onClick(cmdImportieren, [this] {
        if (runImport())
            Forms::unload(name());
    });
    onClick(cmdAbbrechen, [this] { Forms::unload(name()); });
    connectGuarded(chkKopfzeile, &QCheckBox::toggled, this, [this] { headerToggled(); });
    connectGuarded(txtName, &QLineEdit::textEdited, this, [this] { optNeu->setChecked(true); });
    connectGuarded(cboDateien, &QComboBox::activated, this, [this] { optAnhaengen->setChecked(true); });
}

void Importieren::load()
{
    try {
        fillFileList(cboDateien, m_type);
    } catch (const AppError &e) {
        tell(e.description());
    }
    optAnhaengen->setEnabled(cboDateien->count() > 0);
    cmdAuswaehlen->setFocus();
}

void Importieren::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Wortliste zum Importieren wählen"), QString(),
        QStringLiteral("Wortlisten (*.csv *.tsv *.txt *.kvtml);;CSV (*.csv);;Text mit Tabulatoren (*.tsv *.txt);;"
                       "KVTML (*.kvtml);;Alle Dateien (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void Importieren::openFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.").arg(QFileInfo(path).fileName()));
        return;
    }
    // A preview reads the first rows only, however long the list is.
    QByteArray head = file.read(256 * 1024);
    wordlists::Table preview;
    try {
        preview = wordlists::read(head, PreviewRows);
    } catch (const AppError &e) {
        tell(e.description());
        return;
    }
    m_path = path;
    m_preview = preview;
    txtDatei->setText(QDir::toNativeSeparators(path));
    lblFormat->setText(describe(preview));
    txtName->setText(proposedFileName(path));
    {
        const QSignalBlocker block(chkKopfzeile);
        chkKopfzeile->setChecked(preview.hasHeader);
        chkKopfzeile->setEnabled(preview.format == wordlists::Format::Delimited);
    }
    fillColumnChoices();
    cmdImportieren->setEnabled(true);
    cboSpalten.first()->setFocus();
}

void Importieren::headerToggled()
{
    // The pupil decides whether the first line is a row or the column names.
    const bool header = chkKopfzeile->isChecked();
    if (header == m_preview.hasHeader)
        return;
    if (header && !m_preview.rows.isEmpty()) {
        m_preview.header = m_preview.rows.takeFirst();
        m_preview.lines.removeFirst();
    } else if (!header) {
        m_preview.rows.prepend(m_preview.header);
        m_preview.lines.prepend(m_preview.lines.isEmpty() ? 1 : m_preview.lines.first() - 1);
    }
    m_preview.hasHeader = header;
    m_preview.headerKind = wordlists::kindNamedBy(m_preview.header);
    fillColumnChoices();
}

void Importieren::fillColumnChoices()
{
    int fields = 0;
    for (const QStringList &row : std::as_const(m_preview.rows))
        fields = std::max(fields, int(row.size()));
    if (m_preview.hasHeader)
        fields = std::max(fields, int(m_preview.header.size()));
    const wordlists::Kind kind = listKindOf(m_type);
    QVector<int> chosen = wordlists::defaultMapping(m_preview, kind);
    for (int c = 0; c < cboSpalten.size(); ++c) {
        QComboBox *box = cboSpalten[c];
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(QStringLiteral("(leer lassen)"), -1);
        for (int f = 0; f < fields; ++f) {
            QString sample = m_preview.hasHeader ? m_preview.header.value(f)
                                                 : (m_preview.rows.isEmpty() ? QString() : m_preview.rows.first().value(f));
            if (sample.size() > 25)
                sample = sample.left(25) + QStringLiteral("…");
            box->addItem(QStringLiteral("Spalte %1: %2").arg(f + 1).arg(sample), f);
        }
        box->setCurrentIndex(chosen.value(c, -1) + 1);
    }
    showPreview();
}

QVector<int> Importieren::mapping() const
{
    QVector<int> m;
    for (QComboBox *box : cboSpalten)
        m.append(box->currentData().isValid() ? box->currentData().toInt() : -1);
    return m;
}

void Importieren::showPreview()
{
    auto *model = static_cast<QStandardItemModel *>(grdVorschau->model());
    model->clear();
    model->setHorizontalHeaderLabels(columnLabels(m_type));
    const QVector<int> m = mapping();
    for (const QStringList &fields : std::as_const(m_preview.rows)) {
        QList<QStandardItem *> items;
        for (const QString &v : wordlists::mapRow(fields, m))
            items.append(new QStandardItem(v));
        model->appendRow(items);
    }
}

bool Importieren::runImport()
{
    if (m_path.isEmpty())
        return false;
    const bool newFile = optNeu->isChecked();
    const QString target = newFile ? txtName->text() : cboDateien->currentText();
    if (newFile) {
        if (const QString problem = fileNameProblem(target); !problem.isEmpty()) {
            tell(problem);
            txtName->setFocus();
            txtName->selectAll();
            return false;
        }
    } else if (target.isEmpty()) {
        tell(QStringLiteral("Bitte wähle die Datei, an die angehängt werden soll."));
        return false;
    }
    const QVector<int> m = mapping();
    if (std::all_of(m.begin(), m.end(), [](int f) { return f < 0; })) {
        tell(QStringLiteral("Bitte wähle mindestens eine Spalte aus."));
        return false;
    }

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.").arg(QFileInfo(m_path).fileName()));
        return false;
    }
    wordlists::Table table;
    const QByteArray content = file.readAll();
    try {
        table = wordlists::read(content);
    } catch (const AppError &e) {
        tell(e.description());
        return false;
    }
    // The pupil's choice about the first line holds for the whole file.
    if (table.format == wordlists::Format::Delimited && table.hasHeader != m_preview.hasHeader) {
        if (m_preview.hasHeader && !table.rows.isEmpty()) {
            table.header = table.rows.takeFirst();
            table.lines.removeFirst();
        } else if (!m_preview.hasHeader) {
            table.rows.prepend(table.header);
            table.lines.prepend(1);
        }
        table.hasHeader = m_preview.hasHeader;
    }

    const wordlists::Kind kind = listKindOf(m_type);
    const auto problems = wordlists::check(table, kind, m);
    QSet<int> skipped;
    if (!problems.isEmpty()) {
        QStringList lines;
        for (int i = 0; i < problems.size() && i < 15; ++i)
            lines.append(problems[i].text);
        if (problems.size() > 15)
            lines.append(QStringLiteral("… und %1 weitere.").arg(problems.size() - 15));
        const MsgResult answer = messageBox(
            QStringLiteral("%1 Zeilen können nicht übernommen werden:\n\n%2\n\n"
                           "OK übernimmt alle anderen Zeilen und lässt diese weg. Abbrechen übernimmt gar nichts.")
                .arg(problems.size())
                .arg(lines.join(QLatin1Char('\n'))),
            MsgButtons::OkCancel, MsgIcon::Exclamation, QStringLiteral("Importieren"));
        if (answer != MsgResult::Ok)
            return false;
        for (const auto &p : problems)
            skipped.insert(p.line);
    }
    QVector<QStringList> rows;
    rows.reserve(table.rows.size());
    // What another trainer learned with a KVTML list comes along, row by row.
    const QVector<wordlists::EntryGrades> allGrades =
        table.format == wordlists::Format::Kvtml ? wordlists::readKvtmlGrades(content) : QVector<wordlists::EntryGrades>();
    QVector<wordlists::EntryGrades> grades;
    for (int r = 0; r < table.rows.size(); ++r)
        if (!skipped.contains(table.lines.value(r))) {
            rows.append(wordlists::mapRow(table.rows[r], m));
            grades.append(allGrades.value(r));
        }
    if (rows.isEmpty()) {
        tell(QStringLiteral("Es bleibt keine Zeile zum Übernehmen."));
        return false;
    }

    QProgressDialog progress(QStringLiteral("Die Wörter werden übernommen …"), QStringLiteral("Abbrechen"), 0,
                             int(rows.size()), this);
    progress.setWindowTitle(QStringLiteral("Importieren"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    bool done = false;
    try {
        done = importRows(m_type, target, newFile, rows, [&](int count) {
            progress.setValue(count);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    } catch (const AppError &e) {
        tell(e.description());
        return false;
    }
    progress.reset();
    if (!done) {
        tell(QStringLiteral("Der Import wurde abgebrochen; es wurde nichts übernommen."));
        return false;
    }
    try {
        drill::importGrades(m_type, target, rows, grades);
    } catch (const AppError &e) {
        tell(QStringLiteral("Die Wörter sind übernommen, der Lernstand aus der Datei aber nicht.\n%1").arg(e.description()));
    }
    messageBox(QStringLiteral("%1 Einträge wurden in die %2 „%3“ übernommen.").arg(rows.size()).arg(kindNoun(m_type), target),
               MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Importieren"));
    return true;
}

// ---- export --------------------------------------------------------------------

Exportieren::Exportieren(FileType type)
    : Form(QString::fromUtf8(type == FileType::Vocabulary ? Name : ConjugationName)), m_type(type)
{
    setCaption(QStringLiteral("Exportieren"));
    setFrame({Border::FixedDialog, true, false, false, true});
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cboDateien = new QComboBox(this);
    cboDateien->setObjectName(QStringLiteral("cboDateien"));
    cboDateien->setAccessibleName(kindNoun(type));
    form->addRow(kindNoun(type) + QLatin1Char(':'), cboDateien);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Gespeichert wird als CSV für Tabellenprogramme, als Text mit "
                                                "Tabulatoren (für Anki) oder als KVTML (für KDE-Vokabeltrainer)."),
                                 this));
    static_cast<QLabel *>(layout->itemAt(1)->widget())->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    cmdSpeichern = button(QStringLiteral("&Speichern unter…"), this, "cmdSpeichern");
    cmdAbbrechen = button(QStringLiteral("Abbrechen"), this, "cmdAbbrechen");
    buttons->addStretch();
    buttons->addWidget(cmdSpeichern);
    buttons->addWidget(cmdAbbrechen);
    layout->addLayout(buttons);
    setDefaultButton(cmdSpeichern);
    resize(420, 150);
    onClick(cmdSpeichern, [this] { chooseTarget(); });
    onClick(cmdAbbrechen, [this] { Forms::unload(name()); });
}

void Exportieren::load()
{
    try {
        fillFileList(cboDateien, m_type);
    } catch (const AppError &e) {
        tell(e.description());
    }
    cmdSpeichern->setEnabled(cboDateien->count() > 0);
}

void Exportieren::chooseTarget()
{
    QString filter;
    const QString csv = QStringLiteral("CSV für Tabellenprogramme (*.csv)");
    const QString tsv = QStringLiteral("Text mit Tabulatoren für Anki (*.tsv)");
    const QString kvtml = QStringLiteral("KVTML für KDE-Vokabeltrainer (*.kvtml)");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportieren nach"), cboDateien->currentText() + QStringLiteral(".csv"),
                                                csv + QStringLiteral(";;") + tsv + QStringLiteral(";;") + kvtml, &filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == tsv ? QStringLiteral(".tsv") : filter == kvtml ? QStringLiteral(".kvtml") : QStringLiteral(".csv");
    if (exportTo(path))
        Forms::unload(name());
}

bool Exportieren::exportTo(const QString &diskFile)
{
    const QString suffix = QFileInfo(diskFile).suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("tsv") && suffix != QLatin1String("kvtml")) {
        tell(QStringLiteral("Bitte gib eine Endung an: .csv, .tsv oder .kvtml."));
        return false;
    }
    const QString name = cboDateien->currentText();
    QVector<QStringList> rows;
    try {
        rows = exportRows(m_type, name);
    } catch (const AppError &e) {
        tell(e.description());
        return false;
    }
    const wordlists::Kind kind = listKindOf(m_type);
    QByteArray bytes;
    try {
        // A KVTML list carries what was learned with it.
        bytes = suffix == QLatin1String("csv")   ? wordlists::writeCsv(kind, rows)
                : suffix == QLatin1String("tsv") ? wordlists::writeTsv(rows)
                                                 : wordlists::writeKvtml(kind, name, rows, drill::gradesOf(m_type, name, rows));
    } catch (const AppError &e) {
        tell(e.description());
        return false;
    }
    QSaveFile out(diskFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        tell(QStringLiteral("„%1“ kann nicht geschrieben werden: %2").arg(QDir::toNativeSeparators(diskFile), out.errorString()));
        return false;
    }
    messageBox(QStringLiteral("%1 Einträge wurden nach „%2“ geschrieben.").arg(rows.size()).arg(QDir::toNativeSeparators(diskFile)),
               MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Exportieren"));
    return true;
}

// ---- printed list ----------------------------------------------------------------

Listendruck::Listendruck() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Vokabelliste drucken"));
    setFrame({Border::FixedDialog, true, false, false, true});
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cboDateien = new QComboBox(this);
    cboDateien->setObjectName(QStringLiteral("cboDateien"));
    cboDateien->setAccessibleName(QStringLiteral("Vokabeldatei"));
    form->addRow(QStringLiteral("Vokabeldatei:"), cboDateien);
    layout->addLayout(form);
    auto *kind = new QGroupBox(QStringLiteral("Was soll gedruckt werden?"), this);
    auto *kindLayout = new QVBoxLayout(kind);
    optListe = new QRadioButton(QStringLiteral("Die &Liste mit beiden Spalten"), kind);
    optListe->setObjectName(QStringLiteral("optListe"));
    optOhneFranzoesisch = new QRadioButton(QStringLiteral("Ein Testblatt, &Französisch zum Ausfüllen"), kind);
    optOhneFranzoesisch->setObjectName(QStringLiteral("optOhneFranzoesisch"));
    optOhneDeutsch = new QRadioButton(QStringLiteral("Ein Testblatt, &Deutsch zum Ausfüllen"), kind);
    optOhneDeutsch->setObjectName(QStringLiteral("optOhneDeutsch"));
    optListe->setChecked(true);
    for (QRadioButton *b : {optListe, optOhneFranzoesisch, optOhneDeutsch})
        kindLayout->addWidget(b);
    layout->addWidget(kind);
    auto *buttons = new QHBoxLayout;
    cmdVorschau = button(QStringLiteral("&Vorschau und Drucken…"), this, "cmdVorschau");
    cmdAbbrechen = button(QStringLiteral("Abbrechen"), this, "cmdAbbrechen");
    buttons->addStretch();
    buttons->addWidget(cmdVorschau);
    buttons->addWidget(cmdAbbrechen);
    layout->addLayout(buttons);
    setDefaultButton(cmdVorschau);
    resize(420, 220);
    onClick(cmdVorschau, [this] { preview(); });
    onClick(cmdAbbrechen, [this] { Forms::unload(name()); });
}

void Listendruck::load()
{
    try {
        fillFileList(cboDateien, FileType::Vocabulary);
    } catch (const AppError &e) {
        tell(e.description());
    }
    cmdVorschau->setEnabled(cboDateien->count() > 0);
}

Listendruck::Sheet Listendruck::sheet() const
{
    return optOhneFranzoesisch->isChecked() ? Sheet::BlankFrench
           : optOhneDeutsch->isChecked()    ? Sheet::BlankGerman
                                            : Sheet::List;
}

void Listendruck::preview()
{
    if (QPrinterInfo::defaultPrinter().isNull()) {
        messageBox(QStringLiteral("In Ihrem System ist kein Druckertreiber installiert oder kein Drucker vorhanden."),
                   MsgButtons::Ok, MsgIcon::Information, QStringLiteral("FEHLER!!"));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(cboDateien->currentText());
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Druckvorschau"));
    connectGuarded(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { paint(p); });
    dialog.exec();
}

void Listendruck::paint(QPrinter *printer)
{
    const QString file = cboDateien->currentText();
    const QVector<QStringList> rows = exportRows(FileType::Vocabulary, file);
    const Sheet kind = sheet();

    QPainter p(printer);
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRect area(0, 0, page.width(), page.height());
    QFont titleFont(QStringLiteral("Liberation Sans"), 16, QFont::Bold);
    QFont bodyFont(QStringLiteral("Liberation Sans"), 11);
    QFont smallFont(QStringLiteral("Liberation Sans"), 9);
    p.setFont(bodyFont);
    const int line = p.fontMetrics().height() * 3 / 2;
    p.setFont(titleFont);
    const int titleHeight = p.fontMetrics().height() * 2;
    p.setFont(smallFont);
    const int footer = p.fontMetrics().height() * 2;
    const int perPage = std::max(1, (area.height() - titleHeight - line - footer) / line);
    const int pages = std::max(1, int((rows.size() + perPage - 1) / perPage));
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const int half = area.width() / 2;
    const QStringList heads{QStringLiteral("Französisch"), QStringLiteral("Deutsch")};

    for (int pageNo = 0; pageNo < pages; ++pageNo) {
        if (pageNo > 0)
            printer->newPage();
        int y = 0;
        p.setFont(titleFont);
        p.drawText(QRect(0, y, area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   kind == Sheet::List ? file : file + QStringLiteral(" – Test"));
        p.setFont(smallFont);
        p.drawText(QRect(0, y, area.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter, date);
        y += titleHeight;
        p.setFont(bodyFont);
        QFont bold = bodyFont;
        bold.setBold(true);
        p.setFont(bold);
        for (int c = 0; c < 2; ++c)
            p.drawText(QRect(c * half + 20, y, half - 40, line), Qt::AlignLeft | Qt::AlignVCenter, heads[c]);
        y += line;
        p.drawLine(0, y, area.width(), y);
        p.setFont(bodyFont);
        for (int r = pageNo * perPage; r < std::min(int(rows.size()), (pageNo + 1) * perPage); ++r) {
            for (int c = 0; c < 2; ++c) {
                const bool blank = (c == 0 && kind == Sheet::BlankFrench) || (c == 1 && kind == Sheet::BlankGerman);
                const QRect cell(c * half + 20, y, half - 40, line);
                if (blank)
                    p.drawLine(cell.left(), cell.bottom() - line / 5, cell.right(), cell.bottom() - line / 5);
                else
                    p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                               p.fontMetrics().elidedText(rows[r].value(c), Qt::ElideRight, cell.width()));
            }
            y += line;
        }
        p.drawLine(half, titleHeight, half, y);
        p.setFont(smallFont);
        p.drawText(QRect(0, area.height() - footer, area.width(), footer), Qt::AlignCenter,
                   QStringLiteral("Seite %1 von %2").arg(pageNo + 1).arg(pages));
    }
}
