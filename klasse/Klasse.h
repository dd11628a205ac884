#pragma once
#include "platform/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Klasse": the class folder's address and the user name on the school's server,
// the password (kept in the keyring when the pupil asks), the sync by hand, and
// for the teacher the hand-out and the class view.
class Klasse : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Klasse";
    Klasse();

    // Checks the entries and starts the sync; false (after saying why) when it cannot.
    bool synchronizeNow();

    QLineEdit *txtAdresse, *txtBenutzer, *txtPasswort;
    QCheckBox *chkPasswortMerken;
    QLabel *lblStand;
    QPushButton *cmdAbgleichen, *cmdAusteilen, *cmdKlassenstand, *cmdSchließen;

    // What the windows of the teacher need: the account typed here and its password,
    // after checking both (and asking about a plain address); nothing after telling why.
    struct Chosen {
        QString address, user, password;
    };
    std::optional<Chosen> chosenAccount();

protected:
    void load() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showState(const QString &text);
    void setBusy(bool busy);
};
