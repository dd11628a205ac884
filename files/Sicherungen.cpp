/*
 * Lists the database's backup copies and the files in the chosen copy, and restores one file at a
 * time. Control runs from load through fillCopies, which makes the first copy current; the list's
 * current-item signal then calls copyChosen, which fills the file list and selects its first
 * entry, and fileChosen enables the name box and the restore button only for a file that is
 * present. Each copy item keeps its path and each file item its stored name as item data, and
 * restoreChosen reads both back. Hints and errors share one label through showHint, which puts
 * this run's backup problem first.
 */
#include "files/Sicherungen.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "store/backups.h"
#include "store/database.h"
#include "store/statements.h"
#include "views/controls.h"
#include "services/wording.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data roles, read from column 0: the copy's path on lstKopien items and the file's stored
// name, not its shown name, on lstDateien items.
constexpr int PathRole = Qt::UserRole;
constexpr int NameRole = Qt::UserRole + 1;

// Builds the flat, single-selection list that both lists use; columns size to their content and
// the last one takes the remaining width.
QTreeWidget *list(QWidget *parent, const char *name, const QString &spoken, const QStringList &headers)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromUtf8(name));
    tree->setAccessibleName(spoken);
    tree->setHeaderLabels(headers);
    tree->setRootIsDecorated(false);
    tree->setAllColumnsShowFocus(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(true);
    return tree;
}
} // namespace

Sicherungen::Sicherungen() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Sicherungen"));
    setFrame({Border::Sizable, true, false, false, true});
    auto *layout = new QVBoxLayout(this);

    auto *copiesLabel = new QLabel(QStringLiteral("Sicherungs&kopien:"), this);
    lstKopien = list(this, "lstKopien", QStringLiteral("Sicherungskopien"),
                     {QStringLiteral("Datum"), QStringLiteral("Uhrzeit"), QStringLiteral("Grund"),
                      QStringLiteral("Zustand")});
    copiesLabel->setBuddy(lstKopien);
    layout->addWidget(copiesLabel);
    // Stretch factors 3 and 2 give the copies list three parts of the spare height against two for
    // the files list.
    layout->addWidget(lstKopien, 3);

    auto *filesLabel = new QLabel(QStringLiteral("&Dateien in dieser Kopie:"), this);
    lstDateien = list(this, "lstDateien", QStringLiteral("Dateien in dieser Kopie"),
                      {QStringLiteral("Datei"), QStringLiteral("Art"), QStringLiteral("Einträge")});
    filesLabel->setBuddy(lstDateien);
    layout->addWidget(filesLabel);
    layout->addWidget(lstDateien, 2);

    lblHinweis = new QLabel(this);
    lblHinweis->setObjectName(QStringLiteral("lblHinweis"));
    lblHinweis->setWordWrap(true);
    layout->addWidget(lblHinweis);

    auto *form = new QFormLayout;
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setAccessibleName(QStringLiteral("Wiederherstellen unter dem Namen"));
    txtName->setMaxLength(64);
    auto *nameLabel = new QLabel(QStringLiteral("Wiederherstellen unter dem &Namen:"), this);
    nameLabel->setBuddy(txtName);
    form->addRow(nameLabel, txtName);
    layout->addLayout(form);

    cmdWiederherstellen = controls::laidOutButton(this, "cmdWiederherstellen", QStringLiteral("&Wiederherstellen"));
    cmdSchließen = controls::laidOutButton(this, "cmdSchließen", QStringLiteral("Schließen"));
    controls::addButtonRow(layout, {cmdWiederherstellen, cmdSchließen});
    setDefaultButton(cmdWiederherstellen);
    resize(560, 460);

    connect(lstKopien, &QTreeWidget::currentItemChanged, this, [this] { copyChosen(); });
    connect(lstDateien, &QTreeWidget::currentItemChanged, this, [this] { fileChosen(); });
    onClick(cmdWiederherstellen, [this] { restoreChosen(); });
    onClick(cmdSchließen, [this] { Forms::unload(name()); });
}

void Sicherungen::keyPressEvent(QKeyEvent *event)
{
    // Escape closes, as "Schließen" does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdSchließen->click();
        return;
    }
    Form::keyPressEvent(event);
}

void Sicherungen::load() { fillCopies(); }

void Sicherungen::showHint(const QString &text)
{
    // A copy that could not be made in this run is said here too, above all else.
    QStringList parts;
    // A non-empty problem of this run comes before the given text, the two separated by a blank
    // line.
    const QString problem = backupProblemOfThisRun();
    if (!problem.isEmpty())
        parts.append(problem);
    if (!text.isEmpty())
        parts.append(text);
    lblHinweis->setText(parts.join(QStringLiteral("\n\n")));
}

