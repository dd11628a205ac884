/*
 * Drives the GUI's file dialogs for choosing, creating and deleting vocabulary and conjugation
 * files with simulated clicks and keys against a fixture database. The tests check the registry
 * tables TabName and TabName2, the file tables, CurrentTable, LastFileName, the loaded windows and
 * the message boxes shown. initTestCase replaces the windows the dialogs lead to with Probe forms,
 * which record the window name and CurrentTable at load time in Probe::opened; init clears that
 * list before every test. Deleting runs through three windows in turn: the first drops the chosen
 * table, the second takes the name out of the registry, and the third confirms. Several tests
 * interrupt that chain at each stage and then require every registered name to still have its
 * table and every table its name.
 */
#include "support/fixture.h"
#include "support/keyboard.h"

#include "files/frmLoesch.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "shell/commands.h"
#include "store/statements.h"
#include "store/sharedvariables.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Stands in for the working windows that the dialogs lead to: it notes which
// table it was opened on, as a working window binds its view to CurrentTable.
class Probe : public Form {
public:
    // The window name given here is what Forms registers and what load() records.
    explicit Probe(const QString &name) : Form(name) {}
    // Shared by every Probe instance; init() empties it before each test so each test sees only
    // its own openings.
    static inline QStringList opened;

protected:
    // Records e.g. "frmVokEin=Beispiel_Lektion1" each time a Probe is loaded.
    void load() override { opened.append(name() + QLatin1Char('=') + CurrentTable); }
};

// Returns nullptr when the window is not loaded or has no child of that object name and type; T
// defaults to QWidget so the result can go straight to QTest clicks.
template <class T = QWidget>
T *control(const QString &window, const char *name)
{
    Form *form = Forms::find(window);
    return form ? form->findChild<T *>(QString::fromUtf8(name)) : nullptr;
}

// Sorted, so comparisons do not depend on the order in which windows were loaded.
QStringList loadedWindows()
{
    QStringList names;
    for (Form *f : Forms::loaded())
        names.append(f->name());
    names.sort();
    return names;
}

// The paging arrows are picture controls, so they are clicked with the mouse rather than by key.
void clickPicture(const QString &window, const char *name)
{
    QTest::mouseClick(control(window, name), Qt::LeftButton);
}

// The registered names of both kinds, and the tables of files: the same set when
// every name has its file and every file its name.
QStringList registeredNames(const Fixture &fx)
{
    // A name listed in both registries appears twice in the result, so it cannot match the file
    // tables.
    QStringList out = fx.registry(QStringLiteral("TabName")) + fx.registry(QStringLiteral("TabName2"));
    out.sort();
    return out;
}

// Every table except the two registries counts as a file.
QStringList fileTables(const Fixture &fx)
{
    QStringList out;
    for (const QString &t : fx.tables())
        if (t != QLatin1String("TabName") && t != QLatin1String("TabName2"))
            out.append(t);
    out.sort();
    return out;
}

// The ways the program ends or a window goes without its own button.
void endBy(const QString &way)
{
    // The menu item and the toolbar button go through the program's own command path; the last way
    // unloads each loaded form directly. An unknown way fails the test.
    if (way == QLatin1String("B&enden"))
        giveCommand(*commandForMenu("mnuEndItem"), Via::Menu);
    else if (way == QLatin1String("Ende"))
        giveCommand(*commandForKey("Toolbar4", QStringLiteral("Ende")), Via::Toolbar);
    else if (way == QLatin1String("every window unloaded"))
        for (Form *form : Forms::loaded())
            Forms::unload(form->name());
    else
        QFAIL(qPrintable(way));
}

// The fixture's sample vocabulary and conjugation names; the tests expect each to be listed first
// in its registry.
const QString Vocabulary = QStringLiteral("Beispiel_Lektion1");
const QString Conjugation = QStringLiteral("Beispiel_Verben");
} // namespace

class tst_FileDialogs : public QObject {
    Q_OBJECT
private slots:
    // Registers a Probe factory under each target name, so Forms::show on a target builds a Probe;
    // the lambda captures the name by value.
    void initTestCase();
    void init() { Probe::opened.clear(); }

    void selection_data();
    void selection();
    void emptyRegistryOpensNothing_data();
    void emptyRegistryOpensNothing();

    void creation_data();
    void creation();
    void refusedNameChangesNothing_data();
    void refusedNameChangesNothing();
    void endingACreation_data();
    void endingACreation();
    void creationInADatabaseNotOurs_data();
    void creationInADatabaseNotOurs();

