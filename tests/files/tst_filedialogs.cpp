#include "support/fixture.h"

#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "store/sharedvariables.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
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

QString frameText(const Form::Frame &f)
{
    static const char *const borders[] = {"none", "single", "dialog", "sizable"};
    QStringList parts{QString::fromLatin1(borders[int(f.border)])};
    if (f.controlBox)
        parts << QStringLiteral("close");
    if (f.minButton)
        parts << QStringLiteral("min");
    if (f.maxButton)
        parts << QStringLiteral("max");
    if (f.inTaskbar)
        parts << QStringLiteral("taskbar");
    return parts.join(QLatin1Char(' '));
}

QString fontText(const QFont &f)
{
    return QStringLiteral("%1 %2%3").arg(f.family()).arg(f.pointSizeF()).arg(f.bold() ? " bold" : "");
}

QString textOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->placeholderText();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return {};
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

    void windows_data();
    void windows();
    void controls_data();
    void controls();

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

// ---- the windows as tabled -----------------------------------------------------

void tst_FileDialogs::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QSize>("size"); // twips
    QTest::addColumn<bool>("hasDefault");

    const QString fixed = QStringLiteral("single close"), dialog = QStringLiteral("dialog close"),
                  sizable = QStringLiteral("sizable close min max taskbar");
    const QList<std::tuple<const char *, const char *, QString, QSize, bool>> rows = {
        {"frmNamenEin", "Vokabeldateiname", fixed, {2715, 1740}, true},
        {"frmNamenAb", "Vokabeldateiname", dialog, {2925, 1590}, true},
        {"frmNamenAb2", "Vokabeldateiname", fixed, {2925, 1620}, true},
        {"frmNameTab", "Vokabeldateiname", fixed, {2925, 1485}, true},
        {"frmKNamEing", "Konjugationsdateiname auswählen", sizable, {3105, 1680}, true},
        {"frmKNamAb", "Konjungtionsname eingaben", sizable, {3330, 1665}, true},
        {"frmErstell", "Neue Datei erstellen", fixed, {5685, 2400}, true},
        {"frmKErst", "Neue Konjugationsdatei erstellen", sizable, {5430, 2235}, true},
        {"frmKErEr", "Erfolgreich!", sizable, {6300, 3045}, true},
        {"frmErstOK", "Konjugationsdatei erfolgreich erstellt", fixed, {6150, 3000}, true},
        {"frmLösch", "Vokabeldatei  löschen", dialog, {5475, 1920}, true},
        {"frmKLösch", "Konjugationsdatei löschen", sizable, {5295, 1995}, true},
        {"frmNamLösch", "Namen löschen", QStringLiteral("single"), {3330, 1995}, false},
        {"frmKLöschNam", "Namen löschen", sizable, {3180, 2070}, false},
        {"frmLöschOK", "Vokabeldatei erfolgreich gelöscht", fixed, {5880, 2400}, true},
        {"frmLöschEr", "Erfolgreich", sizable, {5760, 2355}, true},
    };
    for (const auto &[window, caption, frame, size, hasDefault] : rows)
        QTest::newRow(window) << QString::fromUtf8(window) << QString::fromUtf8(caption) << frame << size << hasDefault;
}

