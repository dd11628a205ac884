/*
 * Tests the conjugation help window Konjugationshilfe: its layout and keyboard order, and how it
 * looks up a typed verb in the chosen tense. It also covers how the help fills the empty boxes of
 * the entry window frmKEing, checks one group or a whole conjugation file, and offers German
 * meanings. Before every test, init points Conjugator and GermanSense back at their default
 * folders, so a test that aims them at an empty temporary folder does not spill into the next one.
 * Most tests build a file through Fixture, then open frmKEing with openEntry and the help with
 * openHelp. They act through keyboard or mouse and compare labels, the result list, the stored
 * rows and the message boxes recorded by MessageBoxTesting.
 */
#include "conjugation/conjugationfiles.h"
#include "support/controlrow.h"
#include "support/fixture.h"

#include "conjugation/Konjugationshilfe.h"
#include "conjugation/translation.h"
#include "conjugation/frmKAbfr.h"
#include "conjugation/frmKEing.h"
#include "platform/messagebox.h"
#include "shell/frmMain.h"
#include "shell/startup.h"
#include "shell/mainform.h"
#include "store/sharedvariables.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// The conjugation file every test writes and reads back.
const QString File = QStringLiteral("Verben");

// "a;b;c" → its fields; "-" stands for a box left alone.
QStringList fields(const char *text) { return QString::fromUtf8(text).split(u';'); }

frmKEing *openEntry(const Fixture &fx, const QList<Group> &groups)
{
    // The file is made and chosen as the current table before the entry window is shown.
    makeConjugationFile(fx, File, groups);
    CurrentTable = File;
    frmKEing *w = Forms::show<frmKEing>();
    // Only a warning: a window that never becomes active lets the test go on and fail at its own
    // checks.
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the entry window did not become active");
    return w;
}

Konjugationshilfe *openHelp()
{
    Konjugationshilfe *h = Forms::show<Konjugationshilfe>();
    if (!QTest::qWaitForWindowActive(h))
        qWarning("the conjugation help did not become active");
    return h;
}

void typeVerb(Konjugationshilfe *h, const QString &verb)
{
    // Cleared first, so the new verb replaces the old one instead of being appended to it.
    h->txtInfinitiv->clear();
    typeText(h->txtInfinitiv, verb);
}

QList<QLineEdit *> entryBoxes(frmKEing *w)
{
    // The eight boxes in the file's column order: infinitive, translation (Text1), then the six
    // persons; the fields() rows in takeOver and checkEntryGroup follow this order.
    return {w->txtInf, w->Text1, w->txtje, w->txttu, w->txtil, w->txtnous, w->txtvous, w->txtils};
}

QStringList listed(Konjugationshilfe *h)
{
    QStringList lines;
    for (int i = 0; i < h->lstErgebnis->count(); ++i)
        lines << h->lstErgebnis->item(i)->text();
    return lines;
}

// Removes every '&', so a mnemonic caption such as "&Prüfen" compares as "Prüfen".
QString plain(QString caption) { return caption.remove(u'&'); }
} // namespace

class tst_Konjugationshilfe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void init()
    {
        // Undoes earlier tests that aimed these singletons at empty temporary folders.
        Conjugator::instance().setDataFolder(Conjugator::defaultDataFolder());
        GermanSense::instance().setFolder(GermanSense::defaultFolder());
    }
    void places_data();
    void places();
    void windowAsDesigned();
    void reachedFromTheMenuByKeyboardAndNotReadBefore();
    void lookUp_data();
    void lookUp();
    void takeOver_data();
    void takeOver();
    void buttonsFollowTheEntryWindow();
    void checkEntryGroup_data();
    void checkEntryGroup();
    void checkFile();
    void fileMixingPronounStylesIsNamed();
    void conjugatorMissing();
    void translationMeanings_data();
    void translationMeanings();
    void translationChosenTakenOverAndKept();
    void filledGroupDrilledRight();
    void damagedDatabase();
};

// The controls' places, in twips; the window itself is a row of
// tests/windows/tst_geometry.cpp.
void tst_Konjugationshilfe::places_data()
{
    // Each rectangle is left, top, width, height in twips; the six person labels, for example,
    // stand 330 twips apart, 15 more than their height of 315.
    addControlRows({
        {"Konjugationshilfe", "Label1", {120, 180, 1215, 255}},
        {"Konjugationshilfe", "txtInfinitiv", {1440, 120, 1935, 375}},
        {"Konjugationshilfe", "Label2", {3480, 180, 795, 255}},
        {"Konjugationshilfe", "cboZeit", {4320, 120, 2295, 375}},
        {"Konjugationshilfe", "lblJe", {360, 720, 6255, 315}},
        {"Konjugationshilfe", "lblTu", {360, 1050, 6255, 315}},
        {"Konjugationshilfe", "lblIl", {360, 1380, 6255, 315}},
        {"Konjugationshilfe", "lblNous", {360, 1710, 6255, 315}},
        {"Konjugationshilfe", "lblVous", {360, 2040, 6255, 315}},
        {"Konjugationshilfe", "lblIls", {360, 2370, 6255, 315}},
        {"Konjugationshilfe", "lblMeldung", {120, 2760, 6495, 495}},
        {"Konjugationshilfe", "Label3", {120, 3360, 1215, 255}},
        {"Konjugationshilfe", "txtUebers", {1440, 3300, 2895, 375}},
        {"Konjugationshilfe", "cboBedeutung", {4440, 3300, 2175, 375}},
        {"Konjugationshilfe", "Label4", {120, 3840, 1215, 255}},
        {"Konjugationshilfe", "cboPrüfen", {1440, 3780, 5175, 375}},
        {"Konjugationshilfe", "cmdÜbernehmen", {120, 4320, 2055, 495}},
        {"Konjugationshilfe", "cmdPrüfen", {2340, 4320, 2055, 495}},
        {"Konjugationshilfe", "cmdSchließen", {4560, 4320, 2055, 495}},
        {"Konjugationshilfe", "lblHinweis", {120, 4920, 6495, 495}},
        {"Konjugationshilfe", "lstErgebnis", {120, 5460, 6495, 1815}},
    });
}