void Sicherungen::fillCopies()
{
    lstKopien->clear();
    QVector<BackupCopy> copies;
    try {
        // When listing fails, the copies list stays empty, the error is shown, and copyChosen
        // empties the file list and disables restoring.
        copies = listBackups();
    } catch (const AppError &e) {
        showHint(e.description());
        copyChosen();
        return;
    }
    for (const BackupCopy &copy : std::as_const(copies)) {
        // German dates whatever the system's language: the window is German throughout.
        auto *item = new QTreeWidgetItem(lstKopien, {copy.made.date().toString(QStringLiteral("dd.MM.yyyy")),
                                                     copy.made.time().toString(QStringLiteral("HH:mm:ss")),
                                                     reasonText(copy), copyStateText(checkCopy(copy.path))});
        // The path is what copyChosen and restoreChosen pass to the store to open this copy.
        item->setData(0, PathRole, copy.path);
    }
    // With no copies no item becomes current, so copyChosen is called directly to empty the file
    // list and disable the name box and button.
    if (copies.isEmpty()) {
        showHint(QStringLiteral("Es gibt noch keine Sicherungskopie. Sprachwabe legt jeden Tag beim ersten "
                                "Start eine an, und vor jedem Löschen und jedem Import."));
        copyChosen();
    } else {
        // Making the first copy current emits currentItemChanged, which runs copyChosen for it.
        lstKopien->setCurrentItem(lstKopien->topLevelItem(0));
    }
}

void Sicherungen::copyChosen()
{
    lstDateien->clear();
    QTreeWidgetItem *copy = lstKopien->currentItem();
    if (copy) {
        try {
            // A file whose count of words is negative is shown as "fehlt" and disabled, so
            // fileChosen and restoreChosen treat it as not chosen.
            for (const BackupFile &file : filesInBackup(copy->data(0, PathRole).toString())) {
                auto *item = new QTreeWidgetItem(
                    lstDateien, {shownName(file.name),
                                 file.type == FileType::Vocabulary ? QStringLiteral("Vokabeln") : QStringLiteral("Konjugation"),
                                 file.words < 0 ? QStringLiteral("fehlt") : rowsText(file.type, file.words)});
                item->setData(0, NameRole, file.name);
                item->setDisabled(file.words < 0);
            }
            // After a successful listing the hint keeps only this run's backup problem, if there
            // is one.
            showHint(QString());
        } catch (const AppError &e) {
            showHint(e.description());
        }
    }
    // Making the first file current runs fileChosen through the signal; the direct call below also
    // covers an empty list or a failed read, where it clears and disables the name box and button.
    if (lstDateien->topLevelItemCount() > 0)
        lstDateien->setCurrentItem(lstDateien->topLevelItem(0));
    fileChosen();
}

void Sicherungen::fileChosen()
{
    QTreeWidgetItem *file = lstDateien->currentItem();
    // A disabled item is a missing file, so it counts as no choice.
    const bool chosen = file && !file->isDisabled();
    txtName->setText(chosen ? file->data(0, NameRole).toString() : QString());
    txtName->setEnabled(chosen);
    cmdWiederherstellen->setEnabled(chosen);
}

bool Sicherungen::restoreChosen()
{
    QTreeWidgetItem *copy = lstKopien->currentItem();
    QTreeWidgetItem *file = lstDateien->currentItem();
    if (!copy || !file || file->isDisabled())
        return false;
    const QString name = file->data(0, NameRole).toString();
    const QString wanted = txtName->text().trimmed();
    // A blank box restores under the file's own name: "  " gives "Verben" for a file "Verben",
    // while " Verben2 " gives "Verben2".
    const QString target = wanted.isEmpty() ? name : wanted;
    RestoredFile restored;
    try {
        // The new name goes to the store only when it differs from the stored one; otherwise an
        // empty string is passed.
        restored = restoreFile(copy->data(0, PathRole).toString(), name, target == name ? QString() : target);
    } catch (const AppError &e) {
        QString text = e.description();
        // For an existing target the message adds a request for another name, and focus returns to
        // the name box with its text selected for typing over.
        if (e.code() == DatabaseCode::FileExists)
            text += QStringLiteral(" Sie wird nicht überschrieben. Bitte gib einen anderen Namen ein, unter dem die "
                                   "Datei wiederhergestellt werden soll.");
        tell(text);
        txtName->setFocus();
        txtName->selectAll();
        return false;
    }
    // The restored counts follow the shown form of the name the file now has.
    tell(QStringLiteral("Die Datei „%1“ ist wiederhergestellt: %2.").arg(shownName(target), restoredCounts(restored)),
         MsgIcon::Information);
    return true;
}
