/*
 * Checks how the error traps turn a thrown failure into a message box: which text, icon, title and
 * buttons each trap gives for each error number, and which numbers fall through to the general
 * "Fehlernummer" text. Boxes are recorded through MessageBoxTesting instead of being shown, and
 * each test reads them with takeShown after the trapped call. Further tests cover the helpers that
 * build the texts, the traps that stay silent or carry on after a failure, the closing trap that
 * also unloads its window, the default handler behind runGuarded, and the database-wait notice in
 * the main window's status bar.
 */
#include "support/fixture.h"

#include "platform/form.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "shell/errortraps.h"

#include "shell/mainform.h"
#include "store/database.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <thread>

// Both enums must be registered as metatypes before QTest::addColumn and QFETCH can carry them in
// data rows.
Q_DECLARE_METATYPE(Trap)
Q_DECLARE_METATYPE(MsgIcon)

class tst_ErrorTraps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void reportingTraps_data();
    void reportingTraps();
    void numberText_data();
    void numberText();
    void descriptionKeepsItsOwnFullStop();
    void stepsBeforeTheFailureStayAndAfterItDoNotRun();
    void reportedFailuresAreNotShownTwice();
    void silentAndResumeNext();
    void closingTrapReportsAndUnloads();
    void untrappedFailuresReachTheDefaultHandler();
    void databaseWaitShowsInTheMainWindow();
};

// Each row pairs a trap and an error number with the box it must show. Traps that share their
// wording are filled by one loop, and numbers a trap does not know fall through to the general
// text.
void tst_ErrorTraps::reportingTraps_data()
{
    QTest::addColumn<Trap>("trap");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<QString>("title");

    // The texts for 7 and 31001 differ only in the mark after the first clause: a full stop for 7,
    // a comma for 31001.
    const QString mem7 = QStringLiteral("Nicht genügend Speicher vorhanden. Beenden Sie ausgeführte Anwendungen.");
    const QString mem31001 = QStringLiteral("Nicht genügend Speicher vorhanden, beenden Sie ausgeführte Anwendungen.");
    const QString file53 = QStringLiteral("Datei nicht gefunden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor");
    const QString dll298 = QStringLiteral("Eine .DLL-Datei kann nicht geladen werden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor");
    const QString printer = QStringLiteral("In Ihrem System ist kein Druckertreiber installiert oder kein Drucker vorhanden.");
    const QString full = QStringLiteral("Der Datenträger ist voll. Löschen Sie nicht mehr gebrauchte Dateien.");
    const QString F = QStringLiteral("FEHLER!!");
    const auto I = MsgIcon::Information;
    const auto E = MsgIcon::Exclamation;

    // VokEin and KEing opening traps give the same four boxes: 7 and 31001 with the Information
    // icon, 53 and 298 with Exclamation.
    for (auto [trap, name] : {std::pair{Trap::VokEinOpening, "VokEin"}, std::pair{Trap::KEingOpening, "KEing"}}) {
        QTest::addRow("%s opening 7", name) << trap << 7 << mem7 << I << F;
        QTest::addRow("%s opening 53", name) << trap << 53 << file53 << E << F;
        QTest::addRow("%s opening 298", name) << trap << 298 << dll298 << E << F;
        QTest::addRow("%s opening 31001", name) << trap << 31001 << mem31001 << I << F;
    }
    // The Tabüber opening trap swaps the two memory wordings and drops their final full stop,
    // while it adds one to the texts for 53 and 298.
    QTest::newRow("Tabüber opening 7") << Trap::TabüberOpening << 7
                                       << QStringLiteral("Nicht genügend Speicher vorhanden, beenden Sie ausgeführte Anwendungen") << I << F;
    QTest::newRow("Tabüber opening 53") << Trap::TabüberOpening << 53 << file53 + QLatin1Char('.') << E << F;
    QTest::newRow("Tabüber opening 298") << Trap::TabüberOpening << 298 << dll298 + QLatin1Char('.') << E << F;
    QTest::newRow("Tabüber opening 31001") << Trap::TabüberOpening << 31001
                                           << QStringLiteral("Nicht genügend Speicher vorhanden. Beenden Sie ausgeführte Anwendungen") << I << F;
    // For VokAb and Vokabfr2, 53 takes the Information icon, and 298 takes the title "Fehler"
    // instead of "FEHLER!!".
    for (auto [trap, name] : {std::pair{Trap::VokAbOpening, "VokAb"}, std::pair{Trap::Vokabfr2Opening, "Vokabfr2"}}) {
        QTest::addRow("%s opening 7", name) << trap << 7 << mem7 << I << F;
        QTest::addRow("%s opening 53", name) << trap << 53 << file53 << I << F;
        QTest::addRow("%s opening 298", name) << trap << 298 << dll298 << E << QStringLiteral("Fehler");
        QTest::addRow("%s opening 31001", name) << trap << 31001 << mem31001 << I << F;
    }
    // The three print traps know 7, 28664 and 31001. Any other number, here 53, gets the general
    // text built from the thrown description "Beschreibung 53" plus a full stop.
    for (auto [trap, name] : {std::pair{Trap::AuswPrint, "Ausw"}, std::pair{Trap::Ausw2Print, "Ausw2"},
                              std::pair{Trap::KAuswPrint, "KAusw"}}) {
        QTest::addRow("%s print 7", name) << trap << 7 << mem7 << I << F;
        QTest::addRow("%s print 28664", name) << trap << 28664 << printer << I << F;
        QTest::addRow("%s print 31001", name) << trap << 31001 << mem31001 << I << F;
        QTest::addRow("%s print 53 is general", name) << trap << 53
                                                     << QStringLiteral("Fehlernummer: 53; Beschreibung: Beschreibung 53.") << I << F;
    }
    // The insert traps know only 61, the full disk, so even 7 goes to the general text there.
    for (auto [trap, name] : {std::pair{Trap::VokEinInsert, "VokEin"}, std::pair{Trap::KEingInsert, "KEing"}}) {
        QTest::addRow("%s insert 61", name) << trap << 61 << full << I << F;
        QTest::addRow("%s insert 7 is general", name) << trap << 7
                                                      << QStringLiteral("Fehlernummer: 7; Beschreibung: Beschreibung 7.") << I << F;
    }
    // Codes no row lists, including a negative one.
    QTest::newRow("VokEin opening 3078") << Trap::VokEinOpening << 3078
                                         << QStringLiteral("Fehlernummer: 3078; Beschreibung: Beschreibung 3078.") << I << F;
    // numberText writes a negative number with its minus sign in place of the leading space, so -5
    // gives "Fehlernummer:-5" with nothing after the colon.
    QTest::newRow("VokAb opening -5") << Trap::VokAbOpening << -5
                                      << QStringLiteral("Fehlernummer:-5; Beschreibung: Beschreibung -5.") << I << F;
    // 61 is known only to the insert traps, so the opening trap shows the general text for it.
    QTest::newRow("Tabüber opening 61") << Trap::TabüberOpening << 61
                                        << QStringLiteral("Fehlernummer: 61; Beschreibung: Beschreibung 61.") << I << F;
}