    void deletion_data();
    void deletion();
    void nameMadeOutsideTheProgramIsShownQuotedAndCanGo_data();
    void nameMadeOutsideTheProgramIsShownQuotedAndCanGo();
    void refusedDropChangesNothing_data();
    void refusedDropChangesNothing();
    void endingADeletion_data();
    void endingADeletion();
    void listedNameWithoutItsFileCanBeDeleted_data();
    void listedNameWithoutItsFileCanBeDeleted();
};

void tst_FileDialogs::initTestCase()
{
    prepareTestApplication();
    for (const char *target : {"frmVokEin", "frmVokAb", "frmVokabfr2", "frmTabüber", "frmKEing", "frmKAbfr"}) {
        const QString name = QString::fromUtf8(target);
        Forms::registerWindow(name, [name] { return new Probe(name); });
    }
}

// ---- choosing a file ---------------------------------------------------------

void tst_FileDialogs::selection_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("target");

    // Columns: the dialog, the registry it lists, the name it shows first, and the window it
    // passes that name on to.
    QTest::newRow("frmNamenEin") << "frmNamenEin" << "TabName" << Vocabulary << "frmVokEin";
    QTest::newRow("frmNamenAb") << "frmNamenAb" << "TabName" << Vocabulary << "frmVokAb";
    QTest::newRow("frmNamenAb2") << "frmNamenAb2" << "TabName" << Vocabulary << "frmVokabfr2";
    QTest::newRow("frmNameTab") << "frmNameTab" << "TabName" << Vocabulary << "frmTabüber";
    QTest::newRow("frmKNamEing") << "frmKNamEing" << "TabName2" << Conjugation << "frmKEing";
    QTest::newRow("frmKNamAb") << "frmKNamAb" << "TabName2" << Conjugation << "frmKAbfr";
}

void tst_FileDialogs::selection()
{
    QFETCH(QString, dialog);
    QFETCH(QString, registry);
    QFETCH(QString, first);
    QFETCH(QString, target);
    Fixture fx;
    // Two more names are added after the sample; the box is expected to list them in insertion
    // order.
    fx.exec(QStringLiteral("INSERT INTO %1 VALUES ('Zweite'), ('Dritte')").arg(registry));
    const QStringList names{first, QStringLiteral("Zweite"), QStringLiteral("Dritte")};

    Forms::show(dialog);
    auto *box = control<QComboBox>(dialog, "DBCombo1");
    // Not editable: the pupil can only pick a registered name.
    QVERIFY(box && !box->isEditable());
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
        listed.append(box->itemText(i));
    QCOMPARE(listed, names);
    QCOMPARE(box->currentText(), first);

    // Enter without touching the box passes on the name shown at the start.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(CurrentTable, first);
    QCOMPARE(Probe::opened, QStringList{target + QLatin1Char('=') + first});
    // The dialog itself is unloaded once it has passed the name on.
    QCOMPARE(loadedWindows(), QStringList{target});

    // With the target open, another choice still reaches CurrentTable, but the
    // target keeps the table it opened on.
    Forms::show(dialog);
    // The dialog was unloaded and shown anew, so the pointer is fetched again.
    box = control<QComboBox>(dialog, "DBCombo1");
    // Index 2 is "Dritte", after the sample and "Zweite".
    box->setCurrentIndex(2);
    QTest::mouseClick(control(dialog, "Command1"), Qt::LeftButton);
    QCOMPARE(CurrentTable, QStringLiteral("Dritte"));
    // The target is already loaded, so no second Probe load is recorded.
    QCOMPARE(Probe::opened.size(), 1);
    QCOMPARE(loadedWindows(), QStringList{target});

    // Choosing never changes the registry.
    QCOMPARE(fx.registry(registry), names);
    // takeShown also clears the record, so later checks start from empty.
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_FileDialogs::emptyRegistryOpensNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("kind");

    for (const char *w : {"frmNamenEin", "frmNamenAb", "frmNamenAb2", "frmNameTab", "frmLösch"})
        QTest::newRow(w) << QString::fromUtf8(w) << "TabName" << "Vokabeldatei";
    for (const char *w : {"frmKNamEing", "frmKNamAb", "frmKLösch"})
        QTest::newRow(w) << QString::fromUtf8(w) << "TabName2" << "Konjugationsdatei";
}

