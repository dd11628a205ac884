#include "files/creationdialogs.h"
#include "platform/fittinglabel.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "store/database.h"
#include "store/fileoperations.h"
#include "store/sharedvariables.h"
#include "views/controls.h"
#include "views/recordview.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CreationDialog::CreationDialog(const char *name, const CreationLayout &l)
    : FileDialog(name, l.kind, QString::fromUtf8(l.caption), l.frame, l.size), m_success(l.success)
{
    Image1 = new Picture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/create.svg"), true, true);
    Image1->setGeometry(twips::rect(l.imagePlace));

    Frame1 = new QGroupBox(QStringLiteral("Name für Datei"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(comicFont(9.75));
    Frame1->setGeometry(twips::rect(l.framePlace));

    // The name box lies over the frame, not in it.
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(twips::rect(l.namePlace));
    txtName->setAccessibleName(QStringLiteral("Name für Datei"));

    Command1 = controls::button(this, "Command1", QStringLiteral("Erstellen"), l.buttonPlace, comicFont(9.75));
    setDefaultButton(Command1);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips::rect(l.textPlace));
    Text1->setVisible(false);

    // The hidden view lists the registry for reading only: the registry row is
    // written by the creation itself, together with the file's table, and never
    // by a view behind the pupil's back.
    Data1 = new RecordView(this, QStringLiteral("Data1"));
    Data1->setGeometry(twips::rect(l.viewPlace));
    Data1->setVisible(false);
    Data1->cursor()->setReadOnly(true);
    Data1->cursor()->setRecordSource(registry());

    onClick(Command1, [this] { create(); });
}

void CreationDialog::load() { Data1->cursor()->setDatabaseName(databasePath()); }

void CreationDialog::create()
{
    const QString name = txtName->text();
    try {
        createFile(m_kind.type, name);
    } catch (...) {
        // Nothing of the file was written; the pupil may try another name or close.
        refuse(currentErrorAsAppError().description());
        return;
    }
    LastFileName = name;
    Text1->setText(name);
    handOver(m_success);
}

void CreationDialog::refuse(const QString &reason)
{
    tell(reason);
    txtName->setFocus();
    txtName->selectAll();
}

CreatedDialog::CreatedDialog(const char *name, const FileKind &kind, const CreatedLayout &l)
    : FileDialog(name, kind, QString::fromUtf8(l.caption), l.frame, l.size), m_entry(l.entry),
      m_message(QString::fromUtf8(l.message))
{
    // A long name may take the room down to the hint.
    Label1 = addFittingLabel(this, "Label1", QString(), l.messagePlace,
                             l.messagePlace.adjusted(0, 0, 0, l.hintPlace.top() - 30 - l.messagePlace.bottom()),
                             comicFont(9.75));
    Label1->setWordWrap(true);
    Image1 = controls::picture(this, "Image1", QStringLiteral(":/pictures/created.svg"), l.imagePlace);
    Image2 = new Picture(this, QStringLiteral("Image2"), QStringLiteral(":/pictures/badge_ok.svg"), false);
    Image2->setGeometry(twips::rect(l.badgePlace));
    // The hint's box reaches under the badge; it stays readable in front of it.
    Label2 = controls::label(this, "Label2", QString::fromUtf8(l.hint), l.hintPlace, sansFont(8.25, true),
                             {.wordWrap = true});
    controls::setBorder(Label2);
    controls::setTextColor(Label2, Qt::black);
    Label2->setAutoFillBackground(true);
    Command1 = controls::button(this, "Command1", QString::fromUtf8(l.button), l.buttonPlace, comicFont(9.75));
    setDefaultButton(Command1);

    onClick(Command1, [this] {
        CurrentTable = LastFileName;
        handOver(m_entry);
    });
}

void CreatedDialog::load() { Label1->setText(m_message + LastFileName + QStringLiteral(" wurde erfolgreich erstellt.")); }
