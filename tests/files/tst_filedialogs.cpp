#include "support/fixture.h"

#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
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
    explicit Probe(const QString &name) : Form(name) {}
    static inline QStringList opened;

protected:
    void load() override { opened.append(name() + QLatin1Char('=') + CurrentTable); }
};

template <class T = QWidget>
T *control(const QString &window, const char *name)
{
    Form *form = Forms::find(window);
    return form ? form->findChild<T *>(QString::fromUtf8(name)) : nullptr;
}

QStringList loadedWindows()
{
    QStringList names;
    for (Form *f : Forms::loaded())
        names.append(f->name());
    names.sort();
    return names;
}

// Types as the pupil does, umlauts included (keyClicks knows ASCII only).
void type(QWidget *box, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void clickPicture(const QString &window, const char *name)
{
    QTest::mouseClick(control(window, name), Qt::LeftButton);
}

const QString Vocabulary = QStringLiteral("Beispiel_Lektion1");
const QString Conjugation = QStringLiteral("Beispiel_Verben");
} // namespace

class tst_FileDialogs : public QObject {
    Q_OBJECT
private slots:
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

    void deletion_data();
    void deletion();
    void closingWindowTwoTakesTheNameOut_data();
    void closingWindowTwoTakesTheNameOut();
    void refusedDropChangesNothing_data();
    void refusedDropChangesNothing();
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
    fx.exec(QStringLiteral("INSERT INTO %1 VALUES ('Zweite'), ('Dritte')").arg(registry));
    const QStringList names{first, QStringLiteral("Zweite"), QStringLiteral("Dritte")};

    Forms::show(dialog);
    auto *box = control<QComboBox>(dialog, "DBCombo1");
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
    QCOMPARE(loadedWindows(), QStringList{target});

    // With the target open, another choice still reaches CurrentTable, but the
    // target keeps the table it opened on.
    Forms::show(dialog);
    box = control<QComboBox>(dialog, "DBCombo1");
    box->setCurrentIndex(2);
    QTest::mouseClick(control(dialog, "Command1"), Qt::LeftButton);
    QCOMPARE(CurrentTable, QStringLiteral("Dritte"));
    QCOMPARE(Probe::opened.size(), 1);
    QCOMPARE(loadedWindows(), QStringList{target});

    QCOMPARE(fx.registry(registry), names);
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
    fx.exec(QStringLiteral("DELETE FROM %1").arg(registry));
    const QStringList tables = fx.tables();

    Forms::show(window);
    QCOMPARE(control<QComboBox>(window, "DBCombo1")->count(), 0);
    QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);

    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("noch keine ") + kind), qPrintable(shown[0].text));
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
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(txtName, Qt::Key_Backspace);
    type(txtName, name);
    QCOMPARE(fx.registry(registry), before);

    if (byEnter)
        QTest::keyClick(txtName, Qt::Key_Return);
    else
        QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);

    QCOMPARE(fx.columns(name), columns);
    QVERIFY(fx.rows(name).isEmpty());
    QCOMPARE(fx.registry(registry), before + QStringList{name});
    QCOMPARE(fx.registry(otherRegistry), other);
    QCOMPARE(LastFileName, name);
    QCOMPARE(loadedWindows(), QStringList{success});
    QCOMPARE(control<QLabel>(success, "Label1")->text(), message);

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

    QTest::newRow("empty") << "frmErstell" << "" << "Namen";
    QTest::newRow("blank") << "frmErstell" << "Lektion 3" << "Leerzeichen";
    QTest::newRow("hyphen") << "frmKErst" << "être-avoir" << "„-“";
    QTest::newRow("keyword") << "frmErstell" << "Select" << "reserviert";
    QTest::newRow("too long") << "frmKErst" << QString(65, QLatin1Char('v')) << "64";
    QTest::newRow("existing file") << "frmErstell" << Vocabulary << "schon";
    QTest::newRow("existing file of the other kind") << "frmKErst" << Vocabulary << "schon";
    QTest::newRow("registry") << "frmKErst" << "TabName2" << "Verzeichnis";
    QTest::newRow("injection") << "frmErstell" << "x([a] Text);DROP TABLE TabName" << "nicht erlaubt";
}