void tst_Konjugationshilfe::places()
{
    QFETCH(ControlRow, row);
    checkControlRow(row);
}

void tst_Konjugationshilfe::windowAsDesigned()
{
    Fixture fx;
    Konjugationshilfe *h = openHelp();
    QVERIFY(h->isWindow());
    QCOMPARE(plain(h->cmdÜbernehmen->text()), QStringLiteral("Übernehmen"));
    QCOMPARE(plain(h->cmdPrüfen->text()), QStringLiteral("Prüfen"));
    QStringList tenses;
    for (int i = 0; i < h->cboZeit->count(); ++i)
        tenses << h->cboZeit->itemText(i);
    QCOMPARE(tenses, QStringList({"présent", "imparfait", "passé composé", "plus-que-parfait", "futur simple",
                                  "futur composé", "conditionnel présent", "subjonctif présent", "passé simple"}));
    // "présent" is preselected when the window opens.
    QCOMPARE(h->cboZeit->currentIndex(), 0);
    QCOMPARE(plain(h->Label2->text()), QStringLiteral("Zeitform"));
    QCOMPARE(h->cboZeit->accessibleName(), QStringLiteral("Zeitform"));
    // The files to check: the entry window's group, then the conjugation files.
    QCOMPARE(h->cboPrüfen->itemText(0), QStringLiteral("Gruppe im Eingabefenster"));
    QCOMPARE(h->cboPrüfen->itemText(1), QStringLiteral("Beispiel_Verben"));
    // The infinitive box has the focus from the start.
    QCOMPARE(h->focusWidget(), h->txtInfinitiv);
    for (QWidget *w : std::initializer_list<QWidget *>{h->txtInfinitiv, h->cboZeit, h->txtUebers, h->cboBedeutung,
                                                       h->cboPrüfen, h->lstErgebnis})
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    // The keyboard reaches everything in reading order; the forms are tab stops for
    // screen readers. Without an entry window "Übernehmen" is left out.
    typeVerb(h, QStringLiteral("aimer"));
    // A file is chosen so that cmdPrüfen is enabled and takes part in the tab order.
    h->cboPrüfen->setCurrentIndex(1);
    h->txtInfinitiv->setFocus();
    QStringList order;
    // Fourteen Tab presses record fourteen stops; the six person labels are stops between cboZeit
    // and txtUebers, and cmdÜbernehmen is absent without an entry window.
    for (int i = 0; i < 14; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, QStringList({"txtInfinitiv", "cboZeit", "lblJe", "lblTu", "lblIl", "lblNous", "lblVous", "lblIls",
                                 "txtUebers", "cboBedeutung", "cboPrüfen", "cmdPrüfen", "cmdSchließen",
                                 "lstErgebnis"}));
    // Escape closes the window like its close button.
    QTest::keyClick(h->txtInfinitiv, Qt::Key_Escape);
    // Escape unloads the form, not just hides it.
    QVERIFY(!Forms::isLoaded(QStringLiteral("Konjugationshilfe")));
}

// The conjugator is read when the help is first opened, never at start-up; from
// the keyboard the help is Alt+K, H.
void tst_Konjugationshilfe::reachedFromTheMenuByKeyboardAndNotReadBefore()
{
    Fixture fx;
    Main();
    auto *main = qobject_cast<frmMain *>(MainForm.data());
    QVERIFY(QTest::qWaitForWindowActive(main));
    // Start-up has run, yet the conjugator is still NotLoaded; it is Ready only after the help has
    // opened.
    QCOMPARE(Conjugator::instance().status(), Conjugator::Status::NotLoaded);

    QTest::keyClick(main, Qt::Key_K, Qt::AltModifier);
    // The menu opens as a popup once events are processed, so the check polls for it.
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("mnuKonj"));
    // Last of the menu's entries but the Lernkartei's two.
    const QList<QAction *> entries = menu->actions();
    // size() - 3 picks the third entry from the end, leaving the two that follow it.
    QCOMPARE(entries.at(entries.size() - 3)->text(), QStringLiteral("Konjugations&hilfe…"));
    QTest::keyClick(menu, Qt::Key_H);
    QTRY_VERIFY(Forms::find<Konjugationshilfe>() && Forms::find<Konjugationshilfe>()->isVisible());
    QCOMPARE(Conjugator::instance().status(), Conjugator::Status::Ready);
    // The main window is deleted and the global reset, so the next test starts without one.
    delete MainForm;
    MainForm = nullptr;
}

