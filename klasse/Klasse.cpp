/*
 * Lets the pupil enter the class folder's address, user name and password, and starts the sync or
 * the teacher's windows from them. Each of the first three buttons goes through chosenAccount
 * first. chosenAccount checks the entries, may ask about a plain http address, saves address and
 * user, and finds a password in the field, the session or the keyring. synchronizeNow hands the
 * checked account to classsession and disables those buttons until its callback writes the outcome
 * into lblStand. load refills address and user from the saved account.
 */
#include "klasse/Klasse.h"
#include "klasse/KlasseAusteilen.h"
#include "klasse/KlassenStand.h"
#include "klasse/classsession.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/valuelabel.h"
#include "services/classaccount.h"
#include "services/classfolder.h"
#include "views/controls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit *entry(QWidget *parent, const char *name, const QString &spoken)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(spoken);
    return box;
}
} // namespace

Klasse::Klasse() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Klasse"));
    setAccessibleName(QStringLiteral("Klasse"));
    setFrame({Border::FixedDialog, true, false, false, true});
    auto *layout = new QVBoxLayout(this);

    auto *intro = controls::laidOutLabel(
        this, "lblErklärung",
        QStringLiteral("Der Klassenordner liegt auf dem Server der Schule. Die Lehrerin oder der Lehrer teilt dort "
                       "Listen aus; deine Antworten zu diesen Listen gehen in deinen eigenen Ordner."),
        {.wordWrap = true});
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    txtAdresse = entry(this, "txtAdresse", QStringLiteral("Adresse des Klassenordners"));
    txtAdresse->setPlaceholderText(QStringLiteral("https://…"));
    txtBenutzer = entry(this, "txtBenutzer", QStringLiteral("Benutzername"));
    txtBenutzer->setMaxLength(64);
    txtPasswort = entry(this, "txtPasswort", QStringLiteral("Passwort"));
    txtPasswort->setEchoMode(QLineEdit::Password);
    auto caption = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(caption(QStringLiteral("&Adresse:"), txtAdresse), txtAdresse);
    form->addRow(caption(QStringLiteral("&Benutzername:"), txtBenutzer), txtBenutzer);
    form->addRow(caption(QStringLiteral("&Passwort:"), txtPasswort), txtPasswort);
    chkPasswortMerken = new QCheckBox(QStringLiteral("Passwort &merken"), this);
    chkPasswortMerken->setObjectName(QStringLiteral("chkPasswortMerken"));
    chkPasswortMerken->setAccessibleName(QStringLiteral("Passwort merken"));
    form->addRow(QString(), chkPasswortMerken);
    layout->addLayout(form);

    lblStand = controls::laidOutLabel(this, "lblStand", QString(), {.wordWrap = true});
    lblStand->setMinimumHeight(48);
    exposeValue(lblStand, QStringLiteral("Stand"));
    layout->addWidget(lblStand);

    cmdAbgleichen = controls::laidOutButton(this, "cmdAbgleichen", QStringLiteral("&Abgleichen"));
    cmdAusteilen = controls::laidOutButton(this, "cmdAusteilen", QStringLiteral("Liste aus&teilen…"));
    cmdKlassenstand = controls::laidOutButton(this, "cmdKlassenstand", QStringLiteral("&Klassenstand…"));
    cmdSchließen = controls::laidOutButton(this, "cmdSchließen", QStringLiteral("Schließen"));
    controls::addButtonRow(layout, {cmdAbgleichen, cmdAusteilen, cmdKlassenstand, cmdSchließen});
    setDefaultButton(cmdAbgleichen);
    resize(560, 330);

    onClick(cmdAbgleichen, [this] { synchronizeNow(); });
    onClick(cmdAusteilen, [this] {
        // Only the check's success matters here; KlasseAusteilen is shown modally without the
        // returned values.
        if (chosenAccount())
            Forms::showModal<KlasseAusteilen>();
    });
    onClick(cmdKlassenstand, [this] {
        if (const auto chosen = chosenAccount())
            KlassenStand::open(chosen->address, chosen->user, chosen->password);
    });
    onClick(cmdSchließen, [this] { Forms::unload(name()); });
}

void Klasse::load()
{
    // Only address and user come back; the password field stays empty, and the password is looked
    // up in the session or keyring when it is needed.
    const klasse::Account saved = klasse::savedAccount();
    txtAdresse->setText(saved.address);
    txtBenutzer->setText(saved.user);
    showState(classsession::lastQuietOutcome());
}

