#include "files/deletiondialogs.h"
#include "platform/fittinglabel.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "store/database.h"
#include "platform/messagebox.h"
#include "store/fileoperations.h"
#include "views/recordview.h"
#include "store/sharedvariables.h"
#include "store/statements.h"
#include "views/controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
const QString NameColumn = QStringLiteral("TabName");
} // namespace

// ---- 1: choose the file and drop its table -----------------------------------

FileDropDialog::FileDropDialog(const char *name, const DropLayout &l)
    : RegistryChoiceDialog(name, l.kind, QString::fromUtf8(l.caption), l.frame, l.size), m_next(l.next)
{
    Frame1 = new QGroupBox(QString::fromUtf8(l.frameText), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(comicFont(8.25));
    Frame1->setGeometry(twips::rect(l.framePlace));
    addChoiceBox(Frame1, l.boxPlace, QStringLiteral("DBCombo1"));
    Command1 = controls::button(this, "Command1", QStringLiteral("Weiter"), l.buttonPlace, comicFont(9.75));
    setDefaultButton(Command1);
    Image1 = new Picture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/delete.svg"), true);
    Image1->setGeometry(twips::rect(l.imagePlace));
    onClick(Command1, [this] { drop(); });
}

void FileDropDialog::drop()
{
    const auto chosen = chosenName();
    if (!chosen)
        return;
    // The list was read when the window opened; only a name that the registry of
    // this kind still lists loses its table. A listed name whose table is gone
    // already goes on to the second window all the same, so that it can be taken
    // out of the list.
    try {
        dropFile(m_kind.type, *chosen);
    } catch (...) {
        tell(currentErrorAsAppError().description());
        return;
    }
    LastFileName = *chosen;
    handOver(m_next);
}

// ---- 2: take the name out of the registry ------------------------------------

PendingNameRemoval::PendingNameRemoval(QObject *parent, FileType type) : QObject(parent), m_type(type)
{
    setObjectName(QStringLiteral("PendingNameRemoval"));
}

void PendingNameRemoval::start(const QString &name)
{
    m_name = name;
    m_pending = true;
}

void PendingNameRemoval::complete()
{
    if (!m_pending)
        return;
    removeFileName(m_type, m_name);
    m_pending = false;
}

bool PendingNameRemoval::savePending()
{
    try {
        complete();
    } catch (...) {
        // The name stays listed without its file; the deletion windows can take it
        // out later. Ending must not be kept from the pupil for it.
        m_pending = false;
        messageBox(QStringLiteral("Der Name „%1“ konnte nicht aus der Liste genommen werden: %2 Du kannst ihn später "
                                  "noch einmal löschen.")
                       .arg(shownName(m_name), currentErrorAsAppError().description()),
                   MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Sprachwabe"));
    }
    return true;
}

NameDeletionDialog::NameDeletionDialog(const char *name, const NameDeletionLayout &l)
    : FileDialog(name, l.kind, QString::fromUtf8(l.caption), l.frame, l.size), m_next(l.next)
{
    // The view only shows the registry; the name goes out through the store, which
    // checks that its file is gone.
    Data1 = new RecordView(this, QStringLiteral("Data1"));
    Data1->setVisible(false);
    Data1->cursor()->setReadOnly(true);
    Data1->cursor()->setRecordSource(registry());
    Data1->gridModel(); // read the whole registry when the view opens
    m_removal = new PendingNameRemoval(this, l.kind.type);

    Label2 = controls::label(this, "Label2", QString::fromUtf8(l.request), {240, 120, 2895, 495}, sansFont(8.25, true),
                             {.wordWrap = true});
    Image1 = new PictureButton(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/arrow_left.svg"),
                               QStringLiteral("Vorheriger Name"));
    Image1->setGeometry(twips::rect({120, 720, 750, 750}));
    Image2 = new PictureButton(this, QStringLiteral("Image2"), QStringLiteral(":/pictures/arrow_right.svg"),
                               QStringLiteral("Nächster Name"));
    Image2->setGeometry(twips::rect({2520, 720, 750, 750}));
    // The name grows with its text between the arrows, never over them: a long name
    // breaks into lines between the request above and the button below.
    Label1 = addFittingLabel(this, "Label1", QStringLiteral("Vok"), {1560, 960, 375, 300}, {900, 660, 1590, 870},
                             comicFont(10.5));
    Label1->setAlignment(Qt::AlignCenter);
    // The window has no default button (Enter must not delete a name the pupil did not
    // pick), but a focused "Löschen" takes Enter as the arrows do.
    Command1 = controls::button(this, "Command1", QStringLiteral("Löschen"), {1080, 1560, 1212, 372}, comicFont(10.5),
                                controls::pressedOnEnter());
    // A name written by another program may hold invisible or mirroring characters.
    Data1->bindLabel(Label1, NameColumn, shownName);
    centreLabel();

    connectGuarded(Data1, &RecordView::moved, this, [this] { centreLabel(); });
    // The view opens on the registry's first row; the pupil starts on the name of the
    // file that has just been dropped.
    connectGuarded(Data1, &RecordView::moved, this, [this] { standOnDroppedFile(); }, Qt::SingleShotConnection);

    onPictureClick(Image1, [this] {
        if (Data1->cursor()->absolutePosition() > 0)
            Data1->movePrevious();
    });
    onPictureClick(Image2, [this] {
        const int here = Data1->cursor()->absolutePosition();
        if (here >= 0 && here + 1 < Data1->cursor()->recordCount())
            Data1->moveNext();
    });
    onClick(Command1, [this] { deleteName(); });
}

void NameDeletionDialog::load()
{
    // From here on the dropped file's name leaves the registry however the window
    // ends: "Löschen", closing it, ending the program.
    m_dropped = LastFileName;
    m_removal->start(m_dropped);
    Data1->cursor()->setDatabaseName(databasePath());
}

int NameDeletionDialog::rowOfDroppedFile() const
{
    // The view's table model holds the registry as the view read it, row for row;
    // finding the name there spares a read per row on the way to it.
    const RecordGridModel *names = Data1->gridModel();
    for (int row = 0; row < names->rowCount(); ++row)
        if (names->index(row, 0).data().toString() == m_dropped)
            return row;
    return -1;
}

void NameDeletionDialog::standOnDroppedFile()
{
    const int row = rowOfDroppedFile();
    if (row < 0)
        return;
    Data1->moveFirst();
    Data1->moveBy(row);
}

void NameDeletionDialog::deleteName()
{
    // The pupil picks the name once more; while the list shows the dropped file's
    // name, only that name can go.
    const bool onDropped = Data1->cursor()->hasCurrentRow() && Data1->cursor()->value(NameColumn).toString() == m_dropped;
    if (!onDropped && rowOfDroppedFile() >= 0) {
        tell(QStringLiteral("Gelöscht wurde die %1 „%2“. Bitte wähle mit den Pfeilen den Namen „%2“ aus und "
                            "drücke dann noch einmal „Löschen“.")
                 .arg(noun(), shownName(m_dropped)));
        return;
    }
    try {
        m_removal->complete();
    } catch (...) {
        tell(QStringLiteral("Der Name „%1“ konnte nicht aus der Liste genommen werden: %2")
                 .arg(shownName(m_dropped), currentErrorAsAppError().description()));
        return;
    }
    LastFileName = m_dropped;
    handOver(m_next);
}

void NameDeletionDialog::centreLabel()
{
    // The label fits its text and stays centred between the arrows.
    Label1->refit();
}

// ---- 3: confirm ----------------------------------------------------------------

DeletedDialog::DeletedDialog(const char *name, const FileKind &kind, const DeletedLayout &l)
    : FileDialog(name, kind, QString::fromUtf8(l.caption), l.frame, l.size), m_message(QString::fromUtf8(l.message))
{
    // A long name may take the room down to the button.
    Label1 = addFittingLabel(this, "Label1", QString(), {2280, 240, 3255, 615}, {2280, 240, 3255, 1290}, comicFont(9.75));
    Label1->setWordWrap(true);
    Command1 = controls::button(this, "Command1", QStringLiteral("Zurück"), {4200, 1560, 1335, 615}, comicFont(9.75));
    setDefaultButton(Command1);
    Image1 = new Picture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/deleted.svg"), true);
    Image1->setGeometry(twips::rect(l.imagePlace));
    onClick(Command1, [this] { Forms::unload(this->name()); });
}

void DeletedDialog::load() { Label1->setText(m_message + LastFileName + QStringLiteral(" wurde erfolgreich gelöscht.")); }