void tst_Konjugationshilfe::lookUp_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tense"); // as "Zeitform" offers it
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("message");

    // The message expected wherever a person shows two forms separated by " / ".
    const QString both = QStringLiteral("Wo zwei Formen stehen, sind beide richtig; „Übernehmen“ nimmt die erste.");
    // Typed with a capital letter and a trailing space; the forms come out as for "aimer".
    QTest::newRow("aimer") << "Aimer " << "présent"
                           << QStringList{"j'aime", "tu aimes", "il/elle aime", "nous aimons", "vous aimez",
                                          "ils/elles aiment"}
                           << QString();
    // Typed with a typographic apostrophe; the forms are shown with a plain one.
    QTest::newRow("s'appeler imparfait")
        << "s’appeler" << "imparfait"
        << QStringList{"je m'appelais", "tu t'appelais", "il/elle s'appelait", "nous nous appelions",
                       "vous vous appeliez", "ils/elles s'appelaient"}
        << QString();
    QTest::newRow("payer futur") << "payer" << "futur simple"
                                 << QStringList{"je paierai / payerai", "tu paieras / payeras", "il/elle paiera / payera",
                                                "nous paierons / payerons", "vous paierez / payerez",
                                                "ils/elles paieront / payeront"}
                                 << both;
    // Only "je peux" is shown for the first person.
    QTest::newRow("pouvoir: the literary form left out") << "pouvoir" << "présent"
                                                         << QStringList{"je peux", "tu peux", "il/elle peut",
                                                                        "nous pouvons", "vous pouvez",
                                                                        "ils/elles peuvent"}
                                                         << QString();
    // A dash stands for each person without a form; only the third person singular has one.
    QTest::newRow("falloir subjonctif")
        << "falloir" << "subjonctif présent"
        << QStringList{"que je –", "que tu –", "qu'il faille", "que nous –", "que vous –", "qu'ils/elles –"} << QString();
    // With the auxiliary être the participle shows its agreement marks, and the third persons
    // split into masculine and feminine.
    QTest::newRow("aller passé composé")
        << "aller" << "passé composé"
        << QStringList{"je suis allé(e)", "tu es allé(e)", "il est allé / elle est allée", "nous sommes allé(e)s",
                       "vous êtes allé(e)(s)", "ils sont allés / elles sont allées"}
        << QString();
    QTest::newRow("manger plus-que-parfait")
        << "manger" << "plus-que-parfait"
        << QStringList{"j'avais mangé", "tu avais mangé", "il/elle avait mangé", "nous avions mangé", "vous aviez mangé",
                       "ils/elles avaient mangé"}
        << QString();
    QTest::newRow("se lever passé composé")
        << "se lever" << "passé composé"
        << QStringList{"je me suis levé(e)", "tu t'es levé(e)", "il s'est levé / elle s'est levée",
                       "nous nous sommes levé(e)s", "vous vous êtes levé(e)(s)", "ils se sont levés / elles se sont levées"}
        << QString();
    QTest::newRow("s'asseoir futur composé")
        << "s'asseoir" << "futur composé"
        << QStringList{"je vais m'asseoir", "tu vas t'asseoir", "il/elle va s'asseoir", "nous allons nous asseoir",
                       "vous allez vous asseoir", "ils/elles vont s'asseoir"}
        << QString();
    // Without its accent the verb is unknown: PersonCount empty labels, one per person, and the
    // message.
    QTest::newRow("etre") << "etre" << "passé composé" << QStringList(PersonCount, QString())
                          << QStringLiteral("Dieses Verb kenne ich nicht.");
}

void tst_Konjugationshilfe::lookUp()
{
    QFETCH(QString, typed);
    QFETCH(QString, tense);
    QFETCH(QStringList, shown);
    QFETCH(QString, message);
    Fixture fx;
    Konjugationshilfe *h = openHelp();
    // The tense chosen from the keyboard, as a pupil does: Alt+Z, then down the list.
    QTest::keyClick(h, Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(h->focusWidget(), h->cboZeit);
    // Down presses stop at the wanted tense or at the last entry, so a misspelled tense stops at
    // the end and fails the compare that follows.
    while (h->cboZeit->currentText() != tense && h->cboZeit->currentIndex() < h->cboZeit->count() - 1)
        QTest::keyClick(h->cboZeit, Qt::Key_Down);
    QCOMPARE(h->cboZeit->currentText(), tense);
    typeVerb(h, typed);
    QStringList texts;
    for (QLabel *l : h->lblForm)
        texts << l->text();
    QCOMPARE(texts, shown);
    QCOMPARE(h->lblMeldung->text(), message);
    // What is shown is what a screen reader reads.
    for (QLabel *l : h->lblForm)
        QCOMPARE(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name), l->text());
}