// Escape without modifiers does what Schließen does; every other key goes on to Form.
void Klasse::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdSchließen->click();
        return;
    }
    Form::keyPressEvent(event);
}

void Klasse::showState(const QString &text)
{
    // Each text change is followed by refreshValueName for this label, the one exposed under
    // "Stand".
    lblStand->setText(text);
    refreshValueName(lblStand);
}

void Klasse::setBusy(bool busy)
{
    // Schließen is left out, so the window can still be closed while a sync runs.
    for (QPushButton *b : {cmdAbgleichen, cmdAusteilen, cmdKlassenstand})
        b->setEnabled(!busy);
}

std::optional<Klasse::Chosen> Klasse::chosenAccount()
{
    const QString address = txtAdresse->text().trimmed();
    const QString user = txtBenutzer->text().trimmed();
    // The user name is checked only when the address has no problem, so at most one problem is
    // told at a time.
    QString problem = klasse::addressProblem(address);
    if (problem.isEmpty())
        problem = klasse::userNameProblem(user);
    if (!problem.isEmpty()) {
        tell(problem);
        (klasse::addressProblem(address).isEmpty() ? txtBenutzer : txtAdresse)->setFocus();
        return std::nullopt;
    }
    if (klasse::needsPlainHttpConfirmation(address) && !klasse::plainHttpConfirmed(address)) {
        const int choice = choiceBox(
            QStringLiteral("Die Adresse „%1“ ist nicht verschlüsselt (http statt https): Passwort und Antworten gehen "
                           "lesbar durch das Netz. Nur verwenden, wenn die Schule es so eingerichtet hat.")
                .arg(address),
            {QStringLiteral("Abbrechen"), QStringLiteral("Trotzdem verwenden")}, MsgIcon::Exclamation,
            QStringLiteral("Sprachwabe"));
        // Only the second button, "Trotzdem verwenden", goes on; any other result returns nothing
        // and records no confirmation.
        if (choice != 1)
            return std::nullopt;
        klasse::confirmPlainHttp(address);
    }
    const klasse::Account account{address, user};
    // Address and user are saved before the password is looked for, so they are kept even when the
    // password then turns out to be missing.
    klasse::saveAccount(account);
    QString password = txtPasswort->text();
    // An empty field falls back first to this session's password, then to the keyring; a typed
    // password is used as it is.
    if (password.isEmpty()) {
        if (const auto known = classsession::sessionPassword(account)) {
            password = *known;
        } else {
            const klasse::KeyringAnswer answer = klasse::readKeyringPassword(account);
            // Without any password the pupil is told so, with the keyring's own problem put first
            // when there is one, and focus goes to the password field.
            if (!answer.password) {
                tell(answer.problem.isEmpty() ? QStringLiteral("Bitte gib dein Passwort ein.")
                                              : answer.problem + QStringLiteral(" Bitte gib dein Passwort ein."));
                txtPasswort->setFocus();
                return std::nullopt;
            }
            password = *answer.password;
        }
    }
    classsession::setSessionPassword(account, password);
    // Only a typed password is written to the keyring, never one taken from the session or
    // keyring; the box is unticked after each attempt, whether or not it worked.
    if (chkPasswortMerken->isChecked() && !txtPasswort->text().isEmpty()) {
        if (const QString problem = klasse::storeKeyringPassword(account, password); !problem.isEmpty())
            tell(problem, MsgIcon::Information);
        chkPasswortMerken->setChecked(false);
    }
    // The field is emptied on every success, so a later call with an empty field falls back to the
    // session password set above.
    txtPasswort->clear();
    return Chosen{address, user, password};
}

bool Klasse::synchronizeNow()
{
    const std::optional<Chosen> chosen = chosenAccount();
    if (!chosen)
        return false;
    // This check comes after chosenAccount, so even a refused start has already saved the account
    // and set the session password.
    if (classsession::running()) {
        showState(QStringLiteral("Ein Abgleich läuft gerade; bitte einen Moment warten."));
        return false;
    }
    setBusy(true);
    showState(QStringLiteral("Abgleich läuft …"));
    QPointer<Klasse> self(this);
    // The callback holds only a QPointer, so an outcome arriving after the window is gone is
    // dropped instead of touching its controls.
    classsession::synchronize({chosen->address, chosen->user}, chosen->password, [self](const classsession::Outcome &o) {
        if (!self)
            return;
        self->setBusy(false);
        self->showState(o.message);
    });
    return true;
}