void tst_ErrorTraps::reportingTraps()
{
    QFETCH(Trap, trap);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(MsgIcon, icon);
    QFETCH(QString, title);
    MessageBoxTesting::intercept(true);
    // The thrown description is "Beschreibung <code>", which is the text the general-message rows
    // expect after "Beschreibung: ".
    withTrap(trap, [&] { throw AppError(code, QStringLiteral("Beschreibung %1").arg(code)); });
    const auto shown = MessageBoxTesting::takeShown();
    // Interception is switched off before any comparison, because a failing QCOMPARE returns from
    // the function at once and would leave it on for the tests that follow.
    MessageBoxTesting::intercept(false);
    // Exactly one box per trapped failure, and every reporting trap offers only the Ok button.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].icon, icon);
    QCOMPARE(shown[0].title, title);
    QCOMPARE(shown[0].buttons, MsgButtons::Ok);
}

// Numbers of zero or more get a leading space where a sign would stand; -5 keeps its minus and
// gets no space.
void tst_ErrorTraps::numberText_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("5") << 5 << " 5";
    QTest::newRow("0") << 0 << " 0";
    QTest::newRow("-5") << -5 << "-5";
    QTest::newRow("31001") << 31001 << " 31001";
}

void tst_ErrorTraps::numberText()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(::numberText(n), text);
    // The general message builds its number part from numberText as well, so both must agree for
    // every row.
    QVERIFY(generalMessage(AppError(n, QStringLiteral("x"))).startsWith(QStringLiteral("Fehlernummer:") + text + QStringLiteral("; Beschreibung: ")));
}

// As the expected texts show, the general message adds no second full stop to a description that
// ends with one, while the closing trap's text adds one to "Datei nicht gefunden".
void tst_ErrorTraps::descriptionKeepsItsOwnFullStop()
{
    QCOMPARE(generalMessage(AppError(3078, QStringLiteral("Die Datei gibt es nicht."))),
             QStringLiteral("Fehlernummer: 3078; Beschreibung: Die Datei gibt es nicht."));
    QCOMPARE(closingTrapMessage(AppError(53, QStringLiteral("Datei nicht gefunden"))),
             QStringLiteral("Error 53: Datei nicht gefunden."));
}

void tst_ErrorTraps::stepsBeforeTheFailureStayAndAfterItDoNotRun()
{
    Fixture fx;
    QStringList steps;
    // The trap catches the AppError where it is thrown. "one" stays recorded, "two" never runs,
    // and one box is shown.
    withTrap(Trap::VokEinOpening, [&] {
        steps << "one";
        throw AppError(7, QStringLiteral("x"));
        steps << "two";
    });
    QCOMPARE(steps, QStringList({"one"}));
    QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
    // Out of memory from the standard library is code 7 too.
    withTrap(Trap::VokEinOpening, [] { throw std::bad_alloc(); });
    // value(0) gives an empty entry when no box was recorded, so that case fails the comparison
    // instead of indexing past the end.
    QCOMPARE(MessageBoxTesting::takeShown().value(0).text,
             QStringLiteral("Nicht genügend Speicher vorhanden. Beenden Sie ausgeführte Anwendungen."));
}