// "Übernehmen" fills only what is empty, as the columns store it, and the entry
// window writes the row as usual.
void tst_Konjugationshilfe::takeOver_data()
{
    QTest::addColumn<bool>("insertFirst");     // "Einfügen" in the entry window first
    QTest::addColumn<QStringList>("typed");    // the eight boxes in column order, "-": left alone
    QTest::addColumn<QString>("verb");         // typed into the help
    QTest::addColumn<int>("tense");            // chosen under "Zeitform"
    QTest::addColumn<QString>("translation");  // typed into the help
    QTest::addColumn<int>("filled");
    QTest::addColumn<QStringList>("stored");   // the new row as read back from the file

    // Empty file and no "Einfügen": all eight boxes are filled, the translation among them, so 8.
    QTest::newRow("empty file, nothing typed")
        << false << fields("-;-;-;-;-;-;-;-") << "s'appeler" << int(VerbTense::Present) << "heißen" << 8
        << fields("s'appeler;heißen;m'appelle;t'appelles;s'appelle;nous appelons;vous appelez;s'appellent");
    // No translation typed, so that column stays <null> and seven are filled; before the aspirate
    // h the reflexive pronoun stays unelided ("me hâte").
    QTest::newRow("new group, aspirate h")
        << true << fields("-;-;-;-;-;-;-;-") << "Se hâter " << int(VerbTense::Present) << "" << 7
        << fields("se hâter;<null>;me hâte;te hâtes;se hâte;nous hâtons;vous hâtez;se hâtent");
    // Only the four empty boxes (tu, il, nous, vous) are filled, without subject pronouns; the
    // typo "appele", "ils appellent" and the translation "rufen" stay as typed.
    QTest::newRow("partly typed, typo kept")
        << true << fields("appeler;rufen;appele;-;-;-;-;ils appellent") << "appeler" << int(VerbTense::Present) << "nennen" << 4
        << fields("appeler;rufen;appele;appelles;appelle;appelons;appelez;ils appellent");
    // Of two variant forms the first ("paie") is stored.
    QTest::newRow("variants: the first")
        << true << fields("-;bezahlen;-;-;-;-;-;-") << "payer" << int(VerbTense::Present) << "" << 7
        << fields("payer;bezahlen;paie;paies;paie;payons;payez;paient");
    // Only the third person singular has a form, so infinitive, translation and "faut" make 3; the
    // other boxes stay <null>.
    QTest::newRow("defective: boxes without a form stay empty")
        << true << fields("-;-;-;-;-;-;-;-") << "falloir" << int(VerbTense::Present) << "müssen" << 3
        << fields("falloir;müssen;<null>;<null>;faut;<null>;<null>;<null>");
    // Every box already holds text, including the wrong "aimes", so 0 are filled and nothing
    // changes.
    QTest::newRow("all typed: nothing changes")
        << true << fields("aimer;lieben;aime;aimes;aime;aimons;aimez;aimes") << "aimer" << int(VerbTense::Present) << "mögen" << 0
        << fields("aimer;lieben;aime;aimes;aime;aimons;aimez;aimes");
    // With être the participle goes into the file with its agreement mark.
    QTest::newRow("passé composé with être")
        << true << fields("-;-;-;-;-;-;-;-") << "aller" << int(VerbTense::PasseCompose) << "gehen" << 8
        << fields("aller;gehen;suis allé(e);es allé(e);est allé(e);sommes allé(e)s;êtes allé(e)(s);sont allé(e)s");
    // No translation typed, so seven boxes; the near future goes in with aller and the reflexive
    // pronoun before the infinitive.
    QTest::newRow("futur composé, reflexive")
        << true << fields("-;-;-;-;-;-;-;-") << "se lever" << int(VerbTense::FuturCompose) << "" << 7
        << fields("se lever;<null>;vais me lever;vas te lever;va se lever;allons nous lever;allez vous lever;vont se lever");
}