void tst_FileDialogs::emptyRegistryOpensNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, registry);
    QFETCH(QString, kind);
    Fixture fx;
    // With the registry emptied, the box has nothing to list.
    fx.exec(QStringLiteral("DELETE FROM %1").arg(registry));
    const QStringList tables = fx.tables();

    Forms::show(window);
    QCOMPARE(control<QComboBox>(window, "DBCombo1")->count(), 0);
    QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);

    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    // The message names the kind, e.g. "noch keine Vokabeldatei".
    QVERIFY2(shown[0].text.contains(QStringLiteral("noch keine ") + kind), qPrintable(shown[0].text));
    // The dialog stays open, nothing is opened, no name is set and no table changes.
    QCOMPARE(loadedWindows(), QStringList{window});
    QVERIFY(Probe::opened.isEmpty());
    QCOMPARE(CurrentTable, QString());
    QCOMPARE(LastFileName, QString());
    QCOMPARE(fx.tables(), tables);
}

// ---- creating a file -------------------------------------------------------------

void tst_FileDialogs::creation_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("otherRegistry");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("success");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("byEnter");

    // Columns: the creating window, its registry, the other registry, the new table's columns, the
    // success window, its text, the entry window it leads to, and whether Enter rather than the
    // button submits.
    QTest::newRow("vocabulary") << "frmErstell" << "TabName" << "TabName2"
                                << QStringList{"F-Vok Text(100)", "D-Vok Text(100)"} << "frmKErEr"
                                << "Die Vokabeldatei Wörter_3 wurde erfolgreich erstellt." << "frmVokEin" << true;
    QTest::newRow("conjugation") << "frmKErst" << "TabName2" << "TabName"
                                 << QStringList{"Infinitiv Text(50)", "Uebers Text(50)", "Je Text(50)", "Tu Text(50)",
                                                "Il/Elle Text(50)", "Nous Text(50)", "Vous Text(50)",
                                                "Ils/Elles Text(50)"}
                                 << "frmErstOK" << "Die Konjugationsdatei Wörter_3 wurde erfolgreich erstellt."
                                 << "frmKEing" << false;
}

void tst_FileDialogs::creation()
{
    QFETCH(QString, window);
    QFETCH(QString, registry);
    QFETCH(QString, otherRegistry);
    QFETCH(QStringList, columns);
    QFETCH(QString, success);
    QFETCH(QString, message);
    QFETCH(QString, entry);
    QFETCH(bool, byEnter);
    Fixture fx;
    const QStringList before = fx.registry(registry), other = fx.registry(otherRegistry);
    const QString name = QStringLiteral("Wörter_3");

    Forms::show(window);
    auto *txtName = control<QLineEdit>(window, "txtName");
    // Typing, erasing and typing again: nothing of it reaches the registry yet.
    type(txtName, QStringLiteral("Erster"));
    // Six backspaces erase exactly the six letters of "Erster".
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(txtName, Qt::Key_Backspace);
    type(txtName, name);
    QCOMPARE(fx.registry(registry), before);

    if (byEnter)
        QTest::keyClick(txtName, Qt::Key_Return);
    else
        QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);

    // The new table has exactly these columns and no rows.
    QCOMPARE(fx.columns(name), columns);
    QVERIFY(fx.rows(name).isEmpty());
    // The name is appended to its own registry only; the other registry is untouched.
    QCOMPARE(fx.registry(registry), before + QStringList{name});
    QCOMPARE(fx.registry(otherRegistry), other);
    QCOMPARE(LastFileName, name);
    QCOMPARE(loadedWindows(), QStringList{success});
    QCOMPARE(control<QLabel>(success, "Label1")->text(), message);

    // Confirming opens the entry window on the new name and closes the success window.
    QTest::mouseClick(control(success, "Command1"), Qt::LeftButton);
    QCOMPARE(Probe::opened, QStringList{entry + QLatin1Char('=') + name});
    QCOMPARE(loadedWindows(), QStringList{entry});
    QCOMPARE(fx.registry(registry), before + QStringList{name});
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_FileDialogs::refusedNameChangesNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason"); // a word the message must contain

    // The reason column is one word the refusal must contain, e.g. "64" for a 65-character name.
    QTest::newRow("empty") << "frmErstell" << "" << "Namen";
    QTest::newRow("blank") << "frmErstell" << "Lektion 3" << "Leerzeichen";
    QTest::newRow("hyphen") << "frmKErst" << "être-avoir" << "„-“";
    QTest::newRow("keyword") << "frmErstell" << "Select" << "reserviert";
    QTest::newRow("too long") << "frmKErst" << QString(65, QLatin1Char('v')) << "64";
    QTest::newRow("existing file") << "frmErstell" << Vocabulary << "schon";
    // A name registered as the other kind of file is refused too.
    QTest::newRow("existing file of the other kind") << "frmKErst" << Vocabulary << "schon";
    // A registry's own name cannot become a file.
    QTest::newRow("registry") << "frmKErst" << "TabName2" << "Verzeichnis";
    QTest::newRow("injection") << "frmErstell" << "x([a] Text);DROP TABLE TabName" << "nicht erlaubt";
}