void tst_ErrorTraps::reportedFailuresAreNotShownTwice()
{
    Fixture fx;
    // The third argument marks the failure as already reported, so neither withTrap nor runGuarded
    // shows a box for it.
    withTrap(Trap::VokEinInsert, [] { throw AppError(61, QStringLiteral("voll"), true); });
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    runGuarded([] { throw AppError(3163, QStringLiteral("zu lang"), true); });
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_ErrorTraps::silentAndResumeNext()
{
    Fixture fx;
    QStringList steps;
    // withSilentTrap ends the lambda at the throw and shows nothing.
    withSilentTrap([&] {
        steps << "a";
        throw AppError(53, QStringLiteral("x"));
    });
    // ResumeNext runs each step even when an earlier one threw, whether an AppError or a
    // std::runtime_error. That is why "b", "c" and "d" are all recorded and no box appears.
    ResumeNext()
        .step([&] { steps << "b"; throw AppError(5, QStringLiteral("x")); })
        .step([&] { steps << "c"; throw std::runtime_error("y"); })
        .step([&] { steps << "d"; });
    QCOMPARE(steps, QStringList({"a", "b", "c", "d"}));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_ErrorTraps::closingTrapReportsAndUnloads()
{
    Fixture fx;
    const QString name = QStringLiteral("CreditsLike");
    // The factory captures the name, so Forms::load builds a plain Form carrying that name.
    Forms::registerWindow(name, [name] { return new Form(name); });
    Form *form = Forms::load(name);
    Forms::show(name);
    // The closing trap shows "Error <number>: <description>." with the Exclamation icon and the
    // program's title, then unloads the form it was given.
    withClosingTrap(form, [] { throw AppError(481, QStringLiteral("Ungültiges Bild")); });
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Error 481: Ungültiges Bild."));
    QCOMPARE(shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(shown[0].title, QStringLiteral("Sprachwabe Second Edition Alpha 5"));
    QVERIFY(!Forms::isLoaded(QStringLiteral("CreditsLike")));
}

void tst_ErrorTraps::untrappedFailuresReachTheDefaultHandler()
{
    Fixture fx;
    // Neither failure is marked as reported, so both reach the default handler and give one box
    // each, in call order.
    runGuarded([] { throw AppError(3078, QStringLiteral("Tabelle fehlt")); });
    runGuarded([] { throw std::runtime_error("kaputt"); });
    const auto shown = MessageBoxTesting::takeShown();
    // A std::runtime_error is reported as number 51 with a fixed German description; its own
    // what() text does not appear.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QStringLiteral("Fehlernummer: 3078; Beschreibung: Tabelle fehlt."));
    // A library's own (English) words never reach the pupil.
    QCOMPARE(shown[1].text, QStringLiteral("Fehlernummer: 51; Beschreibung: Unerwarteter interner Fehler."));

}


void tst_ErrorTraps::databaseWaitShowsInTheMainWindow()
{
    // The test's own QMainWindow replaces MainForm for this test. The previous value is kept in a
    // QPointer and put back at the end.
    QMainWindow main;
    QPointer<QMainWindow> before = MainForm;
    MainForm = &main;
    // installDatabaseNotices connects the store's wait notice to MainForm's status bar and cursor.
    installDatabaseNotices();
    const QString text = QString::fromUtf8(DatabaseWaitText);
    QCOMPARE(text, QStringLiteral("Warte auf die Datenbank … (sie wird gerade von einem anderen Programm benutzt)"));

    // The store tells through the hook; a second "waiting" stacks no second cursor.
    for (bool waiting : {true, true}) {
        // Each true sets the status message, the same text as the accessible description, and a
        // wait override cursor.
        showDatabaseWait(waiting);
        QCOMPARE(main.statusBar()->currentMessage(), text);
        QCOMPARE(main.statusBar()->accessibleDescription(), text);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // After a single false no override cursor is left. Qt keeps override cursors on a stack, so
    // this shows the second true pushed no second cursor.
    showDatabaseWait(false);
    QVERIFY(main.statusBar()->currentMessage().isEmpty());
    QVERIFY(main.statusBar()->accessibleDescription().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());

    // Told from another thread, the sign is set in the window thread.
    std::thread([] { showDatabaseWait(true); }).join();
    QTRY_COMPARE(main.statusBar()->currentMessage(), text);
    std::thread([] { showDatabaseWait(false); }).join();
    QTRY_VERIFY(main.statusBar()->currentMessage().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());

    // The busy notice is cleared before MainForm is restored and the local window goes out of
    // scope.
    setBusyNotice(nullptr);
    MainForm = before;
}

SPRACHWABE_TEST_MAIN(tst_ErrorTraps)
#include "tst_errortraps.moc"