void tst_Konjugationshilfe::takeOver()
{
    QFETCH(bool, insertFirst);
    QFETCH(QStringList, typed);
    QFETCH(QString, verb);
    QFETCH(int, tense);
    QFETCH(QString, translation);
    QFETCH(int, filled);
    QFETCH(QStringList, stored);

    Fixture fx;
    // With insertFirst the file starts with one group and "Einfügen" is clicked, so the typed
    // boxes belong to a new second group; otherwise the file starts empty.
    const QList<Group> before = insertFirst ? QList<Group>{frenchVerbs().first()} : QList<Group>{};
    frmKEing *entry = openEntry(fx, before);
    if (insertFirst)
        QTest::mouseClick(entry->cmdEinfügen, Qt::LeftButton);
    const QList<QLineEdit *> boxes = entryBoxes(entry);
    for (int i = 0; i < boxes.size(); ++i)
        if (typed.at(i) != QLatin1String("-"))
            typeText(boxes[i], typed.at(i));

    Konjugationshilfe *h = openHelp();
    // The VerbTense value is used as the list index, so the enum must follow the order of
    // cboZeit's entries.
    h->cboZeit->setCurrentIndex(tense);
    typeVerb(h, verb);
    h->txtUebers->setText(translation);
    QVERIFY(h->cmdÜbernehmen->isEnabled());
    QTest::mouseClick(h->cmdÜbernehmen, Qt::LeftButton);
    // 0 gives the "Nichts übernommen" message; any other count n gives "n Felder übernommen.", for
    // example "4 Felder übernommen.".
    QCOMPARE(h->lblMeldung->text(), filled == 0 ? QStringLiteral("Nichts übernommen: die Felder sind schon ausgefüllt.")
                                                : QStringLiteral("%1 Felder übernommen.").arg(filled));

    // The entry window writes the group when it goes.
    QVERIFY(Forms::unload<frmKEing>());
    const QList<QStringList> rows = fx.rows(File);
    // Exactly one new row, last; with insertFirst the first group is left as it was.
    QCOMPARE(rows.size(), before.size() + 1);
    QCOMPARE(rows.last(), stored);
    if (insertFirst)
        QCOMPARE(rows.first(), frenchVerbs().first());
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

// Without an open entry window there is nothing to fill and no group to check.
void tst_Konjugationshilfe::buttonsFollowTheEntryWindow()
{
    Fixture fx;
    Konjugationshilfe *h = openHelp();
    const QString both = QStringLiteral("„Übernehmen“ und „Prüfen“ brauchen ein geöffnetes Fenster „Konjugations-Eingabe“. "
                                        "Eine Datei unter „Prüfen in“ lässt sich auch so prüfen.");
    typeVerb(h, QStringLiteral("aimer"));
    // Both buttons are off and the hint names both.
    QVERIFY(!h->cmdÜbernehmen->isEnabled());
    QVERIFY(!h->cmdPrüfen->isEnabled());
    QCOMPARE(h->lblHinweis->text(), both);
    h->cboPrüfen->setCurrentIndex(1); // a file can be checked without it
    QVERIFY(h->cmdPrüfen->isEnabled());
    QCOMPARE(h->lblHinweis->text(),
             QStringLiteral("„Übernehmen“ braucht das Fenster „Konjugations-Eingabe“; es ist nicht geöffnet."));
    h->cboPrüfen->setCurrentIndex(0);

    frmKEing *entry = openEntry(fx, {});
    // Polled, since the help notices the newly opened entry window only after events are
    // processed.
    QTRY_VERIFY(h->cmdÜbernehmen->isEnabled());
    QVERIFY(h->cmdPrüfen->isEnabled());
    QVERIFY(h->lblHinweis->text().isEmpty());
    typeVerb(h, QStringLiteral("xyzer")); // nothing to fill from an unknown verb
    QVERIFY(!h->cmdÜbernehmen->isEnabled());
    typeVerb(h, QStringLiteral("aimer"));

    QVERIFY(Forms::unload(entry->name()));
    // When the entry window goes, both buttons are off again and the hint returns; a direct
    // takeOver() call then fills nothing.
    QVERIFY(!h->cmdÜbernehmen->isEnabled());
    QVERIFY(!h->cmdPrüfen->isEnabled());
    QCOMPARE(h->lblHinweis->text(), both);
    QCOMPARE(h->takeOver(), 0);
}

// "Prüfen" on the entry window's current group names the tense it is in, or the
// nearest one and what differs; it changes nothing.
void tst_Konjugationshilfe::checkEntryGroup_data()
{
    QTest::addColumn<QStringList>("group"); // column order
    QTest::addColumn<int>("tense");         // chosen under "Zeitform"
    QTest::addColumn<QStringList>("found");

    // Tense index 0 is présent; the group matches it fully.
    QTest::newRow("all right") << fields("aimer;lieben;aime;aimes;aime;aimons;aimez;aiment") << 0
                               << QStringList{"aimer – présent: alle sechs Formen richtig"};
    // One wrong form: the nearest tense is named with the count, then a line for the person that
    // differs.
    QTest::newRow("one typo") << fields("appeler;rufen;appele;appelles;appelle;appelons;appelez;appellent") << 0
                              << QStringList{"appeler – am nächsten: présent, 1 Form falsch",
                                             "Je: „appele“ – üblich ist „appelle“"};
    // "m'assois", "t'assieds" and "vous assoyez" mix the two accepted conjugations and all count
    // as right.
    QTest::newRow("variant accepted")
        << fields("s'asseoir;sich setzen;m'assois;t'assieds;s'assoit;nous asseyons;vous assoyez;s'assoient") << 0
        << QStringList{"s'asseoir – présent: alle sechs Formen richtig"};
    // Found in imparfait although présent is chosen: the chosen tense does not limit the search.
    QTest::newRow("another tense than the one chosen") << fields("être;sein;étais;étais;était;étions;étiez;étaient") << 0
                                                       << QStringList{"être – imparfait: alle sechs Formen richtig"};
    // With être every agreement (allée, allé, allés, allé(e)(s)) is accepted, and forms with a
    // subject pronoun count as right.
    QTest::newRow("passé composé with être")
        << fields("aller;gehen;je suis allée;tu es allé;elle est allée;nous sommes allés;vous êtes allé(e)(s);"
                  "ils sont allés")
        << 0 << QStringList{"aller – passé composé: alle sechs Formen richtig"};
    QTest::newRow("plus-que-parfait, reflexive")
        << fields("se lever;aufstehen;m'étais levée;t'étais levé;s'était levé;nous étions levés;vous étiez levées;"
                  "s'étaient levé(e)s")
        << 0 << QStringList{"se lever – plus-que-parfait: alle sechs Formen richtig"};
    // Tense 2, passé composé, is chosen, yet the group is found in futur composé.
    QTest::newRow("futur composé") << fields("partir;weggehen;vais partir;vas partir;va partir;allons partir;"
                                             "allez partir;vont partir")
                                   << 2 << QStringList{"partir – futur composé: alle sechs Formen richtig"};
    // "as" for "es" and the feminine "montée" after "il" are two faults, each with its own line.
    QTest::newRow("wrong auxiliary and agreement")
        << fields("monter;hinaufgehen;suis monté;as monté;il est montée;sommes montés;êtes monté;sont montés") << 0
        << QStringList{"monter – am nächsten: passé composé, 2 Formen falsch",
                       "Tu: „as monté“ – üblich ist „es monté(e)“", "Il/Elle: „il est montée“ – üblich ist „il est monté“"};
    // An unknown verb gets one line and is not checked.
    QTest::newRow("unknown verb unchecked") << fields("xyzer;?;xyze;xyzes;xyze;xyzons;xyzez;xyzent") << 0
                                            << QStringList{"„xyzer“ nicht geprüft: Dieses Verb kenne ich nicht."};
}

void tst_Konjugationshilfe::checkEntryGroup()
{
    QFETCH(QStringList, group);
    QFETCH(int, tense);
    QFETCH(QStringList, found);
    Fixture fx;
    frmKEing *entry = openEntry(fx, {group});
    Konjugationshilfe *h = openHelp();
    // The help takes its infinitive from the entry window when it opens.
    QCOMPARE(h->txtInfinitiv->text(), group.first()); // taken from the entry window
    h->cboZeit->setCurrentIndex(tense);
    QTest::mouseClick(h->cmdPrüfen, Qt::LeftButton);
    QCOMPARE(listed(h), found);

    QStringList shown;
    // After the check, the boxes on screen and the stored row are both unchanged.
    for (QLineEdit *box : entryBoxes(entry))
        shown << box->text();
    QCOMPARE(shown, group);
    QVERIFY(Forms::unload<frmKEing>());
    QCOMPARE(fx.rows(File), QList<QStringList>{group});
}

// A whole file: a summary first, then per group the tense it is in, or the nearest
// one with a line per difference; unknown verbs unchecked.
void tst_Konjugationshilfe::checkFile()
{
    Fixture fx;
    const QList<Group> groups = {
        fields("appeler;rufen;appele;appelles;appelle;appelons;appelez;appellent"),
        fields("payer;zahlen;paye;paies;paie;payons;payez;payent"),
        fields("xyzer;?;a;b;c;d;e;f"),
        fields("venir;kommen;étais venu;étais venue;était venue;étions venus;étiez venu(e)(s);étaient venues"),
        fields("se laver;sich waschen;me lave;te lave;se lave;nous lavons;vous lavez;se lavent"),
        fields("monter;hinaufgehen;suis monté;es monté;est monté;sommes montés;êtes montés;ont monté"),
    };
    makeConjugationFile(fx, File, groups);
    Konjugationshilfe *h = openHelp();
    // Index 2 comes after the entry-group item and the sample file Beispiel_Verben.
    QCOMPARE(h->cboPrüfen->findText(File), 2);
    h->cboPrüfen->setCurrentIndex(2);
    QTest::mouseClick(h->cmdPrüfen, Qt::LeftButton);
    // 6 groups, 3 with differences (appeler, se laver, monter), 1 unchecked (xyzer); in a file
    // check each difference line starts with its verb.
    QCOMPARE(listed(h), QStringList({"Verben: 6 Gruppen in allen Zeitformen geprüft, 3 mit Abweichungen, 1 nicht geprüft.",
                                     "appeler – am nächsten: présent, 1 Form falsch",
                                     "appeler, Je: „appele“ – üblich ist „appelle“",
                                     "payer – présent: alle sechs Formen richtig",
                                     "„xyzer“ nicht geprüft: Dieses Verb kenne ich nicht.",
                                     "venir – plus-que-parfait: alle sechs Formen richtig",
                                     "se laver – am nächsten: présent, 1 Form falsch",
                                     "se laver, Tu: „te lave“ – üblich ist „te laves“",
                                     "monter – am nächsten: passé composé, 1 Form falsch",
                                     "monter, Ils/Elles: „ont monté“ – üblich ist „sont monté(e)s“"}));
    QList<QStringList> stored;
    for (const Group &g : groups)
        stored << g;
    // Checking a file leaves its rows unchanged.
    QCOMPARE(fx.rows(File), stored);

    // The delivered sample writes its forms without the pronoun, all of it alike.
    h->cboPrüfen->setCurrentIndex(1);
    QTest::mouseClick(h->cmdPrüfen, Qt::LeftButton);
    const QStringList sample = listed(h);
    QCOMPARE(sample.first(), QStringLiteral("Beispiel_Verben: 10 Gruppen in allen Zeitformen geprüft, 0 mit Abweichungen, "
                                            "0 nicht geprüft."));
    // The summary plus one line for each of the sample's ten groups.
    QCOMPARE(sample.size(), 11);
    for (const QString &line : sample.mid(1))
        QVERIFY2(line.endsWith(QStringLiteral(" – présent: alle sechs Formen richtig")), qPrintable(line));
}

// A file that writes some groups with their subject pronouns and others without is
// named, with the groups of each style; a reflexive verb's "nous lavons" is no sign.
void tst_Konjugationshilfe::fileMixingPronounStylesIsNamed()
{
    Fixture fx;
    makeConjugationFile(fx, File,
                        {fields("être;sein;je suis;tu es;il est;nous sommes;vous êtes;ils sont"),
                         fields("avoir;haben;j'ai;tu as;elle a;nous avons;vous avez;elles ont"),
                         fields("finir;beenden;finis;finis;finit;finissons;finissez;finissent"),
                         fields("se laver;sich waschen;me lave;te lave;se lave;nous lavons;vous lavez;se lavent")});
    Konjugationshilfe *h = openHelp();
    h->cboPrüfen->setCurrentIndex(h->cboPrüfen->findText(File));
    QTest::mouseClick(h->cmdPrüfen, Qt::LeftButton);
    const QStringList lines = listed(h);
    // value(1) is the line right after the summary; if it is missing, value gives an empty string
    // and the compare fails instead of crashing.
    QCOMPARE(lines.value(1), QStringLiteral("Verben mischt Formen mit Pronomen (être, avoir) und ohne (finir, se laver). "
                                            "Die Lernkartei nimmt beides, „Konjugationsgruppe lernen“ nur genau das "
                                            "Gespeicherte."));

    // One style throughout: no such line.
    fx.exec(QStringLiteral("DELETE FROM Verben WHERE Infinitiv IN ('être', 'avoir')"));
    // Only finir and se laver remain, both without subject pronouns.
    QTest::mouseClick(h->cmdPrüfen, Qt::LeftButton);
    for (const QString &line : listed(h))
        QVERIFY2(!line.contains(QStringLiteral("mischt")), qPrintable(line));
}

// Without the conjugator's lists the help says so; nothing else is touched.
void tst_Konjugationshilfe::conjugatorMissing()
{
    Fixture fx;
    QTemporaryDir nothing;
    // An empty temporary folder stands for a missing conjugator; init restores the default for the
    // next test.
    Conjugator::instance().setDataFolder(nothing.path());
    frmKEing *entry = openEntry(fx, {});
    // A verb in the entry window gives the help something to look up, which it cannot do here.
    typeText(entry->txtInf, QStringLiteral("aimer"));
    Konjugationshilfe *h = openHelp();
    QCOMPARE(h->lblMeldung->text(),
             QStringLiteral("Der Konjugator ist nicht installiert. Die übrigen Fenster arbeiten wie immer."));
    for (QLabel *l : h->lblForm)
        QVERIFY(l->text().isEmpty());
    QVERIFY(!h->cmdÜbernehmen->isEnabled());
    QVERIFY(!h->cmdPrüfen->isEnabled());
    QVERIFY(h->cmdSchließen->isEnabled());
    typeVerb(h, QStringLiteral("être"));
    // A direct takeOver() call fills nothing either.
    QCOMPARE(h->takeOver(), 0);
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    // The entry window goes on as usual.
    QVERIFY(Forms::unload<frmKEing>());
    // The entry window still stores its single row with the typed infinitive.
    QCOMPARE(fx.rows(File).size(), 1);
    QCOMPARE(fx.rows(File).first().first(), QStringLiteral("aimer"));
}

// The dictionary's meanings of the verb, each once and without sense numbers, are
// offered to choose from; the translation box stays empty until the pupil chooses.
void tst_Konjugationshilfe::translationMeanings_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("meanings"); // joined by "|"
    QTest::newRow("one sense") << "laver" << "waschen|spülen";
    // Meanings of the later senses follow those of the first, in the dictionary's order.
    QTest::newRow("common word after the first sense") << "faire"
                                                       << "eintreten|geschehen|passieren|lassen|machen|tun|treiben";
    QTest::newRow("repeated meanings once") << "manger" << "genießen|speisen|verzehren|essen|fressen";
    QTest::newRow("sense numbers dropped") << "venir" << "kommen|vorkommen";
    QTest::newRow("unnumbered first sense") << "parler" << "sprechen|reden";
    // Capitalised "Être" gives the verb's meanings, not the noun's.
    QTest::newRow("verb, not noun") << "Être" << "sein|werden";
    QTest::newRow("reflexive listed") << "se hâter" << "eilen";
    // The bare verb's meanings, each with "sich " put in front.
    QTest::newRow("reflexive from the bare verb") << "se laver" << "sich waschen|sich spülen";
    // An unknown verb offers nothing, and the list is then disabled.
    QTest::newRow("unknown") << "xyzer" << "";
}

