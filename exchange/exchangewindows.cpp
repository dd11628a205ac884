/*
 * Three windows move word lists between the database and disk or paper. Importieren previews the
 * first rows of a chosen file and lets the user map its columns onto the kind's fields, then
 * checks and imports the whole file into a new or an existing list, with a progress dialog that
 * can stop it. Exportieren writes a chosen list to .csv, .tsv or .kvtml together with its learning
 * state. Listendruck paints a vocabulary list, or a test sheet with one column left as blank
 * lines, to a printer, a print preview or a PDF. Each window fills its choice of stored lists in
 * load.
 */
#include "exchange/exchangewindows.h"
#include "drill/lernkartei.h"
#include "platform/apperror.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/windowprinter.h"
#include "platform/traps.h"
#include "store/exchange.h"
#include "store/statements.h"
#include "views/controls.h"
#include "services/wording.h"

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
#include <QPointer>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The number of rows openFile reads for the import preview; the full file is read only by the
// check and the import itself.
constexpr int PreviewRows = 20;

// How the pupil reads the columns of each kind.
QStringList columnLabels(FileType type)
{
    // The number of labels sets how many column boxes the import window builds: two for
    // vocabulary, eight for any other kind.
    if (type == FileType::Vocabulary)
        return {QStringLiteral("Französisch"), QStringLiteral("Deutsch")};
    return {QStringLiteral("Infinitiv"), QStringLiteral("Übersetzung"), QStringLiteral("je/j'"), QStringLiteral("tu"),
            QStringLiteral("il/elle/on"), QStringLiteral("nous"), QStringLiteral("vous"), QStringLiteral("ils/elles")};
}

// A failure of the database file carries its number, as the traps show it; a word
// list's own problems are told in words alone.
void tell(const AppError &e) { tell(withFailureNumber(e)); }

// Names may come from outside the program: they are shown quoted, and the name
// itself rides along as the item's data.
void fillFileList(QComboBox *box, FileType type)
{
    // Each item shows the quoted display form, and its data holds the stored name that chosenFile
    // returns.
    box->clear();
    for (const QString &name : registeredFiles(type))
        box->addItem(shownName(name), name);
}

QString chosenFile(const QComboBox *box)
{
    // The item's data, the stored name, is preferred. The shown text is used only when there is no
    // data; an empty box, for example, gives an empty string.
    const QVariant name = box->currentData();
    return name.isValid() ? name.toString() : box->currentText();
}

