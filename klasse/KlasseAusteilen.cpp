/*
 * Builds the dialog that hands out one of the registered files: a combo box of vocabulary and
 * conjugation files, an optional class-test date, and buttons to hand out or cancel. load()
 * refills the combo box each time the form loads, keeping each file as item data behind its shown
 * name. Austeilen runs handOutChosen(), which needs a saved account address and a password kept
 * for this session, opens a transport and calls klasse::handOut. The form unloads only when that
 * call returns true.
 */
#include "klasse/KlasseAusteilen.h"
#include "klasse/classsession.h"
#include "drill/lernkarteisettings.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "services/classaccount.h"
#include "services/classsync.h"
#include "store/exchange.h"
#include "store/statements.h"
#include "views/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KlasseAusteilen::KlasseAusteilen() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Liste austeilen"));
    setAccessibleName(QStringLiteral("Liste austeilen"));
    setFrame({Border::FixedDialog, true, false, false, false});
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cboDatei = new QComboBox(this);
    cboDatei->setObjectName(QStringLiteral("cboDatei"));
    cboDatei->setAccessibleName(QStringLiteral("Datei"));
    auto *fileLabel = new QLabel(QStringLiteral("&Datei:"), this);
    fileLabel->setBuddy(cboDatei);
    form->addRow(fileLabel, cboDatei);

    chkKlassenarbeit = new QCheckBox(QStringLiteral("&Klassenarbeit am:"), this);
    chkKlassenarbeit->setObjectName(QStringLiteral("chkKlassenarbeit"));
    chkKlassenarbeit->setAccessibleName(QStringLiteral("Klassenarbeit"));
    // The date defaults to two weeks ahead and starts disabled; the toggled connection below
    // enables it only while the checkbox is ticked.
    datKlassenarbeit = new QDateEdit(QDate::currentDate().addDays(14), this);
    datKlassenarbeit->setObjectName(QStringLiteral("datKlassenarbeit"));
    datKlassenarbeit->setAccessibleName(QStringLiteral("Datum der Klassenarbeit"));
    datKlassenarbeit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    datKlassenarbeit->setCalendarPopup(true);
    datKlassenarbeit->setEnabled(false);
    form->addRow(chkKlassenarbeit, datKlassenarbeit);
    layout->addLayout(form);
    layout->addWidget(controls::laidOutLabel(
        this, "lblErklärung",
        QStringLiteral("Jedes Austeilen gibt der Liste eine neue Version. Was die Schüler mit unveränderten Paaren "
                       "gelernt haben, bleibt ihnen; geänderte Paare beginnen von vorn."),
        {.wordWrap = true}));

    cmdAusteilen = controls::laidOutButton(this, "cmdAusteilen", QStringLiteral("&Austeilen"));
    cmdAbbrechen = controls::laidOutButton(this, "cmdAbbrechen", QStringLiteral("Abbrechen"));
    controls::addButtonRow(layout, {cmdAusteilen, cmdAbbrechen});
    setDefaultButton(cmdAusteilen);
    resize(460, 200);

    connect(chkKlassenarbeit, &QCheckBox::toggled, datKlassenarbeit, &QDateEdit::setEnabled);
    // Only a successful hand-out closes the dialog, so after an error message the teacher can
    // change the choice and try again.
    onClick(cmdAusteilen, [this] {
        if (handOutChosen())
            Forms::unload(name());
    });
    onClick(cmdAbbrechen, [this] { Forms::unload(name()); });
}

void KlasseAusteilen::load()
{
    // Clearing first keeps repeated loads from duplicating entries; vocabulary files come before
    // conjugation files, each group in registeredFiles' order.
    cboDatei->clear();
    for (FileType type : {FileType::Vocabulary, FileType::Conjugation})
        for (const QString &file : registeredFiles(type))
            cboDatei->addItem(QStringLiteral("%1 (%2)").arg(shownName(file), type == FileType::Vocabulary
                                                                                 ? QStringLiteral("Vokabeln")
                                                                                 : QStringLiteral("Konjugation")),
                              file);
}

bool KlasseAusteilen::handOutChosen()
{
    // An index of -1 means the combo box is empty, because no file of either kind is registered.
    if (cboDatei->currentIndex() < 0) {
        tell(QStringLiteral("Es gibt noch keine Datei, die ausgeteilt werden kann."));
        return false;
    }
    const klasse::Account account = klasse::savedAccount();
    // Only a password stored with setSessionPassword for this account's key counts here; the
    // keyring is not consulted.
    const std::optional<QString> password = classsession::sessionPassword(account);
    if (account.address.isEmpty() || !password) {
        tell(QStringLiteral("Bitte gib im Fenster „Klasse“ zuerst Adresse, Benutzernamen und Passwort ein."));
        return false;
    }
    const QString file = cboDatei->currentData().toString();
    // The cursor is restored on both the success and the AppError path before the message box
    // appears, so the box never shows a busy cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const std::unique_ptr<klasse::Transport> transport = klasse::openTransport(account.address, account.user, *password);
        const klasse::HandOut done =
            klasse::handOut(*transport, file, chkKlassenarbeit->isChecked() ? datKlassenarbeit->date() : QDate(),
                            drill::loadSettings().tolerances);
        QApplication::restoreOverrideCursor();
        tell(QStringLiteral("„%1“ ist als Version %2 ausgeteilt (%3 Einträge).")
                 .arg(shownName(done.list))
                 .arg(done.version)
                 .arg(done.rows),
             MsgIcon::Information);
        return true;
    } catch (const AppError &e) {
        QApplication::restoreOverrideCursor();
        // Returning false keeps the dialog open with the same choice.
        tell(e.description() + QStringLiteral(" Die Liste wurde nicht ausgeteilt."));
        return false;
    }
}