void tst_FileDialogs::refusedNameChangesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Fixture fx;
    // Preset so the test can see that a refusal leaves it alone.
    LastFileName = QStringLiteral("Vorher");
    const QStringList tables = fx.tables(), vocabulary = fx.registry(QStringLiteral("TabName")),
                      conjugation = fx.registry(QStringLiteral("TabName2"));

    Forms::show(window);
    auto *txtName = control<QLineEdit>(window, "txtName");
    type(txtName, name);
    QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);

    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(reason), qPrintable(shown[0].text));
    QCOMPARE(loadedWindows(), QStringList{window});
    QCOMPARE(txtName->text(), name);
    QCOMPARE(LastFileName, QStringLiteral("Vorher"));
    QCOMPARE(fx.tables(), tables);
    QCOMPARE(fx.registry(QStringLiteral("TabName")), vocabulary);
    QCOMPARE(fx.registry(QStringLiteral("TabName2")), conjugation);

    // The pupil corrects the name in the same window; one registry row, no more.
    txtName->selectAll();
    // selectAll first, so the typing replaces the refused name instead of extending it.
    type(txtName, QStringLiteral("Richtig"));
    QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);
    QCOMPARE(LastFileName, QStringLiteral("Richtig"));
    // Exactly one new row across both registries, although the first attempt was refused.
    QCOMPARE(fx.registry(QStringLiteral("TabName")).size() + fx.registry(QStringLiteral("TabName2")).size(),
             vocabulary.size() + conjugation.size() + 1);
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_FileDialogs::endingACreation_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("failHalfWay"); // the registry refuses the new row
    QTest::addColumn<QString>("then");       // how the pupil goes on
    QTest::addColumn<bool>("created");

    // "created" ends with the new name listed; every other row ends with nothing new.
    QTest::newRow("created") << "frmErstell" << "Neu" << false << "" << true;
    // The blank in "Neu 1" makes the name refused before anything is written.
    QTest::newRow("refused name, window closed") << "frmKErst" << "Neu 1" << false << "close" << false;
    QTest::newRow("failed half-way, window closed") << "frmErstell" << "Neu" << true << "close" << false;
    QTest::newRow("failed half-way, B&enden") << "frmKErst" << "Neu" << true << "B&enden" << false;
    QTest::newRow("failed half-way, Ende") << "frmErstell" << "Neu" << true << "Ende" << false;
    QTest::newRow("failed half-way, every window unloaded")
        << "frmKErst" << "Neu" << true << "every window unloaded" << false;
    QTest::newRow("failed half-way, then again") << "frmErstell" << "Neu" << true << "again" << true;
    QTest::newRow("typed only, Ende") << "frmKErst" << "Neu" << false << "typed, Ende" << false;
}

void tst_FileDialogs::endingACreation()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(bool, failHalfWay);
    QFETCH(QString, then);
    QFETCH(bool, created);
    Fixture fx;
    // frmErstell writes to TabName; the other window here, frmKErst, writes to TabName2.
    const QString registry = window == QLatin1String("frmErstell") ? QStringLiteral("TabName") : QStringLiteral("TabName2");
    if (failHalfWay)
        fx.exec(QStringLiteral("CREATE TRIGGER Halt BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'halt'); END").arg(registry));
    const QStringList listed = registeredNames(fx);

    Forms::show(window);
    type(control<QLineEdit>(window, "txtName"), name);
    if (then != QLatin1String("typed, Ende"))
        QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);
    const auto shown = MessageBoxTesting::takeShown();
    // One message when the insert fails or the name has a blank, none otherwise.
    QCOMPARE(shown.size(), (failHalfWay || name.contains(QLatin1Char(' '))) ? 1 : 0);
    for (const auto &box : shown)
        QVERIFY2(!box.text.contains(QLatin1String("TabName")), qPrintable(box.text));

    if (then == QLatin1String("close")) {
        // The window stays usable after a failure, and goes when closed.
        QVERIFY(Forms::isLoaded(window));
        Forms::find(window)->close();
        QVERIFY(!Forms::isLoaded(window));
    } else if (then == QLatin1String("again")) {
        // With the trigger gone, the same click in the same window must now succeed.
        fx.exec(QStringLiteral("DROP TRIGGER Halt"));
        QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);
    } else if (then == QLatin1String("typed, Ende")) {
        endBy(QStringLiteral("Ende"));
    } else if (!then.isEmpty()) {
        endBy(then);
    }
    if (failHalfWay && then != QLatin1String("again"))
        fx.exec(QStringLiteral("DROP TRIGGER Halt")); // nothing is written later behind the pupil's back
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());

    // Every registered name has its file and every file its name.
    QCOMPARE(registeredNames(fx), fileTables(fx));
    QStringList expected = listed;
    if (created)
        expected.append(name);
    expected.sort();
    QCOMPARE(registeredNames(fx), expected);
    // The name is listed exactly once after success and not at all otherwise.
    QCOMPARE(fx.registry(registry).count(name), created ? 1 : 0);
}