void tst_FileDialogs::windows()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, frame);
    QFETCH(QSize, size);
    QFETCH(bool, hasDefault);
    Fixture fx;
    Form *form = Forms::load(window);
    QVERIFY2(form, "the catalog does not know the window");
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(frameText(form->frame()), frame);
    QCOMPARE(form->size(), twips::size(size.width(), size.height()));

    auto *command1 = form->findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(command1);
    QCOMPARE(command1->isDefault(), hasDefault);
    // Every button speaks its name to a screen reader, and every picture is there.
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
        if (!b->objectName().isEmpty())
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
    // Picture has no meta-object of its own: find the labels, then ask.
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (auto *p = dynamic_cast<Picture *>(label)) {
            QVERIFY2(QFile::exists(p->image()), qPrintable(p->image()));
            QVERIFY(!dynamic_cast<PictureButton *>(p) || !p->accessibleName().isEmpty());
        }
    }
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_FileDialogs::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place"); // twips, in the control's parent; null: sized by its text
    QTest::addColumn<QString>("text"); // null: not checked
    QTest::addColumn<QString>("font"); // empty: not checked

    const QString label = QStringLiteral("Comic Sans MS 8.25 bold"), button = QStringLiteral("Comic Sans MS 9.75 bold"),
                  big = QStringLiteral("Comic Sans MS 10.5 bold"), sans = QStringLiteral("MS Sans Serif 8.25 bold");
    const QString vokAuswahl = QStringLiteral("Vokabeldateiname auswählen:"),
                  vokBox = QStringLiteral("Vokabeldateiname auswählen"), dbCombo = QStringLiteral("DBCombo1"),
                  weiter = QStringLiteral("Weiter"), none;
    const QList<std::tuple<const char *, const char *, QRect, QString, QString>> rows = {
        {"frmNamenEin", "Label1", {240, 120, 2370, 240}, vokAuswahl, label},
        {"frmNamenEin", "DBCombo1", {120, 480, 2412, 288}, dbCombo, none},
        {"frmNamenEin", "Command1", {720, 1080, 1095, 435}, weiter, button},
        {"frmNamenAb", "Label1", {240, 120, 2445, 240}, vokAuswahl, label},
        {"frmNamenAb", "DBCombo1", {120, 480, 2772, 288}, vokBox, none},
        {"frmNamenAb", "Command1", {840, 1080, 1095, 435}, weiter, button},
        {"frmNamenAb2", "Label1", {360, 120, 2370, 240}, vokAuswahl, label},
        {"frmNamenAb2", "DBCombo1", {120, 480, 2772, 288}, vokBox, none},
        {"frmNamenAb2", "Command1", {840, 1080, 1095, 435}, weiter, button},
        {"frmNameTab", "Label1", {120, 120, 2610, 240}, vokAuswahl, label},
        {"frmNameTab", "DBCombo1", {120, 480, 2652, 288}, dbCombo, none},
        {"frmNameTab", "Command1", {840, 960, 1095, 435}, weiter, button},
        {"frmKNamEing", "Label1", {240, 120, 2805, 240}, QStringLiteral("Konjungtionsdateiname auswählen:"), label},
        {"frmKNamEing", "DBCombo1", {240, 480, 2775, 285}, vokBox, none},
        {"frmKNamEing", "Command1", {960, 1080, 1095, 435}, weiter, button},
        {"frmKNamAb", "Label1", {360, 120, 2805, 240}, QStringLiteral("Konjugationsdateiname auswählen:"), label},
        {"frmKNamAb", "DBCombo1", {360, 480, 2775, 285}, vokBox, none},
        {"frmKNamAb", "Command1", {1080, 1080, 1095, 435}, weiter, button},

        {"frmErstell", "Frame1", {2520, 120, 2895, 975}, QStringLiteral("Name für Datei"), button},
        {"frmErstell", "txtName", {2760, 480, 2415, 375}, none, none},
        {"frmErstell", "Command1", {4080, 1680, 1335, 495}, QStringLiteral("Erstellen"), button},
        {"frmErstell", "Image1", {120, 240, 2175, 1920}, none, none},
        {"frmErstell", "Text1", {3120, 1320, 372, 288}, none, none},
        {"frmErstell", "Data1", {2760, 1680, 852, 324}, none, none},
        {"frmKErst", "Frame1", {2400, 0, 2895, 975}, QStringLiteral("Name für Datei"), button},
        {"frmKErst", "txtName", {2640, 360, 2415, 375}, none, none},
        {"frmKErst", "Command1", {3960, 1560, 1335, 495}, QStringLiteral("Erstellen"), button},
        {"frmKErst", "Image1", {0, 120, 2175, 1920}, none, none},
        {"frmKErst", "Text1", {3000, 1200, 372, 288}, none, none},
        {"frmKErst", "Data1", {2640, 1560, 852, 345}, none, none},
        {"frmKErEr", "Label1", {2760, 120, 3015, 615},
         QStringLiteral("Die Vokabeldatei Lektion_7 wurde erfolgreich erstellt."), button},
        {"frmKErEr", "Label2", {2280, 960, 3495, 1095},
         QStringLiteral("Bei neuen Vokabeldateien ist es besonders wichtig, dass ZUERST der \"Einfügen\"-Button "
                        "gedrückt werden muss, bevor man Vokabeln eingeben kann!"),
         sans},
        {"frmKErEr", "Command1", {4320, 2160, 1695, 735}, QStringLiteral("      Zur Vokabeleingabe"), button},
        {"frmKErEr", "Image1", {240, 360, 2010, 2055}, none, none},
        {"frmKErEr", "Image2", {5400, 1080, 960, 960}, none, none},
        {"frmErstOK", "Label1", {2520, 120, 3015, 615},
         QStringLiteral("Die Konjugationsdatei Lektion_7 wurde erfolgreich erstellt."), button},
        {"frmErstOK", "Label2", {2040, 960, 3495, 1095},
         QStringLiteral("Bei neuen Konjugationsdateien ist es besonders wichtig, dass ZUERST der \"Einfügen\"-Button "
                        "gedrückt werden muss, bevor man die Konjunktions- gruppe eingeben kann!"),
         sans},
        {"frmErstOK", "Command1", {3720, 2160, 2055, 735}, QStringLiteral("Zur Konjugationseingabe"), button},
        {"frmErstOK", "Image1", {0, 360, 2010, 2055}, none, none},
        {"frmErstOK", "Image2", {5160, 1080, 960, 960}, none, none},

        {"frmLösch", "Frame1", {2160, 120, 3135, 852}, QStringLiteral("Vokabeldateinamen auswählen"), label},
        {"frmLösch", "DBCombo1", {120, 360, 2892, 288}, dbCombo, none},
        {"frmLösch", "Command1", {3720, 1320, 1575, 495}, weiter, button},
        {"frmLösch", "Image1", {240, 120, 1428, 1572}, none, none},
        {"frmKLösch", "Frame1", {2040, 120, 3135, 852}, QStringLiteral("Konjugationsdateinamen auswählen"), label},
        {"frmKLösch", "DBCombo1", {120, 360, 2892, 288}, dbCombo, none},
        {"frmKLösch", "Command1", {3600, 1320, 1575, 495}, weiter, button},
        {"frmKLösch", "Image1", {120, 120, 1425, 1575}, none, none},
        {"frmNamLösch", "Label2", {240, 120, 2895, 495},
         QStringLiteral("Bitte nochmals die zu löschende Vokabeldatei auswählen!"), sans},
        {"frmNamLösch", "Image1", {120, 720, 750, 750}, none, none},
        {"frmNamLösch", "Label1", {}, none, big},
        {"frmNamLösch", "Image2", {2520, 720, 750, 750}, none, none},
        {"frmNamLösch", "Command1", {1080, 1560, 1212, 372}, QStringLiteral("Löschen"), big},
        {"frmKLöschNam", "Label2", {240, 120, 2895, 495},
         QStringLiteral("Bitte nochmals die zu löschende Konjugationsdatei auswählen!"), sans},
        {"frmKLöschNam", "Image1", {120, 720, 750, 750}, none, none},
        {"frmKLöschNam", "Label1", {}, none, big},
        {"frmKLöschNam", "Image2", {2520, 720, 750, 750}, none, none},
        {"frmKLöschNam", "Command1", {1080, 1560, 1212, 372}, QStringLiteral("Löschen"), big},
        {"frmLöschOK", "Label1", {2280, 240, 3255, 615},
         QStringLiteral("Die Vokabeldatei Lektion_7 wurde erfolgreich gelöscht."), button},
        {"frmLöschOK", "Command1", {4200, 1560, 1335, 615}, QStringLiteral("Zurück"), button},
        {"frmLöschOK", "Image1", {120, 120, 2010, 2055}, none, none},
        {"frmLöschEr", "Label1", {2280, 240, 3255, 615},
         QStringLiteral("Die Konjungtionsdatei Lektion_7 wurde erfolgreich gelöscht."), button},
        {"frmLöschEr", "Command1", {4200, 1560, 1335, 615}, QStringLiteral("Zurück"), button},
        {"frmLöschEr", "Image1", {120, 120, 2010, 2175}, none, none},
    };
    for (const auto &[window, name, place, text, font] : rows)
        QTest::addRow("%s %s", window, name) << QString::fromUtf8(window) << QString::fromUtf8(name) << place << text
                                             << font;
}

void tst_FileDialogs::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(QString, font);
    // Without a database the boxes keep the text they show until a registry fills them.
    Fixture fx(false);
    LastFileName = QStringLiteral("Lektion_7");
    Form *form = Forms::load(window);
    QVERIFY(form);
    QWidget *w = form->findChild<QWidget *>(control);
    QVERIFY2(w, qPrintable(control));
    if (!place.isNull())
        QCOMPARE(w->geometry(), twips::rect(place.x(), place.y(), place.width(), place.height()));
    if (!text.isNull())
        QCOMPARE(textOf(w), text);
    if (!font.isEmpty())
        QCOMPARE(fontText(w->font()), font);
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