void tst_FileDialogs::refusedNameChangesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Fixture fx;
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
    type(txtName, QStringLiteral("Richtig"));
    QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);
    QCOMPARE(LastFileName, QStringLiteral("Richtig"));
    QCOMPARE(fx.registry(QStringLiteral("TabName")).size() + fx.registry(QStringLiteral("TabName2")).size(),
             vocabulary.size() + conjugation.size() + 1);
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
    for (const char *t : {"Erste", "Zweite"})
        fx.exec(QStringLiteral("CREATE TABLE %1 (x)").arg(QString::fromUtf8(t)));
    fx.exec(QStringLiteral("INSERT INTO %1 VALUES ('Erste'), ('Zweite')").arg(registry));
    const QStringList other = fx.registry(otherRegistry);
    QStringList tables = fx.tables();
    const auto label = [&] { return control<QLabel>(second, "Label1")->text(); };

    // Window 1 drops the chosen table at once.
    Forms::show(first);
    control<QComboBox>(first, "DBCombo1")->setCurrentIndex(1);
    QTest::mouseClick(control(first, "Command1"), Qt::LeftButton);
    tables.removeOne(QStringLiteral("Erste"));
    QCOMPARE(fx.tables(), tables);
    QCOMPARE(LastFileName, QStringLiteral("Erste"));
    QCOMPARE(loadedWindows(), QStringList{second});

    // Window 2 starts on the dropped file's name, centred between the arrows.
    QCOMPARE(label(), QStringLiteral("Erste"));
    auto *name = control<QLabel>(second, "Label1");
    QVERIFY(name->width() >= name->sizeHint().width());
    QVERIFY(qAbs(name->geometry().center().x() - twips::rect(1560, 960, 375, 300).center().x()) <= 1);

    // Paging stops at the last row; another name is refused and stays listed.
    clickPicture(second, "Image2");
    QCOMPARE(label(), QStringLiteral("Zweite"));
    clickPicture(second, "Image2");
    QCOMPARE(label(), QStringLiteral("Zweite"));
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

    QTest::mouseClick(control(second, "Command1"), Qt::LeftButton);
    QCOMPARE(fx.registry(registry), QStringList({sample, "Zweite"}));
    QCOMPARE(loadedWindows(), QStringList{third});
    QCOMPARE(control<QLabel>(third, "Label1")->text(), message);

    QTest::keyClick(control(third, "Command1"), Qt::Key_Return);
    QVERIFY(loadedWindows().isEmpty());
    QCOMPARE(fx.tables(), tables);
    QCOMPARE(fx.registry(otherRegistry), other);
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_FileDialogs::closingWindowTwoTakesTheNameOut_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("sample");

    QTest::newRow("conjugation") << "frmKLösch" << "frmKLöschNam" << "TabName2" << Conjugation;
    QTest::newRow("vocabulary") << "frmLösch" << "frmNamLösch" << "TabName" << Vocabulary;
}

void tst_FileDialogs::closingWindowTwoTakesTheNameOut()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, registry);
    QFETCH(QString, sample);
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE Zweite (x)"));
    fx.exec(QStringLiteral("INSERT INTO %1 VALUES ('Zweite')").arg(registry));

    Forms::show(first);
    QTest::keyClick(control(first, "DBCombo1"), Qt::Key_Return);
    QCOMPARE(LastFileName, sample);
    clickPicture(second, "Image2");
    QCOMPARE(control<QLabel>(second, "Label1")->text(), QStringLiteral("Zweite"));

    // Closed by its title bar while standing on another name: the dropped file's
    // name goes all the same, the other one stays.
    Forms::find(second)->close();
    QVERIFY(loadedWindows().isEmpty());
    QCOMPARE(fx.registry(registry), QStringList{"Zweite"});
    QVERIFY(fx.tables().contains(QStringLiteral("Zweite")));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_FileDialogs::refusedDropChangesNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("listed");   // SQL before the window opens
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("meanwhile"); // SQL while the window is open
    QTest::addColumn<QString>("reason");

    QTest::newRow("name taken out meanwhile")
        << "frmLösch" << "" << Vocabulary << "DELETE FROM TabName" << "nicht mehr in der Liste";
    QTest::newRow("table already gone")
        << "frmKLösch" << "" << Conjugation << "DROP TABLE Beispiel_Verben" << "gibt es in der Datenbank nicht";
    QTest::newRow("registry listed as a file")
        << "frmLösch" << "INSERT INTO TabName VALUES ('TabName2')" << "TabName2" << "" << "Verzeichnis";
    QTest::newRow("injection listed as a file")
        << "frmKLösch" << "INSERT INTO TabName2 VALUES ('x; DROP TABLE TabName')" << "x; DROP TABLE TabName" << ""
        << "nicht erlaubt";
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
    if (!listed.isEmpty())
        fx.exec(listed);

    Forms::show(window);
    auto *box = control<QComboBox>(window, "DBCombo1");
    box->setCurrentIndex(box->findText(chosen));
    QCOMPARE(box->currentText(), chosen);
    if (!meanwhile.isEmpty())
        fx.exec(meanwhile);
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

SPRACHWABE_TEST_MAIN(tst_FileDialogs)
#include "tst_filedialogs.moc"