void tst_FileDialogs::creationInADatabaseNotOurs_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("bytes"); // null: the delivered file
    QTest::addColumn<QString>("setup");

    // QByteArray("") is empty but not null, so the database file is truncated to zero bytes; a
    // null QByteArray leaves the delivered file as it is.
    QTest::newRow("zero bytes") << "frmErstell" << QByteArray("") << "";
    QTest::newRow("another program's database") << "frmKErst" << QByteArray() << "DROP TABLE TabName2";
    QTest::newRow("registry of the other kind is a view")
        << "frmErstell" << QByteArray() << "DROP TABLE TabName2; CREATE VIEW TabName2 AS SELECT 'x' AS TabName";
}

void tst_FileDialogs::creationInADatabaseNotOurs()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, setup);
    Fixture fx;
    if (!bytes.isNull()) {
        QFile f(fx.dbPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Setup statements are split on "; ", so the view row runs two statements.
    for (const QString &statement : setup.split(QLatin1String("; "), Qt::SkipEmptyParts))
        fx.exec(statement);
    QFile file(fx.dbPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is kept byte for byte to prove the refused creation wrote nothing.
    const QByteArray before = file.readAll();
    file.close();

    Forms::show(window);
    MessageBoxTesting::takeShown(); // what the hidden list says when it opens
    type(control<QLineEdit>(window, "txtName"), QStringLiteral("Neu"));
    QTest::keyClick(control(window, "txtName"), Qt::Key_Return);
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    // Each of these databases is refused as not the program's own, and no name is remembered.
    QVERIFY2(shown[0].text.contains(QStringLiteral("keine gültige Sprachwabe-Datenbank")), qPrintable(shown[0].text));
    QCOMPARE(LastFileName, QString());

    Forms::find(window)->close();
    QVERIFY(loadedWindows().isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The database file is byte-identical after the window has gone.
    QCOMPARE(file.readAll(), before);
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

// ---- deleting a file ---------------------------------------------------------

void tst_FileDialogs::deletion_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("otherRegistry");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("message");

    // Columns: the three windows of the chain, the registry, the other registry, the sample name,
    // and the confirmation text.
    QTest::newRow("vocabulary") << "frmLösch" << "frmNamLösch" << "frmLöschOK" << "TabName" << "TabName2" << Vocabulary
                                << "Die Vokabeldatei Erste wurde erfolgreich gelöscht.";
    QTest::newRow("conjugation") << "frmKLösch" << "frmKLöschNam" << "frmLöschEr" << "TabName2" << "TabName"
                                 << Conjugation << "Die Konjungtionsdatei Erste wurde erfolgreich gelöscht.";
}

void tst_FileDialogs::deletion()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);
    QFETCH(QString, registry);
    QFETCH(QString, otherRegistry);
    QFETCH(QString, sample);
    QFETCH(QString, message);
    Fixture fx;
    // Two one-column tables, registered after the sample.
    for (const char *t : {"Erste", "Zweite"})
        fx.exec(QStringLiteral("CREATE TABLE %1 (x)").arg(QString::fromUtf8(t)));
    fx.exec(QStringLiteral("INSERT INTO %1 VALUES ('Erste'), ('Zweite')").arg(registry));
    const QStringList other = fx.registry(otherRegistry);
    QStringList tables = fx.tables();
    const auto label = [&] { return control<QLabel>(second, "Label1")->text(); };

    // Window 1 drops the chosen table at once.
    Forms::show(first);
    // Index 1 is "Erste", since the sample is listed first.
    control<QComboBox>(first, "DBCombo1")->setCurrentIndex(1);
    QTest::mouseClick(control(first, "Command1"), Qt::LeftButton);
    // The table is gone after the first window, while its name is still registered.
    tables.removeOne(QStringLiteral("Erste"));
    QCOMPARE(fx.tables(), tables);
    QCOMPARE(LastFileName, QStringLiteral("Erste"));
    QCOMPARE(loadedWindows(), QStringList{second});

    // Window 2 starts on the dropped file's name, centred between the arrows.
    QCOMPARE(label(), QStringLiteral("Erste"));
    auto *name = control<QLabel>(second, "Label1");
    // The label must be wide enough for its text, and its centre must lie within one pixel,
    // horizontally, of the centre of the rectangle twips::rect gives for those numbers.
    QVERIFY(name->width() >= name->sizeHint().width());
    QVERIFY(qAbs(name->geometry().center().x() - twips::rect(1560, 960, 375, 300).center().x()) <= 1);

    // Paging stops at the last row; another name is refused and stays listed.
    clickPicture(second, "Image2");
    QCOMPARE(label(), QStringLiteral("Zweite"));
    clickPicture(second, "Image2");
    QCOMPARE(label(), QStringLiteral("Zweite"));
    // Only the dropped file's name may be taken out, so choosing "Zweite" is refused with a
    // message naming "Erste", and nothing changes.
    QTest::mouseClick(control(second, "Command1"), Qt::LeftButton);
    auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("„Erste“")), qPrintable(shown[0].text));
    QCOMPARE(fx.registry(registry), QStringList({sample, "Erste", "Zweite"}));
    QCOMPARE(loadedWindows(), QStringList{second});

    // Paging stops at the first row too.
    for (const QString &expected : QStringList{"Erste", sample, sample}) {
        clickPicture(second, "Image1");
        QCOMPARE(label(), expected);
    }
    clickPicture(second, "Image2");
    QCOMPARE(label(), QStringLiteral("Erste"));

    // Back on "Erste" the click takes its name out and leads to the confirmation window.
    QTest::mouseClick(control(second, "Command1"), Qt::LeftButton);
    QCOMPARE(fx.registry(registry), QStringList({sample, "Zweite"}));
    QCOMPARE(loadedWindows(), QStringList{third});
    QCOMPARE(control<QLabel>(third, "Label1")->text(), message);

    // Enter on the confirmation closes it, leaving no window loaded.
    QTest::keyClick(control(third, "Command1"), Qt::Key_Return);
    QVERIFY(loadedWindows().isEmpty());
    QCOMPARE(fx.tables(), tables);
    QCOMPARE(fx.registry(otherRegistry), other);
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_FileDialogs::nameMadeOutsideTheProgramIsShownQuotedAndCanGo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a blank") << QStringLiteral("Lektion 3") << QStringLiteral("Lektion 3");
    // The right-to-left override character is shown in the box with its code point written out,
    // while the real name is what gets deleted.
    QTest::newRow("a mirroring character") << QStringLiteral("Lek\u202Etion") << QStringLiteral("LekU+202Etion");
}

