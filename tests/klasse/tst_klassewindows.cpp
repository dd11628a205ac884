// The class's windows against the real WebDAV server: the pupil's Datei → Klasse…
// with its sync, the handed-out list marked in the chooser and read-only in the
// entry window, the teacher's hand-out and class view with its PDF.
#include "support/classanswers.h"
#include "support/davserver.h"
#include "support/fixture.h"

#include "vocabulary/frmNamenEin.h"
#include "klasse/Klasse.h"
#include "klasse/KlasseAusteilen.h"
#include "klasse/KlassenStand.h"
#include "klasse/classsession.h"
#include "lernkartei/lernkarteiwindows.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "services/classaccount.h"
#include "store/exchange.h"
#include "store/sharedvariables.h"
#include "vocabulary/frmVokEin.h"

#include <QAccessible>
#include <QCheckBox>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Class number used for every server call here: reset, the http address and the data folder; the
// class view's title shows it as "klasse3".
constexpr int Class = 3;

// Types the account into the window as the pupil does.
void typeAccount(Klasse *w, const QString &address, const QString &user, const QString &password)
{
    // Address and user are cleared because the window may show saved values; the password field is
    // not cleared, so keyClicks adds to whatever it holds.
    w->txtAdresse->clear();
    QTest::keyClicks(w->txtAdresse, address);
    w->txtBenutzer->clear();
    QTest::keyClicks(w->txtBenutzer, user);
    QTest::keyClicks(w->txtPasswort, password);
}

// Polls until no class session is running, for at most 30 seconds; false means the sync was still
// going.
bool waitForSync() { return QTest::qWaitFor([] { return !classsession::running(); }, 30000); }
} // namespace

class tst_KlasseWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void window();
    void pupilSynchronizesAndSeesTheListMarked();
    void refusalShownAndNothingLost();
    void plainAddressElsewhereIsAskedFirst();
    void teacherHandsOutAndPrintsTheClass();
    void classListIsJudgedWithTheTeachersTolerances();

private:
    // Temporary folder used as XDG_CONFIG_HOME, alive as long as the test object, so saved
    // accounts and settings from one slot stay visible to the next.
    QTemporaryDir m_config;
};

void tst_KlasseWindows::initTestCase()
{
    // Settings of the test's own, and no keyring to find.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // Both variables are set before prepareTestApplication, so the application already sees them
    // when it starts.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    prepareTestApplication();
}

void tst_KlasseWindows::window()
{
    Fixture fx;
    auto *w = Forms::show<Klasse>();
    QCOMPARE(w->windowTitle(), QStringLiteral("Klasse"));
    QCOMPARE(w->txtPasswort->echoMode(), QLineEdit::Password);
    QCOMPARE(w->chkPasswortMerken->text(), QStringLiteral("Passwort &merken"));
    for (QWidget *c : std::initializer_list<QWidget *>{w->txtAdresse, w->txtBenutzer, w->txtPasswort, w->chkPasswortMerken,
                                                       w->cmdAbgleichen, w->cmdAusteilen, w->cmdKlassenstand}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(c->objectName()));
        QVERIFY(!a->text(QAccessible::Name).contains(QLatin1Char('&')));
    }
    // An address that is none is told before anything is sent.
    MessageBoxTesting::takeShown();
    // An address with no scheme is refused by synchronizeNow with a single message, and no session
    // starts.
    typeAccount(w, QStringLiteral("schule.example/klasse"), QStringLiteral("anna"), QStringLiteral("x"));
    QVERIFY(!w->synchronizeNow());
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(QStringLiteral("keine Adresse eines Klassenordners")));
}