void tst_Konjugationshilfe::translationMeanings()
{
    QFETCH(QString, verb);
    QFETCH(QString, meanings);
    Fixture fx;
    Konjugationshilfe *h = openHelp();
    typeVerb(h, verb);
    QStringList offered;
    for (int i = 0; i < h->cboBedeutung->count(); ++i)
        offered << h->cboBedeutung->itemText(i);
    QCOMPARE(offered.join(u'|'), meanings);
    QCOMPARE(h->cboBedeutung->isEnabled(), !meanings.isEmpty());
    // No meaning is preselected, so the translation box stays empty.
    QCOMPARE(h->cboBedeutung->currentIndex(), -1);
    QVERIFY(h->txtUebers->text().isEmpty());
}

// The meaning chosen goes into the entry window's translation box and goes with its
// verb; what the pupil writes instead stays, and without the dictionary nothing is offered.
void tst_Konjugationshilfe::translationChosenTakenOverAndKept()
{
    Fixture fx;
    openEntry(fx, {});
    Konjugationshilfe *h = openHelp();
    typeVerb(h, QStringLiteral("faire"));
    QVERIFY(h->txtUebers->text().isEmpty());
    h->cboBedeutung->setFocus();
    // Five Down presses from index -1 reach index 4: eintreten 0, geschehen 1, passieren 2, lassen
    // 3, machen 4.
    for (int i = 0; i < 5; ++i) // to "machen", as from the keyboard
        QTest::keyClick(h->cboBedeutung, Qt::Key_Down);
    QCOMPARE(h->txtUebers->text(), QStringLiteral("machen"));
    // Another verb drops the chosen meaning from the translation box.
    typeVerb(h, QStringLiteral("laver"));
    QVERIFY(h->txtUebers->text().isEmpty());

    typeVerb(h, QStringLiteral("hacher"));
    typeText(h->txtUebers, QStringLiteral("klein schneiden"));
    typeVerb(h, QStringLiteral("laver"));
    typeVerb(h, QStringLiteral("hacher"));
    // A translation typed by hand survives switching verbs away and back.
    QCOMPARE(h->txtUebers->text(), QStringLiteral("klein schneiden"));
    QTest::mouseClick(h->cmdÜbernehmen, Qt::LeftButton);
    QVERIFY(Forms::unload<frmKEing>());
    // Infinitive, translation and the first-person form as stored.
    QCOMPARE(fx.rows(File).first().mid(0, 3),
             QStringList({"hacher", "klein schneiden", "hache"}));

    QTemporaryDir nothing;
    // With an empty dictionary folder no meanings are offered, but the forms are still looked up.
    GermanSense::instance().setFolder(nothing.path());
    h->txtUebers->clear();
    typeVerb(h, QStringLiteral("aimer"));
    QCOMPARE(h->cboBedeutung->count(), 0);
    QVERIFY(h->txtUebers->text().isEmpty());
    QCOMPARE(h->lblForm[0]->text(), QStringLiteral("j'aime"));
}