void tst_FileDialogs::nameMadeOutsideTheProgramIsShownQuotedAndCanGo()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    Fixture fx;
    // Quoting the table name lets it hold a blank or the override character.
    fx.exec(QStringLiteral("CREATE TABLE \"%1\" ([F-Vok] Text(100), [D-Vok] Text(100))").arg(name));
    // Passed as a bound parameter, so the name is stored exactly as given.
    fx.exec(QStringLiteral("INSERT INTO TabName VALUES (?)"), {name});
    Forms::show<frmLoesch>();
    auto *box = control<QComboBox>(QStringLiteral("frmLösch"), "DBCombo1");
    box->setCurrentIndex(box->findText(shown));
    QCOMPARE(box->currentText(), shown);
    QTest::mouseClick(control(QStringLiteral("frmLösch"), "Command1"), Qt::LeftButton);
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    QVERIFY(!fx.tables().contains(name));
    // LastFileName holds the real name, not the form shown in the box.
    QCOMPARE(LastFileName, name);
    QCOMPARE(control<QLabel>(QStringLiteral("frmNamLösch"), "Label1")->text(), shown);
    QTest::mouseClick(control(QStringLiteral("frmNamLösch"), "Command1"), Qt::LeftButton);
    QCOMPARE(fx.registry(QStringLiteral("TabName")), QStringList{Vocabulary});
    QCOMPARE(loadedWindows(), QStringList{QStringLiteral("frmLöschOK")});
    QTest::keyClick(control(QStringLiteral("frmLöschOK"), "Command1"), Qt::Key_Return);
}