void tst_KlasseWindows::pupilSynchronizesAndSeesTheListMarked()
{
    REQUIRE_DAV_SERVER(server);
    // The class folder on the server is reset, so lists and answers from earlier slots are gone.
    server.reset(Class);
    PersonDatabase teacher;
    importRows(FileType::Vocabulary, QStringLiteral("Lektion_7"), true, {{"la maison", "das Haus"}}, {}, teacher.path());
    const auto t = klasse::openTransport(server.http(Class), QStringLiteral("lehrer"), DavServer::password("lehrer"));
    // The teacher's side is driven directly through the transport, with no class-test date and
    // default tolerances.
    klasse::handOut(*t, QStringLiteral("Lektion_7"), {}, {}, teacher.path());

    Fixture fx;
    auto *w = Forms::show<Klasse>();
    typeAccount(w, server.http(Class), QStringLiteral("anna"), DavServer::password(QStringLiteral("anna")));
    // synchronizeNow only starts the sync; the result appears in lblStand once waitForSync sees
    // the session end.
    QVERIFY(w->synchronizeNow());
    QVERIFY(waitForSync());
    QVERIFY2(w->lblStand->text().contains(QStringLiteral("Neue Listen: Lektion_7")), qPrintable(w->lblStand->text()));
    // Heard as what it is.
    QVERIFY(QAccessible::queryAccessibleInterface(w->lblStand)->text(QAccessible::Name).startsWith(QStringLiteral("Stand: ")));
    // The password field is empty again; the address stays chosen for next time.
    QVERIFY(w->txtPasswort->text().isEmpty());
    // The user name is saved with the address, while the password field has been emptied.
    QCOMPARE(klasse::savedAccount().user, QStringLiteral("anna"));

    // In the chooser, marked; in the entry window, read-only with the reason.
    auto *chooser = Forms::show<frmNamenEin>();
    // QTRY_VERIFY retries, since the chooser may list the class file only after loading.
    QTRY_VERIFY(chooser->DBCombo1->findText(QStringLiteral("Lektion_7 (Klasse)")) >= 0);
    QVERIFY(chooser->DBCombo1->findText(QStringLiteral("Beispiel_Lektion1")) >= 0);
    // Drained, so that only the entry window's read-only notice is counted below.
    MessageBoxTesting::takeShown();
    // CurrentTable decides which file frmVokEin opens.
    CurrentTable = QStringLiteral("Lektion_7");
    auto *entry = Forms::show<frmVokEin>();
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(QStringLiteral("nicht ändern")));
    QVERIFY(entry->txtFranzösisch->isReadOnly());
    QVERIFY(!entry->cmdEinfügen->isEnabled());
    QCOMPARE(entry->txtFranzösisch->text(), QStringLiteral("la maison"));
    // Unloaded, so that the next show builds the window anew for the other file.
    Forms::unload(QString::fromUtf8(frmVokEin::Name));
    // His own file stays his to change.
    CurrentTable = QStringLiteral("Beispiel_Lektion1");
    entry = Forms::show<frmVokEin>();
    QVERIFY(!entry->txtFranzösisch->isReadOnly());
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_KlasseWindows::refusalShownAndNothingLost()
{
    REQUIRE_DAV_SERVER(server);
    server.reset(Class);
    Fixture fx;
    auto *w = Forms::show<Klasse>();
    typeAccount(w, server.http(Class), QStringLiteral("anna"), QStringLiteral("falsch"));
    // Without a keyring, "Passwort merken" says so and the sync goes on.
    w->chkPasswortMerken->setChecked(true);
    MessageBoxTesting::takeShown();
    QVERIFY(w->synchronizeNow());
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("Schlüsselbund")), qPrintable(shown[0].text));
    QVERIFY(waitForSync());
    // The wrong password is reported in lblStand, the local data is said to be kept, and the
    // button is on again for another try.
    QVERIFY2(w->lblStand->text().contains(QStringLiteral("Benutzername oder Passwort falsch")), qPrintable(w->lblStand->text()));
    QVERIFY(w->lblStand->text().contains(QStringLiteral("bleiben gespeichert")));
    QVERIFY(w->cmdAbgleichen->isEnabled());
}

void tst_KlasseWindows::plainAddressElsewhereIsAskedFirst()
{
    Fixture fx;
    auto *w = Forms::show<Klasse>();
    typeAccount(w, QStringLiteral("http://schule.example/klasse/"), QStringLiteral("anna"), QStringLiteral("x"));
    MessageBoxTesting::takeShown();
    // Answers the question with the first choice, so the address stays unconfirmed and no session
    // starts.
    MessageBoxTesting::queueChoice(0); // "Abbrechen"
    QVERIFY(!w->synchronizeNow());
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(QStringLiteral("nicht verschlüsselt")));
    QCOMPARE(shown[0].choices.value(0), QStringLiteral("Abbrechen"));
    QVERIFY(!klasse::plainHttpConfirmed(QStringLiteral("http://schule.example/klasse/")));
    QVERIFY(!classsession::running());
}