// End to end: a reflexive verb filled by the help into a new file, then drilled in
// the quiz by typing the forms as the help showed them, is right.
void tst_Konjugationshilfe::filledGroupDrilledRight()
{
    Fixture fx;
    frmKEing *entry = openEntry(fx, {});
    Konjugationshilfe *h = openHelp();
    // A capital letter and a typographic apostrophe, stored as "s'appeler".
    typeVerb(h, QStringLiteral("S’appeler"));
    h->txtUebers->clear();
    typeText(h->txtUebers, QStringLiteral("heißen"));
    QTest::mouseClick(h->cmdÜbernehmen, Qt::LeftButton);
    // After "Fertig" the group is stored and the quiz window is found open.
    QTest::mouseClick(entry->cmdFertig, Qt::LeftButton);
    const QStringList group =
        fields("s'appeler;heißen;m'appelle;t'appelles;s'appelle;nous appelons;vous appelez;s'appellent");
    QCOMPARE(fx.rows(File), QList<QStringList>{group});

    auto *quiz = Forms::find<frmKAbfr>();
    QVERIFY(quiz);
    QCOMPARE(quiz->Text8->text(), QStringLiteral("heißen"));
    const QList<QLineEdit *> answers{quiz->Text1, quiz->Text2, quiz->Text3, quiz->Text4,
                                     quiz->Text5, quiz->Text6, quiz->Text7};
    typeText(answers[0], QStringLiteral("s'appeler"));
    for (int p = 0; p < PersonCount; ++p)
        typeText(answers[p + 1], h->lblForm[size_t(p)]->text().section(u' ', 1)); // without the subject pronoun
    bool right = false;
    // The zero timer runs once events are processed during the Return press; it records whether
    // frmRichtig appeared and closes it with its Command1.
    QTimer::singleShot(0, [&right] {
        if (Form *r = Forms::find(QStringLiteral("frmRichtig"))) {
            right = true;
            r->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        }
    });
    QTest::keyClick(quiz->focusWidget() ? quiz->focusWidget() : quiz, Qt::Key_Return);
    QVERIFY(right);
    // One answer counted right and none wrong.
    QCOMPARE(quiz->lblrichtig->text(), QStringLiteral("1"));
    QCOMPARE(quiz->lblfalsch->text(), QStringLiteral("0"));
}