QString describe(const wordlists::Table &t)
{
    // KVTML is described by its format alone. For text, any separator other than a tab or a
    // semicolon is called Komma, and any encoding other than Windows-1252 or UTF-8 is called
    // UTF-16.
    if (t.format == wordlists::Format::Kvtml)
        return QStringLiteral("KVTML-Vokabeldatei");
    const QString sep = t.separator == QLatin1Char('\t')  ? QStringLiteral("Tabulator")
                        : t.separator == QLatin1Char(';') ? QStringLiteral("Semikolon")
                                                          : QStringLiteral("Komma");
    const QString encoding = t.encoding == wordlists::Encoding::Windows1252 ? QStringLiteral("Windows-1252")
                             : t.encoding == wordlists::Encoding::Utf8      ? QStringLiteral("UTF-8")
                                                                            : QStringLiteral("UTF-16");
    return QStringLiteral("Text (%1), Spalten getrennt durch %2").arg(encoding, sep);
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
    // Read-only: the path comes only from chooseFile, so the shown path, m_path and m_preview
    // always belong to the same successful read.
    txtDatei->setReadOnly(true);
    txtDatei->setAccessibleName(QStringLiteral("Datei"));
    cmdAuswählen = controls::laidOutButton(this, "cmdAuswählen", QStringLiteral("&Auswählen…"));
    fileRow->addWidget(txtDatei, 1);
    fileRow->addWidget(cmdAuswählen);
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
    // One combo box per label, named cboSpalte_0, cboSpalte_1 and so on. The order of cboSpalten
    // matches columnLabels, and mapping relies on that order.
    for (const QString &label : columnLabels(type)) {
        auto *box = new QComboBox(columns);
        box->setObjectName(QStringLiteral("cboSpalte_") + QString::number(cboSpalten.size()));
        box->setAccessibleName(QStringLiteral("Spalte für %1").arg(label));
        columnForm->addRow(label + QLatin1Char(':'), box);
        cboSpalten.append(box);
        // Any change to a column choice redraws the preview with the new mapping.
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
    // A new list is the default target; load disables appending when no list of this kind exists.
    optNeu->setChecked(true);
    txtName = new QLineEdit(target);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setAccessibleName(QStringLiteral("Name der neuen Datei"));
    txtName->setMaxLength(MaxFileNameLength);
    targetForm->addRow(optNeu, txtName);
    optAnhängen = new QRadioButton(QStringLiteral("An eine &vorhandene anhängen:"), target);
    optAnhängen->setObjectName(QStringLiteral("optAnhängen"));
    cboDateien = new QComboBox(target);
    cboDateien->setObjectName(QStringLiteral("cboDateien"));
    cboDateien->setAccessibleName(QStringLiteral("Vorhandene Datei"));
    targetForm->addRow(optAnhängen, cboDateien);
    layout->addWidget(target);

    cmdImportieren = controls::laidOutButton(this, "cmdImportieren", QStringLiteral("&Importieren"));
    cmdAbbrechen = controls::laidOutButton(this, "cmdAbbrechen", QStringLiteral("Abbrechen"));
    controls::addButtonRow(layout, {cmdImportieren, cmdAbbrechen});
    setDefaultButton(cmdImportieren);
    // Import stays disabled until openFile has read a preview.
    cmdImportieren->setEnabled(false);
    resize(560, 560);

    onClick(cmdAuswählen, [this] { chooseFile(); });
    // The window closes only after a successful import, so a refused or cancelled one leaves it
    // open for a correction.
    onClick(cmdImportieren, [this] {
        if (runImport())
            Forms::unload(name());
    });
    onClick(cmdAbbrechen, [this] { Forms::unload(name()); });
    connectGuarded(chkKopfzeile, &QCheckBox::toggled, this, [this] { headerToggled(); });
    // Typing a name selects the new-list option, and picking an existing list selects appending.
    // textEdited and activated fire on user input only, so filling the fields from code does not
    // switch the option.
    connectGuarded(txtName, &QLineEdit::textEdited, this, [this] { optNeu->setChecked(true); });
    connectGuarded(cboDateien, &QComboBox::activated, this, [this] { optAnhängen->setChecked(true); });
}

void Importieren::load()
{
    try {
        fillFileList(cboDateien, m_type);
    } catch (const AppError &e) {
        tell(e);
    }
    // Appending is disabled when there is no stored list to append to, which also happens when
    // filling the box failed.
    optAnhängen->setEnabled(cboDateien->count() > 0);
    cmdAuswählen->setFocus();
}

void Importieren::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Wortliste zum Importieren wählen"), QString(),
        QStringLiteral("Wortlisten (*.csv *.tsv *.txt *.kvtml);;CSV (*.csv);;Text mit Tabulatoren (*.tsv *.txt);;"
                       "KVTML (*.kvtml);;Alle Dateien (*)"));
    // An empty path means the dialog was cancelled; the earlier file stays.
    if (!path.isEmpty())
        openFile(path);
}