void tst_FileDialogs::refusedDropChangesNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("listed");   // SQL before the window opens
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("meanwhile"); // SQL while the window is open
    QTest::addColumn<QString>("reason");

    // The registry is emptied after the window has listed the name.
    QTest::newRow("name taken out meanwhile")
        << "frmLösch" << "" << Vocabulary << "DELETE FROM TabName" << "nicht mehr in der Liste";
    QTest::newRow("registry listed as a file")
        << "frmLösch" << "INSERT INTO TabName VALUES ('TabName2')" << "TabName2" << "" << "Verzeichnis";
    // The registered name differs from the program's table only in case, and is still refused as
    // one of the program's tables.
    QTest::newRow("Lernkartei record listed as a file")
        << "frmLösch" << "CREATE TABLE Lernkartei (Datei Text(64)); INSERT INTO TabName VALUES ('lernkartei')"
        << "lernkartei" << "" << "Tabelle des Programms";
    QTest::newRow("answer log listed as a file")
        << "frmLösch" << "CREATE TABLE Antworten (Datei Text(64)); INSERT INTO TabName VALUES ('Antworten')"
        << "Antworten" << "" << "Tabelle des Programms";
    QTest::newRow("class's lists listed as a file")
        << "frmLösch" << "CREATE TABLE Klassenlisten (Datei Text(64)); INSERT INTO TabName VALUES ('Klassenlisten')"
        << "Klassenlisten" << "" << "Tabelle des Programms";
    // The real registry is renamed and a view takes its place, so the database is refused.
    QTest::newRow("registry is a view")
        << "frmKLösch" << "ALTER TABLE TabName2 RENAME TO Alt; CREATE VIEW TabName2 AS SELECT TabName FROM Alt"
        << Conjugation << "" << "keine gültige Sprachwabe-Datenbank";
    // The conjugation sample is also put in the vocabulary registry, so dropping it from there is
    // refused.
    QTest::newRow("file of both kinds")
        << "frmLösch" << "INSERT INTO TabName VALUES ('Beispiel_Verben')" << Conjugation << ""
        << "auch in der Liste der Konjugationsdateien";
}

void tst_FileDialogs::refusedDropChangesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, listed);
    QFETCH(QString, chosen);
    QFETCH(QString, meanwhile);
    QFETCH(QString, reason);
    Fixture fx;
    LastFileName = QStringLiteral("Vorher");
    for (const QString &statement : listed.split(QLatin1String("; "), Qt::SkipEmptyParts))
        fx.exec(statement);

    Forms::show(window);
    auto *box = control<QComboBox>(window, "DBCombo1");
    box->setCurrentIndex(box->findText(chosen));
    QCOMPARE(box->currentText(), chosen);
    if (!meanwhile.isEmpty())
        fx.exec(meanwhile);
    // The snapshot is taken after the meanwhile statement, so only the click itself must change
    // nothing.
    const QStringList tables = fx.tables(), vocabulary = fx.registry(QStringLiteral("TabName")),
                      conjugation = fx.registry(QStringLiteral("TabName2"));
    QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);

    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(reason), qPrintable(shown[0].text));
    QCOMPARE(loadedWindows(), QStringList{window});
    QCOMPARE(LastFileName, QStringLiteral("Vorher"));
    QCOMPARE(fx.tables(), tables);
    QCOMPARE(fx.registry(QStringLiteral("TabName")), vocabulary);
    QCOMPARE(fx.registry(QStringLiteral("TabName2")), conjugation);
}

void tst_FileDialogs::endingADeletion_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("way");

    // Every way of leaving the second window, each tried for both kinds of file.
    const QStringList ways{"Löschen", "closing window 2", "B&enden", "Ende", "every window unloaded",
                           "killed, then deleted again"};
    for (const QString &way : ways) {
        QTest::addRow("vocabulary, %s", qPrintable(way)) << "frmLösch" << "frmNamLösch" << "TabName" << Vocabulary << way;
        QTest::addRow("conjugation, %s", qPrintable(way))
            << "frmKLösch" << "frmKLöschNam" << "TabName2" << Conjugation << way;
    }
}

