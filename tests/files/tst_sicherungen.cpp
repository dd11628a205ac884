/*
 * Tests of the backup window, built around the Sicherungen form and the store's backup functions.
 * Each slot first builds a fresh Fixture, then shapes the backups: it deletes a file so that one
 * copy is listed as made before the deletion, cuts a copy short, or puts a plain file where the
 * backup folder belongs. Only then does it open the window, so the window reads that state. The
 * checks cover list cells, button state and hint text, and the database itself through fx.rows,
 * fx.tables and fx.registry. Message boxes are drained with MessageBoxTesting::takeShown before
 * each step whose messages are counted.
 */
#include "support/fixture.h"

#include "files/Sicherungen.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "store/backups.h"
#include "store/fileoperations.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
// Turns each top-level row into one string of its cells joined by '|', such as
// "Beispiel_Lektion1|Vokabeln|22 Wörter", so a whole list is compared in one QCOMPARE; an empty
// tree gives an empty list.
QStringList rowsOf(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c)
            cells.append(tree->topLevelItem(i)->text(c));
        out.append(cells.join(QLatin1Char('|')));
    }
    return out;
}
} // namespace

// The window of the backups: a file deleted by mistake comes back, and nothing is
// ever overwritten.
class tst_Sicherungen : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every slot, so each test starts from the prepared application.
    void initTestCase() { prepareTestApplication(); }
    void restoreAfterADeletion();
    void noCopyYet();
    void damagedCopyIsMarkedAndRefused();
    void copyNotMadeIsSaidHere();
    void escapeCloses();
};

void tst_Sicherungen::restoreAfterADeletion()
{
    Fixture fx;
    const QString lesson = QStringLiteral("Beispiel_Lektion1");
    // The rows are taken before the deletion, so that after restoring they can be compared with
    // what the file held.
    const QList<QStringList> words = fx.rows(lesson);
    dropFile(FileType::Vocabulary, lesson, fx.dbPath());
    removeFileName(FileType::Vocabulary, lesson, fx.dbPath());

    // Shown only after the deletion; the window lists the copies and their files as they are when
    // it opens.
    auto *w = Forms::show<Sicherungen>();
    QCOMPARE(w->lstKopien->topLevelItemCount(), 1);
    // The date and time columns are checked against the copy's own time, formatted the German way:
    // date in column 0, time in column 1.
    const QDateTime made = listBackups(fx.dbPath()).first().made;
    QCOMPARE(w->lstKopien->topLevelItem(0)->text(0), made.toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(w->lstKopien->topLevelItem(0)->text(1), made.toString(QStringLiteral("HH:mm:ss")));
    QCOMPARE(w->lstKopien->topLevelItem(0)->text(2), QStringLiteral("vor dem Löschen von „Beispiel_Lektion1“"));
    QCOMPARE(w->lstKopien->topLevelItem(0)->text(3), QStringLiteral("in Ordnung"));
    // A verb file counts its groups.
    QCOMPARE(rowsOf(w->lstDateien),
             (QStringList{"Beispiel_Lektion1|Vokabeln|22 Wörter", "Beispiel_Verben|Konjugation|10 Gruppen"}));
    // The name field is filled in beforehand with the name of the deleted file.
    QCOMPARE(w->txtName->text(), lesson);

    // Under its own name, while it is free.
    QTest::mouseClick(w->cmdWiederherstellen, Qt::LeftButton);
    // The restore brings back exactly the captured rows and puts the name back into TabName.
    QCOMPARE(fx.rows(lesson), words);
    QCOMPARE(fx.registry(QStringLiteral("TabName")), QStringList{lesson});
    auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             QStringLiteral("Die Datei „Beispiel_Lektion1“ ist wiederhergestellt: 22 Wörter, 0 Karten und 0 Antworten."));

    // Taken now: refused, and the pupil gives another name.
    const QStringList tables = fx.tables();
    // The same name is now taken again, so a second restore must change no table at all.
    QTest::mouseClick(w->cmdWiederherstellen, Qt::LeftButton);
    QCOMPARE(fx.tables(), tables);
    shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("nicht überschrieben")), qPrintable(shown[0].text));
    // A free name lets the same copy be restored a second time, giving two registered files with
    // the same rows.
    w->txtName->setText(QStringLiteral("Lektion_zwei"));
    QTest::mouseClick(w->cmdWiederherstellen, Qt::LeftButton);
    QCOMPARE(fx.rows(QStringLiteral("Lektion_zwei")), words);
    QCOMPARE(fx.registry(QStringLiteral("TabName")), (QStringList{lesson, QStringLiteral("Lektion_zwei")}));
    // Drained, so that this message does not count in a later step.
    MessageBoxTesting::takeShown();

    // What a screen reader hears.
    for (QWidget *control : std::initializer_list<QWidget *>{w->lstKopien, w->lstDateien, w->txtName,
                                                             w->cmdWiederherstellen, w->cmdSchließen}) {
        // A name containing '&' would be a mnemonic marker read out aloud, so it must be absent as
        // well as non-empty.
        const QString spoken = control->accessibleName();
        QVERIFY2(!spoken.isEmpty() && !spoken.contains(QLatin1Char('&')), qPrintable(control->objectName()));
    }
    // A label with a buddy names a control, and that control must still carry its own accessible
    // name.
    for (QLabel *label : w->findChildren<QLabel *>())
        if (label->buddy())
            QVERIFY(!label->buddy()->accessibleName().isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(w->lstKopien)->role(), QAccessible::Tree);
    QTest::mouseClick(w->cmdSchließen, Qt::LeftButton);
    // Closing must also remove the form from the Forms registry, not just hide it.
    QVERIFY(!Forms::find(QStringLiteral("Sicherungen")));
}