void tst_KlasseWindows::teacherHandsOutAndPrintsTheClass()
{
    REQUIRE_DAV_SERVER(server);
    server.reset(Class);
    Fixture fx;
    // Imported into the fixture's own database, which acts as the teacher's data for the hand-out.
    importRows(FileType::Conjugation, QStringLiteral("Verben"), true,
               {{"être", "sein", "suis", "es", "est", "sommes", "êtes", "sont"}}, {}, fx.dbPath());
    auto *w = Forms::show<Klasse>();
    typeAccount(w, server.http(Class), QStringLiteral("lehrer"), DavServer::password(QStringLiteral("lehrer")));
    // chosenAccount takes the typed account without syncing, so the hand-out window opened next
    // uses it.
    QVERIFY(w->chosenAccount());
    // Loaded, not shown; the file is picked by its data, the plain name, while the shown text adds
    // the kind.
    auto *handOut = Forms::load<KlasseAusteilen>();
    handOut->cboDatei->setCurrentIndex(handOut->cboDatei->findData(QStringLiteral("Verben")));
    QVERIFY(handOut->cboDatei->currentIndex() >= 0);
    QCOMPARE(handOut->cboDatei->currentText(), QStringLiteral("Verben (Konjugation)"));
    handOut->chkKlassenarbeit->setChecked(true);
    handOut->datKlassenarbeit->setDate(QDate(2026, 7, 1));
    MessageBoxTesting::takeShown();
    QVERIFY(handOut->handOutChosen());
    QVERIFY(MessageBoxTesting::takeShown().value(0).text.contains(QStringLiteral("als Version 1 ausgeteilt")));
    // The hand-out writes the list onto the server under listen/, where the pupil's sync finds it.
    QVERIFY(QFile::exists(server.data(Class) + QStringLiteral("/listen/Verben.kvtml")));

    // Ben practises the verbs and sends his answers.
    PersonDatabase ben;
    const auto pupil = klasse::openTransport(server.http(Class), QStringLiteral("ben"), DavServer::password("ben"));
    // Two syncs for Ben: the first fetches the handed-out list, the second sends the answer logged
    // between them.
    klasse::PupilSync sync(*pupil, klasse::classIdOf(server.http(Class)), QStringLiteral("ben"), ben.path());
    sync.synchronize();
    logAnswers(ben.path(), {answerRow("Verben", {"être", "sein", "suis", "es", "est", "sommes", "êtes", "sont"},
                                      QDate::currentDate(), answerlog::Outcome::Wrong, "person:5")});
    sync.synchronize();

    // open logs in as the teacher and returns null on failure, so the check on the next line
    // guards every use.
    KlassenStand *view = KlassenStand::open(server.http(Class), QStringLiteral("lehrer"), DavServer::password("lehrer"));
    QVERIFY(view);
    QCOMPARE(view->windowTitle(), QStringLiteral("Klasse – klasse3"));
    QCOMPARE(view->tblSchueler->rowCount(), 3);
    QCOMPARE(view->tblSchueler->item(1, 0)->text(), QStringLiteral("ben"));
    QCOMPARE(view->tblSchueler->item(1, 2)->text(), QStringLiteral("1"));
    QCOMPARE(view->tblWoerter->rowCount(), 1);
    QVERIFY(view->chtPersonen->isVisibleTo(view));
    QVERIFY(view->chtPersonen->accessibleDescription().contains(QStringLiteral("vous: 1")));

    // The PDF is checked by its text: pdftotext writes it to standard output, "-", and the title,
    // the word pair and the chart's figure must be in it.
    const QString pdf = fx.folder() + QStringLiteral("/klasse.pdf");
    QVERIFY(view->saveAsPdf(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Klasse – klasse3")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("être – sein")));
    QVERIFY(printed.contains(QStringLiteral("vous: 1")));
}

void tst_KlasseWindows::classListIsJudgedWithTheTeachersTolerances()
{
    REQUIRE_DAV_SERVER(server);
    server.reset(Class);
    PersonDatabase teacher;
    importRows(FileType::Vocabulary, QStringLiteral("Schule"), true, {{"l'école", "die Schule"}}, {}, teacher.path());
    drill::Tolerances accents;
    // The tolerance travels with the handed-out list, so the pupil's practice judges by it rather
    // than by the pupil's own settings.
    accents.missingAccents = true;
    const auto t = klasse::openTransport(server.http(Class), QStringLiteral("lehrer"), DavServer::password("lehrer"));
    // The class-test date handed out here is shown to the pupil in lblStand as "01.09.2026".
    klasse::handOut(*t, QStringLiteral("Schule"), QDate(2026, 9, 1), accents, teacher.path());

    Fixture fx;
    auto *w = Forms::show<Klasse>();
    typeAccount(w, server.http(Class), QStringLiteral("ben"), DavServer::password(QStringLiteral("ben")));
    QVERIFY(w->synchronizeNow());
    QVERIFY(waitForSync());
    // The class test the list prepares is told with it.
    QVERIFY2(w->lblStand->text().contains(QStringLiteral("Klassenarbeit zu „Schule“ am 01.09.2026")),
             qPrintable(w->lblStand->text()));

    Forms::show(QString::fromUtf8(LernkarteiWahl::PracticeVocabularyName));
    // dynamic_cast gives null if the window found under this name is of another type.
    auto *chooser = dynamic_cast<LernkarteiWahl *>(Forms::find(QString::fromUtf8(LernkarteiWahl::PracticeVocabularyName)));
    QVERIFY(chooser);
    // Found by its data, the file name; the shown text adds "(Klasse)" and more after the dash.
    const int at = chooser->cboDatei->findData(QStringLiteral("Schule"));
    QVERIFY(at >= 0);
    QVERIFY2(chooser->cboDatei->itemText(at).startsWith(QStringLiteral("Schule (Klasse) – ")),
             qPrintable(chooser->cboDatei->itemText(at)));
    chooser->cboDatei->setCurrentIndex(at);
    // Weiter opens the practice window, which is then looked up by type.
    chooser->cmdWeiter->click();
    auto *practice = Forms::find<LernkarteiUebung>();
    QVERIFY(practice);
    // The pupil's own settings allow no missing accent; the teacher's list does.
    QTest::keyClicks(practice->txtAntworten.first(), QStringLiteral("l'ecole"));
    practice->cmdPrüfen->click();
    QCOMPARE(practice->lblUrteil->text(), QStringLiteral("Richtig! (mit Nachsicht)"));
}

SPRACHWABE_TEST_MAIN(tst_KlasseWindows)
#include "tst_klassewindows.moc"