void Importieren::openFile(const QString &path)
{
    // A preview reads the first rows only, however long the list is.
    wordlists::Table preview;
    // If reading fails, the error is shown and the previously chosen file and preview stay as they
    // were.
    try {
        preview = previewWordList(path, PreviewRows);
    } catch (const AppError &e) {
        tell(e);
        return;
    }
    // m_path and m_preview are replaced only after a successful read, so runImport never pairs a
    // new path with an old preview.
    m_path = path;
    m_preview = preview;
    txtDatei->setText(QDir::toNativeSeparators(path));
    lblFormat->setText(describe(preview));
    // The proposed name replaces whatever was typed for the previous file.
    txtName->setText(proposedFileName(path));
    {
        // Blocked so that setting the detected header does not run headerToggled, which would move
        // a row a second time. The box is enabled only for delimited text: KVTML has no header row
        // to decide on.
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
    // Nothing to do when the box already matches the preview, for example right after openFile set
    // it.
    if (header == m_preview.hasHeader)
        return;
    // Switching on moves the first preview row into the header and drops its line number and
    // problem entry, keeping rows, lines and readProblems parallel. With no rows, nothing moves,
    // yet hasHeader still becomes true.
    if (header && !m_preview.rows.isEmpty()) {
        m_preview.header = m_preview.rows.takeFirst();
        m_preview.lines.removeFirst();
        m_preview.readProblems.removeFirst();
    } else if (!header) {
        m_preview.rows.prepend(m_preview.header);
        m_preview.lines.prepend(m_preview.lines.isEmpty() ? 1 : m_preview.lines.first() - 1);
        m_preview.readProblems.prepend(QString());
    }
    m_preview.hasHeader = header;
    // The recomputed preview, headerKind included, is what fillColumnChoices passes to
    // defaultMapping.
    m_preview.headerKind = wordlists::kindNamedBy(m_preview.header);
    fillColumnChoices();
}

void Importieren::fillColumnChoices()
{
    // Offers as many fields as the widest row or, with a header, the header if it is wider. For
    // example, rows of 2 and 3 fields under a 4-field header give 4 choices.
    int fields = 0;
    for (const QStringList &row : std::as_const(m_preview.rows))
        fields = std::max(fields, int(row.size()));
    if (m_preview.hasHeader)
        fields = std::max(fields, int(m_preview.header.size()));
    const FileType kind = m_type;
    QVector<int> chosen = wordlists::defaultMapping(m_preview, kind);
    for (int c = 0; c < cboSpalten.size(); ++c) {
        QComboBox *box = cboSpalten[c];
        // Blocked so that refilling the boxes does not redraw the preview once per box;
        // showPreview runs once at the end.
        const QSignalBlocker block(box);
        box->clear();
        // "(leer lassen)" carries -1 and takes index 0, so field f sits at index f + 1.
        box->addItem(QStringLiteral("(leer lassen)"), -1);
        for (int f = 0; f < fields; ++f) {
            // Each choice is labelled with the header's name for the field or, without a header,
            // the first row's value.
            QString sample = m_preview.hasHeader ? m_preview.header.value(f)
                                                 : (m_preview.rows.isEmpty() ? QString() : m_preview.rows.first().value(f));
            // Long samples are cut to 25 characters plus an ellipsis, so the boxes stay narrow.
            if (sample.size() > 25)
                sample = sample.left(25) + QStringLiteral("…");
            box->addItem(QStringLiteral("Spalte %1: %2").arg(f + 1).arg(sample), f);
        }
        // The default field c maps to index field + 1. A field of 0 selects index 1, and a missing
        // entry (-1) selects "(leer lassen)".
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
    // The model is the QStandardItemModel set in the constructor.
    auto *model = static_cast<QStandardItemModel *>(grdVorschau->model());
    model->clear();
    // clear also removes the header labels, so they are set again on every redraw.
    model->setHorizontalHeaderLabels(columnLabels(m_type));
    const QVector<int> m = mapping();
    for (const QStringList &fields : std::as_const(m_preview.rows)) {
        // The preview shows the values as they will be stored: without blanks at their ends.
        QStringList values = wordlists::mapRow(fields, m);
        wordlists::trimValues(values);
        QList<QStandardItem *> items;
        for (const QString &v : std::as_const(values))
            items.append(new QStandardItem(v));
        model->appendRow(items);
    }
}

// Returns true only when words were stored. Events are let through during the work, so m_importing
// turns away a second click until this run ends.
bool Importieren::runImport()
{
    // Events are let through while the words go in: a second click waits its turn.
    if (m_path.isEmpty() || m_importing)
        return false;
    m_importing = true;
    // Resets m_importing on every return path, early ones included.
    const auto done = qScopeGuard([this] { m_importing = false; });
    const bool newFile = optNeu->isChecked();
    const QString target = newFile ? txtName->text() : chosenFile(cboDateien);
    if (newFile) {
        // An empty problem text means the new name is acceptable; otherwise the name field is
        // focused and selected for correction.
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
    // A mapping that leaves every column empty would import nothing and is refused.
    if (std::all_of(m.begin(), m.end(), [](int f) { return f < 0; })) {
        tell(QStringLiteral("Bitte wähle mindestens eine Spalte aus."));
        return false;
    }

    // The window stays while the list is read and the words go in: closing it, or
    // the program, stops the import first, and nothing is written then. A request
    // to close that came while the program could not look (reading the list,
    // committing the words) is seen before any message could keep it waiting.
    LongOperation work(this);
    // Handles pending events, then reports whether closing the window or the program has asked the
    // work to stop.
    const auto closing = [&work] {
        QCoreApplication::processEvents();
        return work.cancelRequested();
    };
    ImportCheck check;
    try {
        ImportChoices choices;
        // The header choice counts only for delimited text; for KVTML it is left at its default.
        if (m_preview.format == wordlists::Format::Delimited)
            choices.header = m_preview.hasHeader;
        choices.mapping = m;
        // The whole file is checked with the chosen mapping, not just the preview rows.
        check = checkWordList(m_path, m_type, choices);
    } catch (const AppError &e) {
        tell(e);
        return false;
    }
    // A close request after the check stops the import here, before anything is written.
    if (closing())
        return false;
    // Unlike the command line, problem rows can be skipped once the user confirms with OK. At most
    // 15 of them are listed.
    if (check.problemRows > 0) {
        const QStringList lines = problemLines(check, 15);
        const MsgResult answer = messageBox(
            QStringLiteral("%1\n\n%2\n\nOK übernimmt alle anderen Zeilen und lässt diese weg. Abbrechen übernimmt gar "
                           "nichts.")
                .arg(problemRowsNote(check.problemRows), lines.join(QLatin1Char('\n'))),
            MsgButtons::OkCancel, MsgIcon::Exclamation, QStringLiteral("Importieren"));
        if (answer != MsgResult::Ok)
            return false;
    }
    // When every row has a problem, nothing is left to store; for example, 4 rows with 4 problem
    // rows.
    if (check.rows == check.problemRows) {
        tell(QStringLiteral("Es bleibt keine Zeile zum Übernehmen."));
        return false;
    }

    // The maximum is the row count capped at INT_MAX. The QPointer becomes null if the dialog is
    // destroyed while events run, and the callback checks it before each use. The dialog is not
    // deleted on close; the scope guard deletes it on every return.
    QPointer<QProgressDialog> progress = new QProgressDialog(QStringLiteral("Die Wörter werden übernommen …"),
                                                             QStringLiteral("Abbrechen"), 0,
                                                             int(std::min<qint64>(check.rows, INT_MAX)), this);
    progress->setAttribute(Qt::WA_DeleteOnClose, false);
    progress->setWindowTitle(QStringLiteral("Importieren"));
    progress->setWindowModality(Qt::WindowModal);
    // The dialog appears only if the import takes longer than 300 ms.
    progress->setMinimumDuration(300);
    const auto dropProgress = qScopeGuard([&] { delete progress.data(); });
    ImportResult result;
    try {
        result = importWordList(
            m_path, check, m_type, target, newFile, true,
            [&](qint64 count) {
                if (progress)
                    progress->setValue(int(std::min<qint64>(count, INT_MAX)));
                QCoreApplication::processEvents();
                return !work.cancelRequested() && progress && !progress->wasCanceled();
            },
            databasePath(), drill::gradeWriter(m_type, target));
    } catch (const AppError &e) {
        tell(e);
        return false;
    }
    // A cancelled import is reported only when the user pressed Abbrechen; when the window or
    // program is closing, it ends silently.
    if (result.cancelled) {
        // Stopped because the window or the program is closing: nothing more to say.
        if (!work.cancelRequested())
            tell(QStringLiteral("Der Import wurde abgebrochen; es wurde nichts übernommen."));
        return false;
    }
    // The words are in; a program closed meanwhile ends without a word on it.
    if (closing())
        return true;
    // The confirmation adds the trim note on its own line when values lost blanks at their ends.
    QString told = importedNote(result.imported, m_type, target);
    if (result.trimmed > 0)
        told += QLatin1Char('\n') + trimmedNote(result.trimmed);
    messageBox(told, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Importieren"));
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
    // itemAt(1) is the label just added after the form layout; adding another item before it would
    // point this cast at the wrong item.
    static_cast<QLabel *>(layout->itemAt(1)->widget())->setWordWrap(true);
    cmdSpeichern = controls::laidOutButton(this, "cmdSpeichern", QStringLiteral("&Speichern unter…"));
    cmdAbbrechen = controls::laidOutButton(this, "cmdAbbrechen", QStringLiteral("Abbrechen"));
    controls::addButtonRow(layout, {cmdSpeichern, cmdAbbrechen});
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
        tell(e);
    }
    // Saving is disabled when there is no list to export, which also happens when filling the box
    // failed.
    cmdSpeichern->setEnabled(cboDateien->count() > 0);
}

void Exportieren::chooseTarget()
{
    QString filter;
    const QString csv = QStringLiteral("CSV für Tabellenprogramme (*.csv)");
    const QString tsv = QStringLiteral("Text mit Tabulatoren für Anki (*.tsv)");
    const QString kvtml = QStringLiteral("KVTML für KDE-Vokabeltrainer (*.kvtml)");
    // The suggested file name is the list's name plus .csv, and filter receives the filter the
    // user picked.
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportieren nach"), chosenFile(cboDateien) + QStringLiteral(".csv"),
                                                csv + QStringLiteral(";;") + tsv + QStringLiteral(";;") + kvtml, &filter);
    if (path.isEmpty())
        return;
    // An ending is added only when none was typed, taken from the chosen filter. A typed ending is
    // kept even if it differs, and exportTo then checks it.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == tsv ? QStringLiteral(".tsv") : filter == kvtml ? QStringLiteral(".kvtml") : QStringLiteral(".csv");
    if (exportTo(path))
        Forms::unload(name());
}

bool Exportieren::exportTo(const QString &diskFile)
{
    // An ending that names no format is refused, and the window stays open for another try.
    if (exportFormatOf(diskFile).isEmpty()) {
        tell(QStringLiteral("Bitte gib eine Endung an: .csv, .tsv oder .kvtml."));
        return false;
    }
    qint64 written = 0;
    try {
        const QString name = chosenFile(cboDateien);
        written = exportWordList(m_type, name, diskFile, databasePath(), drill::gradesReader(m_type, name));
    } catch (const AppError &e) {
        tell(e);
        return false;
    }
    // The verb agrees in number: one entry gives "wurde", any other count gives "wurden".
    messageBox(QStringLiteral("%1 %2 nach „%3“ geschrieben.")
                   .arg(counted(written, QStringLiteral("Eintrag"), QStringLiteral("Einträge")),
                        written == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"), shownPath(diskFile)),
               MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Exportieren"));
    return true;
}

// ---- printed list ----------------------------------------------------------------

Listendruck::Listendruck() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Vokabelliste drucken"));
    // Escape closes this window.
    setClosedByEscape(true);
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
    optOhneFranzösisch = new QRadioButton(QStringLiteral("Ein Testblatt, &Französisch zum Ausfüllen"), kind);
    optOhneFranzösisch->setObjectName(QStringLiteral("optOhneFranzösisch"));
    optOhneDeutsch = new QRadioButton(QStringLiteral("Ein Testblatt, &Deutsch zum Ausfüllen"), kind);
    optOhneDeutsch->setObjectName(QStringLiteral("optOhneDeutsch"));
    optListe->setChecked(true);
    for (QRadioButton *b : {optListe, optOhneFranzösisch, optOhneDeutsch})
        kindLayout->addWidget(b);
    layout->addWidget(kind);
    cmdVorschau = controls::laidOutButton(this, "cmdVorschau", QStringLiteral("&Vorschau und Drucken…"));
    cmdPDF = controls::laidOutButton(this, "cmdPDF", QStringLiteral("Als &PDF speichern…"));
    cmdAbbrechen = controls::laidOutButton(this, "cmdAbbrechen", QStringLiteral("Abbrechen"));
    controls::addButtonRow(layout, {cmdVorschau, cmdPDF, cmdAbbrechen});
    setDefaultButton(cmdVorschau);
    resize(520, 220);
    onClick(cmdVorschau, [this] { preview(); });
    onClick(cmdPDF, [this] { choosePdf(); });
    onClick(cmdAbbrechen, [this] { Forms::unload(name()); });
}

void Listendruck::load()
{
    try {
        fillFileList(cboDateien, FileType::Vocabulary);
    } catch (const AppError &e) {
        tell(e);
    }
    // Both output buttons are disabled when there is no vocabulary list to print.
    cmdVorschau->setEnabled(cboDateien->count() > 0);
    cmdPDF->setEnabled(cboDateien->count() > 0);
}

Listendruck::Sheet Listendruck::sheet() const
{
    // The full list is the fallback when neither test sheet is selected.
    return optOhneFranzösisch->isChecked() ? Sheet::BlankFrench
           : optOhneDeutsch->isChecked()    ? Sheet::BlankGerman
                                            : Sheet::List;
}

void Listendruck::preview()
{
    // Without a printer the preview still shows the sheet; its print key then writes
    // a PDF file, as "Als PDF speichern…" does.
    const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
    QPrinter printer(QPrinter::HighResolution);
    // Without a default printer the preview prints to PDF, as its window title tells the user.
    if (installed.isNull())
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
        printer.setPrinterName(installed.printerName());
    printer.setDocName(chosenFile(cboDateien));
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(installed.isNull() ? QStringLiteral("Druckvorschau – kein Drucker: Drucken speichert eine PDF-Datei")
                                             : QStringLiteral("Druckvorschau"));
    // paint runs each time the preview redraws, for example after a page setup change, and reads
    // the list anew each time.
    connectGuarded(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { paint(p); });
    dialog.exec();
}

void Listendruck::choosePdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Als PDF speichern"),
                                                      chosenFile(cboDateien) + QStringLiteral(".pdf"),
                                                      QStringLiteral("PDF-Dateien (*.pdf)"));
    if (!path.isEmpty())
        saveAsPdf(path);
}

bool Listendruck::saveAsPdf(const QString &path)
{
    // .pdf is appended only when the path has no ending; any other ending is kept as given.
    const QString target = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".pdf") : path;
    if (!printToPdf(target, chosenFile(cboDateien), [this](QPrinter *printer) { paint(printer); })) {
        // A false result from printToPdf means the file could not be written; no confirmation is
        // shown then.
        tell(QStringLiteral("„%1“ kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(target)));
        return false;
    }
    messageBox(QStringLiteral("Die Liste wurde als „%1“ gespeichert.").arg(QDir::toNativeSeparators(target)), MsgButtons::Ok,
               MsgIcon::Information, QStringLiteral("Als PDF speichern"));
    return true;
}

void Listendruck::paint(QPrinter *printer)
{
    const QString file = chosenFile(cboDateien);
    // The rows come from the database on each paint, as the export would write them; columns
    // beyond the first two are not printed.
    const QVector<QStringList> rows = exportRows(FileType::Vocabulary, file);
    const Sheet kind = sheet();

    QPainter p(printer);
    // Painting starts at the printable area's corner, so area is that rectangle moved to 0,0.
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRect area(0, 0, page.width(), page.height());
    QFont titleFont(QStringLiteral("Liberation Sans"), 16, QFont::Bold);
    QFont bodyFont(QStringLiteral("Liberation Sans"), 11);
    QFont smallFont(QStringLiteral("Liberation Sans"), 9);
    p.setFont(bodyFont);
    // A row is 1.5 times the body font's height, the title band twice the title font's height, and
    // the footer twice the small font's height.
    const int line = p.fontMetrics().height() * 3 / 2;
    p.setFont(titleFont);
    const int titleHeight = p.fontMetrics().height() * 2;
    p.setFont(smallFont);
    const int footer = p.fontMetrics().height() * 2;
    // Rows per page: what is left after the title, heading and footer, divided by the row height,
    // and at least 1. For example, (6000 − 200 − 150 − 100) / 150 = 37.
    const int perPage = std::max(1, (area.height() - titleHeight - line - footer) / line);
    // Rounded up and at least 1, so an empty list still prints one page with its headings; 77 rows
    // at 37 per page give 3 pages.
    const int pages = std::max(1, int((rows.size() + perPage - 1) / perPage));
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    // Two equal columns, each text cell inset by 20 pixels on both sides.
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
        // The date shares the title's band, aligned to the right.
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
                // A blank cell gets a writing line a fifth of a row above its bottom instead of
                // the word.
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
        // The column divider runs from below the title band down to the last row drawn on this
        // page.
        p.drawLine(half, titleHeight, half, y);
        p.setFont(smallFont);
        // Each page's footer shows its own number and the total.
        p.drawText(QRect(0, area.height() - footer, area.width(), footer), Qt::AlignCenter,
                   QStringLiteral("Seite %1 von %2").arg(pageNo + 1).arg(pages));
    }
}