// A damaged db1.mdb costs the help its file list, nothing else; a file that goes
// missing between choosing and checking is one message.
void tst_Konjugationshilfe::damagedDatabase()
{
    Fixture fx;
    Konjugationshilfe *h = openHelp();
    // Two items: the entry-group item and the sample file.
    QCOMPARE(h->cboPrüfen->count(), 2);
    h->cboPrüfen->setCurrentIndex(1);
    // The table goes after it has been chosen, so the check meets a missing file.
    fx.exec(QStringLiteral("DROP TABLE \"Beispiel_Verben\""));
    QTest::mouseClick(h->cmdPrüfen, Qt::LeftButton);
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    // Exactly one message, naming the file.
    QVERIFY(shown.first().text.startsWith(QStringLiteral("Die Konjugationsdatei „Beispiel_Verben“ kann nicht gelesen werden.")));
    QVERIFY(Forms::unload<Konjugationshilfe>());

    QFile db(fx.dbPath());
    QVERIFY(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of 'x' replace the database file.
    db.write(QByteArray(4096, 'x'));
    db.close();
    h = openHelp();
    // Only the entry-group item is left, and forms are still looked up without any message.
    QCOMPARE(h->cboPrüfen->count(), 1);
    typeVerb(h, QStringLiteral("aimer"));
    QCOMPARE(h->lblForm[0]->text(), QStringLiteral("j'aime"));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

SPRACHWABE_TEST_MAIN(tst_Konjugationshilfe)
#include "tst_konjugationshilfe.moc"
