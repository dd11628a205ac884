/*
 * Builds a drop-down choice from one registry's files and the selection windows on top of it.
 * RegistryChoiceDialog keeps a hidden read-only RecordView on the registry table, attaches it to
 * the database at load and binds the combo box to its TabName field. chosenName then reads the
 * bound value or tells the pupil why there is none. SelectionDialog lays out the box, label and
 * Weiter button, and on click stores the choice before handing over to its target.
 */
#include "files/selectiondialog.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "store/database.h"
#include "store/sharedvariables.h"
#include "views/classlists.h"
#include "views/controls.h"
#include "views/recordview.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

RegistryChoiceDialog::RegistryChoiceDialog(const char *name, const FileKind &kind, const QString &caption,
                                           const Form::Frame &frame, QSize size)
    : FileDialog(name, kind, caption, frame, size)
{
    Data1 = new RecordView(this, QStringLiteral("Data1"));
    Data1->setVisible(false);
    Data1->cursor()->setReadOnly(true);
    Data1->cursor()->setRecordSource(registry());
}

void RegistryChoiceDialog::addChoiceBox(QWidget *parent, const QRect &place, const QString &initialText)
{
    DBCombo1 = new QComboBox(parent);
    DBCombo1->setObjectName(QStringLiteral("DBCombo1"));
    DBCombo1->setEditable(false);
    DBCombo1->setFont(sansFont(8.25));
    DBCombo1->setGeometry(twips::rect(place));
    DBCombo1->setPlaceholderText(initialText);
    DBCombo1->setAccessibleName(plural());
    DBCombo1->setMaxVisibleItems(16);
    Data1->bindCombo(DBCombo1, QStringLiteral("TabName"), QStringLiteral("TabName"));
    // A class's lists stand among the pupil's own, marked.
    Data1->setListTexts(markedFileNames);
}

// The constructor only names the record source; the database itself is attached here, when the
// window loads.
void RegistryChoiceDialog::load() { Data1->cursor()->setDatabaseName(databasePath()); }

std::optional<QString> RegistryChoiceDialog::chosenName() const
{
    // A non-negative index means an entry is chosen; with only the placeholder showing, the index
    // stays at -1.
    if (DBCombo1->currentIndex() >= 0)
        return DBCombo1->currentData().toString(); // the name itself, not as it is shown
    // A closed cursor is reported as a failed read; an open one with nothing chosen is reported as
    // no files existing yet.
    if (!Data1->cursor()->isOpen())
        tell(QStringLiteral("Die Liste der %1 konnte nicht gelesen werden.").arg(plural()));
    else
        tell(QStringLiteral("Es gibt noch keine %1. Bitte erstelle zuerst eine neue %1.").arg(noun()));
    return std::nullopt;
}

SelectionDialog::SelectionDialog(const char *name, const SelectionLayout &l)
    : RegistryChoiceDialog(name, l.kind, QString::fromUtf8(l.caption), l.frame, l.size), m_target(l.target)
{
    addChoiceBox(this, l.boxPlace, QString::fromUtf8(l.boxText));
    Label1 = controls::label(this, "Label1", QString::fromUtf8(l.label), l.labelPlace, comicFont(8.25));
    Command1 = controls::button(this, "Command1", QStringLiteral("Weiter"),
                         QRect(l.buttonPlace, QSize(1095, 435)), comicFont(9.75));
    setDefaultButton(Command1);
    onClick(Command1, [this] {
        const auto chosen = chosenName();
        if (!chosen)
            return;
        // CurrentTable is set before handOver, so it already holds the choice when the target
        // opens; passing true brings the target back to the front.
        CurrentTable = *chosen;
        handOver(m_target, true);
    });
}