void tst_FileDialogs::endingADeletion()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, registry);
    QFETCH(QString, sample);
    QFETCH(QString, way);
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE Zweite (x)"));
    fx.exec(QStringLiteral("INSERT INTO %1 VALUES ('Zweite')").arg(registry));

    Forms::show(first);
    // Enter on the box takes the sample shown first and drops its table at once.
    QTest::keyClick(control(first, "DBCombo1"), Qt::Key_Return);
    QCOMPARE(LastFileName, sample);
    QVERIFY(!fx.tables().contains(sample));
    QCOMPARE(control<QLabel>(second, "Label1")->text(), sample);

    if (way == QStringLiteral("Löschen")) {
        QTest::mouseClick(control(second, "Command1"), Qt::LeftButton);
    } else {
        // Standing on another name: the dropped file's name goes all the same.
        clickPicture(second, "Image2");
        QCOMPARE(control<QLabel>(second, "Label1")->text(), QStringLiteral("Zweite"));
        if (way == QLatin1String("closing window 2")) {
            Forms::find(second)->close();
            QVERIFY(loadedWindows().isEmpty());
        } else if (way == QLatin1String("killed, then deleted again")) {
            // The program vanishes between the windows: the name is left without its
            // file, and the same windows take it out.
            Forms::discardAll();
            QCOMPARE(fx.registry(registry), QStringList({sample, "Zweite"}));
            Forms::show(first);
            // The name without a file is still listed first and can be chosen again.
            QCOMPARE(control<QComboBox>(first, "DBCombo1")->currentText(), sample);
            QTest::mouseClick(control(first, "Command1"), Qt::LeftButton);
            QCOMPARE(loadedWindows(), QStringList{second});
            QCOMPARE(control<QLabel>(second, "Label1")->text(), sample);
            QTest::mouseClick(control(second, "Command1"), Qt::LeftButton);
        } else {
            endBy(way);
        }
    }
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    // However the chain ends, the sample's name is gone and "Zweite" with its table stays.
    QCOMPARE(fx.registry(registry), QStringList{"Zweite"});
    QVERIFY(fx.tables().contains(QStringLiteral("Zweite")));
    QCOMPARE(registeredNames(fx), fileTables(fx));
}

void tst_FileDialogs::listedNameWithoutItsFileCanBeDeleted_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("listed");    // SQL before the window opens
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("meanwhile"); // SQL while the window is open

    // Columns: the three windows, SQL run before the first window opens, the name chosen, and SQL
    // run while it is open.
    QTest::newRow("table gone meanwhile")
        << "frmKLösch" << "frmKLöschNam" << "frmLöschEr" << "" << Conjugation << "DROP TABLE Beispiel_Verben";
    QTest::newRow("left by an older program")
        << "frmLösch" << "frmNamLösch" << "frmLöschOK" << "INSERT INTO TabName VALUES ('Verwaist')" << "Verwaist" << "";
    // A registered name with a semicolon, which matches no table.
    QTest::newRow("name no file can have")
        << "frmKLösch" << "frmKLöschNam" << "frmLöschEr" << "INSERT INTO TabName2 VALUES ('x; DROP TABLE TabName')"
        << "x; DROP TABLE TabName" << "";
}

void tst_FileDialogs::listedNameWithoutItsFileCanBeDeleted()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);
    QFETCH(QString, listed);
    QFETCH(QString, chosen);
    QFETCH(QString, meanwhile);
    Fixture fx;
    if (!listed.isEmpty())
        fx.exec(listed);
    Forms::show(first);
    auto *box = control<QComboBox>(first, "DBCombo1");
    box->setCurrentIndex(box->findText(chosen));
    if (!meanwhile.isEmpty())
        fx.exec(meanwhile);
    // Taken after the meanwhile statement, to prove no file table is dropped afterwards.
    const QStringList tables = fileTables(fx);

    // Nothing to drop: straight on to the second window, and the name goes.
    QTest::mouseClick(control(first, "Command1"), Qt::LeftButton);
    // With no table to drop, the first window goes straight on to the second with the chosen name.
    QCOMPARE(loadedWindows(), QStringList{second});
    QCOMPARE(control<QLabel>(second, "Label1")->text(), chosen);
    QTest::mouseClick(control(second, "Command1"), Qt::LeftButton);
    QCOMPARE(loadedWindows(), QStringList{third});
    QVERIFY(control<QLabel>(third, "Label1")->text().contains(chosen));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    QCOMPARE(fileTables(fx), tables);
    // The registry ends without the name, matching the file tables again.
    QCOMPARE(registeredNames(fx), fileTables(fx));
}

SPRACHWABE_TEST_MAIN(tst_FileDialogs)
#include "tst_filedialogs.moc"