void tst_Sicherungen::noCopyYet()
{
    Fixture fx;
    auto *w = Forms::show<Sicherungen>();
    // A fresh fixture has no copy, so the list is empty, restoring is off and the hint says why.
    QCOMPARE(w->lstKopien->topLevelItemCount(), 0);
    QVERIFY(!w->cmdWiederherstellen->isEnabled());
    QVERIFY(w->lblHinweis->text().startsWith(QStringLiteral("Es gibt noch keine Sicherungskopie.")));
    // unload returns true only if the window was still loaded.
    QVERIFY(Forms::unload<Sicherungen>());
}

void tst_Sicherungen::escapeCloses()
{
    Fixture fx;
    auto *w = Forms::show<Sicherungen>();
    // The window is activated first, so the Escape key sent to the list reaches the window.
    w->activateWindow();
    QTest::keyClick(w->lstKopien, Qt::Key_Escape);
    QVERIFY(!Forms::isLoaded(QString::fromUtf8(Sicherungen::Name)));
}

void tst_Sicherungen::damagedCopyIsMarkedAndRefused()
{
    Fixture fx;
    const QString lesson = QStringLiteral("Beispiel_Lektion1");
    dropFile(FileType::Vocabulary, lesson, fx.dbPath());
    removeFileName(FileType::Vocabulary, lesson, fx.dbPath());
    const QString copy = listBackups(fx.dbPath()).first().path;
    // A newer copy cut short by hand, and a whole one beside it.
    const QString cut = backupFolder(fx.dbPath()) + QStringLiteral("/2099-01-01_08-00-00-000_9_taeglich.mdb");
    QVERIFY(QFile::copy(copy, cut));
    QFile file(cut);
    // Cutting off the last 3000 bytes leaves a file that exists but is marked "beschädigt".
    QVERIFY(file.resize(file.size() - 3000));

    auto *w = Forms::show<Sicherungen>();
    QCOMPARE(w->lstKopien->topLevelItemCount(), 2);
    QCOMPARE(w->lstKopien->topLevelItem(0)->text(3), QStringLiteral("beschädigt"));
    QCOMPARE(w->lstKopien->topLevelItem(1)->text(3), QStringLiteral("in Ordnung"));
    // The damaged copy is chosen first: nothing of it is offered, and the hint names it.
    QCOMPARE(w->lstDateien->topLevelItemCount(), 0);
    QVERIFY(!w->cmdWiederherstellen->isEnabled());
    QVERIFY2(w->lblHinweis->text().contains(QStringLiteral("2099-01-01_08-00-00-000_9_taeglich.mdb"))
                 && w->lblHinweis->text().contains(QStringLiteral("beschädigt")),
             qPrintable(w->lblHinweis->text()));
    const QStringList tables = fx.tables();
    // The refusal is checked in the database too: the set of tables stays the same.
    QVERIFY(!w->restoreChosen());
    QCOMPARE(fx.tables(), tables);
    // The whole copy gives the file back.
    w->lstKopien->setCurrentItem(w->lstKopien->topLevelItem(1));
    QVERIFY(w->cmdWiederherstellen->isEnabled());
    QVERIFY(w->restoreChosen());
    QCOMPARE(fx.rows(lesson).size(), 22);
    MessageBoxTesting::takeShown();
    QVERIFY(Forms::unload<Sicherungen>());
}

void tst_Sicherungen::copyNotMadeIsSaidHere()
{
    Fixture fx;
    // The reported state is reset at the start and at the end, so whatever this test leaves cannot
    // reach the other tests.
    BackupTesting::resetReported();
    // A file where the folder of the copies should be.
    QFile blocker(backupFolder(fx.dbPath()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!makeDailyBackupIfDue(fx.dbPath()));
    auto *w = Forms::show<Sicherungen>();
    QVERIFY2(w->lblHinweis->text().startsWith(QStringLiteral("In den Ordner"))
                 && w->lblHinweis->text().contains(QStringLiteral("kann keine Sicherungskopie geschrieben werden")),
             qPrintable(w->lblHinweis->text()));
    QVERIFY(Forms::unload<Sicherungen>());
    BackupTesting::resetReported();
}

SPRACHWABE_TEST_MAIN(tst_Sicherungen)
#include "tst_sicherungen.moc"
