/*
 * Tests RecordView and the cursors under it, using a small window whose view over table "T" binds
 * two boxes and a label. Each test builds a fresh Fixture database, drives the view or a bare
 * RecordCursor, and then reads the table back with fx.rows. MessageBoxTesting records every box
 * the view shows and answers it with queued choices. The tests cover when edits are written,
 * column widths, moves past either end, a missing database or table, read-only combo and grid
 * views, direct connections, and two writers changing one row. The last test covers a
 * write-protected file.
 */
#include "support/fixture.h"

#include "platform/apperror.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "store/directconnection.h"
#include "store/recordcursor.h"
#include "views/recordview.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <unistd.h>

// A window with a record view over table "T" and two bound boxes.
class ViewForm : public Form {
public:
    // Passed to Form as the window's name; Forms::isLoaded looks the window up by this same
    // string.
    static constexpr const char *Name = "ViewForm";
    ViewForm() : Form(QString::fromUtf8(Name))
    {
        F = new QLineEdit(this);
        D = new QLineEdit(this);
        L = new QLabel(this);
        Data1 = new RecordView(this, QStringLiteral("Data1"));
        Data1->bindText(F, QStringLiteral("F-Vok"));
        Data1->bindText(D, QStringLiteral("D-Vok"));
        // The label is bound to the same column as F, so it follows the current row just as the
        // box does (positionsAtTheEnds checks both).
        Data1->bindLabel(L, QStringLiteral("F-Vok"));
    }
    void load() override
    {
        // Points the cursor at the fixture's database and then at the table; the view opens with
        // the window.
        Data1->cursor()->setDatabaseName(databasePath());
        Data1->cursor()->setRecordSource(table);
    }
    // Static so a test can change it before Forms::load reads it. It must be set back to "T",
    // since the value outlives the test.
    static inline QString table = QStringLiteral("T");
    QLineEdit *F, *D;
    QLabel *L;
    RecordView *Data1;
};

class tst_RecordView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }

    void writeBack_data();
    void writeBack();
    void widthIsEnforcedAndRowKeptPending();
    void closingWithTooLongTextKeepsTheWindow();
    void emptyTableHasNoCurrentRow();
    void positionsAtTheEnds();
    void missingDatabaseIs53Everywhere();
    void missingTableIsReportedByTheView();
    void comboAndGridShowTheWholeTable();
    void directConnectionReadsRowsInStoredOrder();
    void cursorWithoutWidgets();
    void typingWithoutRowStartsOne();
    void twoCursorsOnOneRow_data();
    void twoCursorsOnOneRow();
    void changedMeanwhileIsAskedInTheWindow_data();
    void changedMeanwhileIsAskedInTheWindow();
    void writeProtectedChangeCanBeDropped();
};

void tst_RecordView::writeBack_data()
{
    // A script is a list of steps separated by ';': F=/D= set a box's text,
    // next/prev/first/last/moveN move, new adds a row, del deletes, update writes pending edits.
    // "rows" is the table after the window is unloaded, with fields joined by '|', rows by ',',
    // and NULL shown as <null>.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("box"); // F box after the script, before closing

    // The edit of row a is written when the view leaves it, and the box then shows b.
    QTest::newRow("edit, move on") << "F=x;next" << "x|1,b|2,c|3" << "b";
    QTest::newRow("move, edit, move back") << "next;D=22;prev" << "a|1,b|22,c|3" << "a";
    QTest::newRow("edit written on close") << "last;F=z" << "a|1,b|2,z|3" << "z";
    QTest::newRow("edit written before new row") << "F=x;new" << "x|1,b|2,c|3" << "";
    QTest::newRow("new row written on move") << "new;F=n;D=m;first" << "a|1,b|2,c|3,n|m" << "a";
    QTest::newRow("new row written on close") << "new;F=n" << "a|1,b|2,c|3,n|<null>" << "n";
    // None of the three new rows is typed into, so none is written. The last "new" leaves the box
    // empty.
    QTest::newRow("untouched new rows never written") << "new;new;first;new" << "a|1,b|2,c|3" << "";
    // Text that is typed and then erased again counts as no edit.
    QTest::newRow("typed then erased is untouched") << "new;F=q;F=" << "a|1,b|2,c|3" << "";
    QTest::newRow("new row comes after the last") << "new;F=n;prev" << "a|1,b|2,c|3,n|<null>" << "c";
    QTest::newRow("new after new row writes it") << "new;F=n;new;F=o" << "a|1,b|2,c|3,n|<null>,o|<null>" << "o";
    // After deleting a, next lands on b. The z typed there is written when the window unloads.
    QTest::newRow("delete then next") << "del;next;F=z" << "z|2,c|3" << "z";
    QTest::newRow("delete then previous") << "next;del;prev" << "a|1,c|3" << "a";
    QTest::newRow("delete last") << "last;del;next" << "a|1,b|2" << "";
    QTest::newRow("pending edit of a deleted row") << "F=x;del" << "b|2,c|3" << "";
    // move+2 goes from a to c and writes x into a. Then move-1 goes back to b and writes 33 into
    // c.
    QTest::newRow("move by rows") << "F=x;move+2;D=33;move-1" << "x|1,b|2,c|33" << "b";
    QTest::newRow("explicit update") << "F=x;update;F=y;update" << "y|1,b|2,c|3" << "y";
    // Setting a box to the text already stored leaves nothing pending, and no message box is
    // shown.
    QTest::newRow("same text is no change") << "F=a;D=1;next" << "a|1,b|2,c|3" << "b";
}

void tst_RecordView::writeBack()
{
    QFETCH(QString, script);
    QFETCH(QString, rows);
    QFETCH(QString, box);
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE T ([F-Vok] Text(100), [D-Vok] Text(100))"));
    fx.exec(QStringLiteral("INSERT INTO T VALUES ('a','1'),('b','2'),('c','3')"));

    // The view opens on the first row, so F shows "a" before any step.
    auto *w = Forms::load<ViewForm>();
    QCOMPARE(w->F->text(), QStringLiteral("a"));
    for (const QString &step : script.split(QLatin1Char(';'))) {
        if (step.startsWith(QLatin1String("F=")))
            w->F->setText(step.mid(2));
        else if (step.startsWith(QLatin1String("D=")))
            w->D->setText(step.mid(2));
        else if (step == QLatin1String("next"))
            w->Data1->moveNext();
        else if (step == QLatin1String("prev"))
            w->Data1->movePrevious();
        else if (step == QLatin1String("first"))
            w->Data1->moveFirst();
        else if (step == QLatin1String("last"))
            w->Data1->moveLast();
        else if (step.startsWith(QLatin1String("move")))
            w->Data1->moveBy(step.mid(4).toInt());
        else if (step == QLatin1String("new"))
            w->Data1->addNew();
        else if (step == QLatin1String("del"))
            w->Data1->deleteCurrent();
        else if (step == QLatin1String("update"))
            w->Data1->writePending();
        else
            QFAIL(qPrintable(step));
    }
    QCOMPARE(w->F->text(), box);
    // Unloading writes what is still pending. It returns true only when the window actually
    // closed.
    QVERIFY(Forms::unload<ViewForm>());

    QStringList got;
    for (const QStringList &r : fx.rows(QStringLiteral("T")))
        got.append(r.join(QLatin1Char('|')));
    QCOMPARE(got.join(QLatin1Char(',')), rows);
    // No script may raise a message box on its way.
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_RecordView::widthIsEnforcedAndRowKeptPending()
{
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE T ([F-Vok] Text(100), [D-Vok] Text(100))"));
    fx.exec(QStringLiteral("INSERT INTO T VALUES ('a','1'),('b','2')"));
    auto *w = Forms::load<ViewForm>();
    int eventCode = 0;
    // The view reports the failure to onError as well as throwing it.
    w->Data1->onError = [&](int code) { eventCode = code; };
    QCOMPARE(w->Data1->cursor()->columnWidth(QStringLiteral("F-Vok")), 100);

    // One character more than the column's Text(100) allows.
    const QString tooLong(101, QLatin1Char('e'));
    w->F->setText(tooLong);
    try {
        w->Data1->moveNext();
        QFAIL("a too long value was accepted");
    } catch (const AppError &e) {
        QVERIFY(e.reported()); // the view has told the pupil; the handler adds nothing
        QCOMPARE(e.code(), ErrorCode::ValueTooLong);
    }
    QCOMPARE(eventCode, ErrorCode::ValueTooLong);
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(QStringLiteral("höchstens 100")));
    QCOMPARE(w->F->text(), tooLong); // still there to be shortened
    // The move is refused: the view stays on the first row, and the table keeps "a".
    QCOMPARE(w->Data1->cursor()->absolutePosition(), 0);
    QCOMPARE(fx.rows(QStringLiteral("T")).first().first(), QStringLiteral("a"));

    // Exactly 100 characters fit, so this time the move writes the row and goes on to b.
    w->F->setText(QString(100, QLatin1Char('e')));
    w->Data1->moveNext();
    QCOMPARE(fx.rows(QStringLiteral("T")).first().first(), QString(100, QLatin1Char('e')));
    QCOMPARE(w->F->text(), QStringLiteral("b"));

    // A new row is held to the same widths.
    w->Data1->addNew();
    w->D->setText(tooLong);
    QVERIFY_THROWS_EXCEPTION(AppError, w->Data1->moveFirst());
    // The new row is not inserted while one of its fields is too long, so the table keeps its two
    // rows.
    QCOMPARE(fx.rows(QStringLiteral("T")).size(), 2);
    QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
}

void tst_RecordView::closingWithTooLongTextKeepsTheWindow()
{
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE T ([F-Vok] Text(100), [D-Vok] Text(100))"));
    fx.exec(QStringLiteral("INSERT INTO T VALUES ('a','1')"));
    auto *w = Forms::load<ViewForm>();
    w->D->setText(QString(150, QLatin1Char('x')));
    // A pending write that fails stops the unload, and the window stays loaded. Once the text
    // fits, unloading writes it.
    QVERIFY(!Forms::unload<ViewForm>());
    QVERIFY(Forms::isLoaded(QStringLiteral("ViewForm")));
    QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
    w->D->setText(QStringLiteral("eins"));
    QVERIFY(Forms::unload<ViewForm>());
    QCOMPARE(fx.rows(QStringLiteral("T")), QList<QStringList>({{"a", "eins"}}));
}

void tst_RecordView::emptyTableHasNoCurrentRow()
{
    Fixture fx;
    fx.exec(QStringLiteral("CREATE TABLE T ([F-Vok] Text(100), [D-Vok] Text(100))"));
    auto *w = Forms::load<ViewForm>();
    QVERIFY(w->Data1->cursor()->isOpen());
    // An empty table is open but has no current row, and the cursor is at both bof and eof.
    // moveNext stays at eof, and deleteCurrent throws because there is no row to delete.
    QVERIFY(!w->Data1->cursor()->hasCurrentRow());
    QVERIFY(w->Data1->cursor()->eof() && w->Data1->cursor()->bof());
    QCOMPARE(w->F->text(), QString());
    w->Data1->moveNext();
    QVERIFY(w->Data1->cursor()->eof());
    QVERIFY_THROWS_EXCEPTION(AppError, w->Data1->deleteCurrent());
}

void tst_RecordView::positionsAtTheEnds()
{
    Fixture fx;
    // The test expects the three rows to be named f1 to f3.
    fx.makeVocabulary(QStringLiteral("T"), 3);
    auto *w = Forms::load<ViewForm>();
    w->Data1->moveLast();
    // Moving past the last row leaves the cursor at eof with no current row. A second moveNext
    // stays there rather than throwing.
    w->Data1->moveNext();
    QVERIFY(w->Data1->cursor()->eof() && !w->Data1->cursor()->hasCurrentRow());
    w->Data1->moveNext();
    QVERIFY(w->Data1->cursor()->eof());
    w->Data1->movePrevious();
    QCOMPARE(w->F->text(), QStringLiteral("f3"));
    QCOMPARE(w->L->text(), QStringLiteral("f3"));
    // From f3, moving back ten rows does not stop at f1: it goes to bof and the boxes go blank.
    // The next moveNext then lands on f1.
    w->Data1->moveBy(-10);
    QVERIFY(w->Data1->cursor()->bof());
    QCOMPARE(w->F->text(), QString());
    w->Data1->moveNext();
    QCOMPARE(w->F->text(), QStringLiteral("f1"));
    QCOMPARE(w->Data1->cursor()->recordCount(), 3);
}

void tst_RecordView::missingDatabaseIs53Everywhere()
{
    // The fixture is built without a database file.
    Fixture fx(false);
    QVERIFY(!QFile::exists(fx.dbPath()));

    // The view reports by its own means when it opens with its window...
    auto *w = Forms::load<ViewForm>();
    // Loading does not throw: the view shows a "nicht gefunden" box itself and stays closed.
    QVERIFY(!w->Data1->cursor()->isOpen());
    auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(QStringLiteral("nicht gefunden")));

    // ...program code calling it gets the error...
    try {
        // A call from program code gets the error thrown instead of a box.
        w->Data1->refresh();
        QFAIL("opened a missing database");
    } catch (const AppError &e) {
        QCOMPARE(e.code(), ErrorCode::FileNotFound);
    }
    // ...and so does a direct connection; nobody creates the file.
    try {
        DirectConnection c;
        QFAIL("connected to a missing database");
    } catch (const AppError &e) {
        QCOMPARE(e.code(), ErrorCode::FileNotFound);
    }
    // None of the attempts created the missing file.
    QVERIFY(!QFile::exists(fx.dbPath()));
}

void tst_RecordView::missingTableIsReportedByTheView()
{
    Fixture fx;
    // The table name is read while the window loads. It is set back right away, so that a failed
    // check below cannot leave it changed for later tests.
    ViewForm::table = QStringLiteral("Gibt_es_nicht");
    auto *w = Forms::load<ViewForm>();
    ViewForm::table = QStringLiteral("T");
    QVERIFY(!w->Data1->cursor()->isOpen());
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(QStringLiteral("Gibt_es_nicht")));
    // A view that never opened still lets its window unload.
    QVERIFY(Forms::unload<ViewForm>());
}

void tst_RecordView::comboAndGridShowTheWholeTable()
{
    Fixture fx;
    // The fixture's TabName already holds Beispiel_Lektion1, so these two rows make three.
    fx.exec(QStringLiteral("INSERT INTO TabName VALUES ('Zweite'), ('Dritte')"));
    QWidget host;
    auto *box = new QComboBox(&host);
    box->setPlaceholderText(QStringLiteral("DBCombo1"));
    auto *view = new RecordView(&host, QStringLiteral("Data1"));
    // The view is made read-only before it is opened.
    view->cursor()->setReadOnly(true);
    view->cursor()->setDatabaseName(fx.dbPath());
    view->cursor()->setRecordSource(QStringLiteral("TabName"));
    view->bindCombo(box, QStringLiteral("TabName"), QStringLiteral("TabName"));
    // The grid model is taken before refresh; the refresh fills it along with the combo box.
    RecordGridModel *grid = view->gridModel();
    view->refresh();
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->currentText(), QStringLiteral("Beispiel_Lektion1"));
    QCOMPARE(box->itemText(2), QStringLiteral("Dritte"));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("TabName"));
    QCOMPARE(grid->index(1, 0).data().toString(), QStringLiteral("Zweite"));
    // EmphasisRole marks a cell, and the grid then gives it a bold font through FontRole.
    QVERIFY(grid->setData(grid->index(1, 0), true, RecordGridModel::EmphasisRole));
    QVERIFY(grid->index(1, 0).data(Qt::FontRole).value<QFont>().bold());

    // A read-only view never writes.
    box->setCurrentIndex(2);
    view->moveNext();
    // Choosing a row and moving is allowed, but adding a row throws. The registry stays as it was.
    QVERIFY_THROWS_EXCEPTION(AppError, view->addNew());
    QCOMPARE(fx.registry(QStringLiteral("TabName")), QStringList({"Beispiel_Lektion1", "Zweite", "Dritte"}));
}

void tst_RecordView::directConnectionReadsRowsInStoredOrder()
{
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("T"), 4);
    // With f2 deleted and a new row added, reading in stored order gives f1, f3, f4, then neu.
    fx.exec(QStringLiteral("DELETE FROM T WHERE \"F-Vok\" = 'f2'"));
    fx.exec(QStringLiteral("INSERT INTO T VALUES ('neu', 'new')"));
    DirectConnection c;
    {
        // The block ends the RowCursor before the connection is released below.
        RowCursor rows = c.openRows(QStringLiteral("T"));
        QStringList seen;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            seen.append(rows.value(QStringLiteral("F-Vok")).toString());
        QCOMPARE(seen, QStringList({"f1", "f3", "f4", "neu"}));
        // Moving on from eof throws here, while RecordView stays at eof.
        QVERIFY_THROWS_EXCEPTION(AppError, rows.moveNext());
    }
    try {
        c.execute(QStringLiteral("DROP TABLE \"Nope\""));
        QFAIL("dropped a missing table");
    } catch (const AppError &e) {
        // The error's description names the table that was missing.
        QVERIFY(e.description().contains(QStringLiteral("Nope")));
    }
    c.release();
    QVERIFY(!c.isOpen());
}

void tst_RecordView::cursorWithoutWidgets()
{
    // The cursor alone: edits given to it are written on the move; rows that another
    // connection adds are seen by countRows at once and by the snapshot after requery.
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("T"), 3);
    RecordCursor cursor;
    cursor.setDatabaseName(fx.dbPath());
    cursor.setRecordSource(QStringLiteral("T"));
    cursor.open();
    QCOMPARE(cursor.value(QStringLiteral("F-Vok")).toString(), QStringLiteral("f1"));
    cursor.setEdit(cursor.columnIndex(QStringLiteral("D-Vok")), QStringLiteral("neu"));
    // The edit stays pending until the cursor moves, and the move then writes it into the first
    // row.
    QVERIFY(cursor.hasChanges());
    cursor.moveNext();
    QCOMPARE(fx.rows(QStringLiteral("T")).first(), (QStringList{QStringLiteral("f1"), QStringLiteral("neu")}));

    fx.exec(QStringLiteral("INSERT INTO T VALUES ('f4', 'd4')"));
    // recordCount is the snapshot taken on open (3 rows). countRows asks the database (4 rows).
    // requery takes a new snapshot and starts again at position 0.
    QCOMPARE(cursor.recordCount(), 3);
    QCOMPARE(cursor.countRows(), 4);
    cursor.requery();
    QCOMPARE(cursor.recordCount(), 4);
    QCOMPARE(cursor.absolutePosition(), 0);
    cursor.moveBy(3);
    QCOMPARE(cursor.value(QStringLiteral("F-Vok")).toString(), QStringLiteral("f4"));
    // Moving past the end gives eof rather than stopping on the last row.
    cursor.moveBy(10);
    QVERIFY(cursor.eof());

    // A too long edit throws and leaves the row pending.
    cursor.moveFirst();
    // Column 0 is F-Vok, whose width is 100.
    cursor.setEdit(0, QString(101, QLatin1Char('x')));
    try {
        cursor.moveNext();
        QFAIL("a value over the column's width was written");
    } catch (const AppError &e) {
        QCOMPARE(e.code(), ErrorCode::ValueTooLong);
    }
    QCOMPARE(cursor.absolutePosition(), 0);
    QCOMPARE(fx.rows(QStringLiteral("T")).first().first(), QStringLiteral("f1"));
}

void tst_RecordView::typingWithoutRowStartsOne()
{
    // An empty file: what the pupil types before any "new row" still becomes a row.
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("T"), 0);
    auto *w = Forms::show<ViewForm>();
    // With this set, typing into a box while there is no current row starts a new one.
    w->Data1->setStartsRowOnTyping(true);
    QVERIFY(!w->Data1->cursor()->hasCurrentRow());
    w->F->setFocus();
    QTest::keyClicks(w->F, QStringLiteral("chat"));
    // Both boxes' text goes into the same new row, which is written when the window unloads.
    QTest::keyClicks(w->D, QStringLiteral("Katze"));
    QCOMPARE(w->F->text(), QStringLiteral("chat"));
    QVERIFY(Forms::unload<ViewForm>());
    QCOMPARE(fx.rows(QStringLiteral("T")), (QList<QStringList>{{QStringLiteral("chat"), QStringLiteral("Katze")}}));
}

// ---- two programs on one row --------------------------------------------------

void tst_RecordView::twoCursorsOnOneRow_data()
{
    QTest::addColumn<QString>("firstField");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("secondField");
    QTest::addColumn<QString>("secondText");
    // The second write meets the first one's change, so it throws ChangedMeanwhile and asks what
    // to keep.
    QTest::addColumn<bool>("asked");     // the second write meets the first one's change
    QTest::addColumn<bool>("keepTyped"); // the second program's choice
    QTest::addColumn<QStringList>("row");

    // Rows start as f1|d1. Different fields merge; in the same field the second program's choice
    // decides. Equal texts are no conflict at all.
    QTest::newRow("different fields both survive") << "F-Vok" << "x" << "D-Vok" << "y" << false << false
                                                   << QStringList{"x", "y"};
    QTest::newRow("same field, typed kept") << "F-Vok" << "x" << "F-Vok" << "y" << true << true
                                            << QStringList{"y", "d1"};
    QTest::newRow("same field, stored kept") << "D-Vok" << "x" << "D-Vok" << "y" << true << false
                                             << QStringList{"f1", "x"};
    QTest::newRow("same field, same text") << "F-Vok" << "x" << "F-Vok" << "x" << false << false
                                           << QStringList{"x", "d1"};
}

void tst_RecordView::twoCursorsOnOneRow()
{
    QFETCH(QString, firstField);
    QFETCH(QString, firstText);
    QFETCH(QString, secondField);
    QFETCH(QString, secondText);
    QFETCH(bool, asked);
    QFETCH(bool, keepTyped);
    QFETCH(QStringList, row);
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("T"), 2);
    RecordCursor first, second;
    for (RecordCursor *c : {&first, &second}) {
        c->setDatabaseName(fx.dbPath());
        c->setRecordSource(QStringLiteral("T"));
        c->open();
    }
    // The second cursor was opened before this write, so its picture of the row is older than the
    // table.
    first.setEdit(first.columnIndex(firstField), firstText);
    first.writePending();
    second.setEdit(second.columnIndex(secondField), secondText);
    int code = 0;
    try {
        second.writePending();
    } catch (const AppError &e) {
        code = e.code();
        // Both texts appear in the description inside German quotation marks, so the pupil can
        // choose between them.
        QVERIFY2(e.description().contains(QStringLiteral("„%1“").arg(firstText))
                     && e.description().contains(QStringLiteral("„%1“").arg(secondText)),
                 qPrintable(e.description()));
    }
    // When there is no conflict, the write does not throw and code stays 0.
    QCOMPARE(code, asked ? DatabaseCode::ChangedMeanwhile : 0);
    if (asked) {
        // Nothing of the second program's change is written before it chose.
        QCOMPARE(fx.rows(QStringLiteral("T")).first().at(first.columnIndex(firstField)), firstText);
        QCOMPARE(second.conflicts().size(), 1);
        // The choice settles the conflict, and the next writePending writes it.
        second.resolveConflicts(keepTyped);
        second.writePending();
    }
    QVERIFY(!second.hasChanges());
    // Nothing is pending any more, so moving on writes nothing further.
    second.moveNext();
    QCOMPARE(fx.rows(QStringLiteral("T")).first(), row);
}

void tst_RecordView::changedMeanwhileIsAskedInTheWindow_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("kept");
    QTest::newRow("my text") << 0 << "getippt";
    QTest::newRow("the stored text") << 1 << "anderswo";
}

void tst_RecordView::changedMeanwhileIsAskedInTheWindow()
{
    QFETCH(int, choice);
    QFETCH(QString, kept);
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("T"), 2);
    auto *w = Forms::load<ViewForm>();
    // The first row is changed behind the open view's back.
    fx.exec(QStringLiteral("UPDATE T SET [F-Vok] = 'anderswo' WHERE rowid = 1"));
    w->F->setText(QStringLiteral("getippt"));
    // The queued choice answers the box that moveNext raises: 0 keeps the typed text, 1 keeps the
    // stored text.
    MessageBoxTesting::queueChoice(choice);
    w->Data1->moveNext();
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("„anderswo“")) && shown[0].text.contains(QStringLiteral("„getippt“")),
             qPrintable(shown[0].text));
    QCOMPARE(shown[0].choices.size(), 2);
    QCOMPARE(fx.rows(QStringLiteral("T")).first(), (QStringList{kept, QStringLiteral("d1")}));
    // Once the choice is made, the move goes on to the second row.
    QCOMPARE(w->F->text(), QStringLiteral("f2"));
    QVERIFY(Forms::unload<ViewForm>());
}

void tst_RecordView::writeProtectedChangeCanBeDropped()
{
    // As root, the test is only meaningful when root can act as another user; otherwise the write
    // protection below would not hold.
    if (::geteuid() == 0 && (::seteuid(65534) != 0 || ::seteuid(0) != 0))
        QSKIP("root writes everywhere and may not act as another user here");
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("T"), 2);
    const QList<QStringList> before = fx.rows(QStringLiteral("T"));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // The database becomes read-only for everyone. The folder stays searchable and is writable
    // only by its owner.
    QVERIFY(QFile::setPermissions(fx.dbPath(), readable));
    QVERIFY(QFile::setPermissions(fx.folder(), readable | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                                   | QFile::ExeOther));
    // Root switches group and then user, so that the file's rights apply. A user who is not root
    // runs as himself.
    const bool switched = ::geteuid() == 0 && ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    auto *w = Forms::load<ViewForm>();
    w->F->setText(QStringLiteral("geändert"));
    // Keeping the change keeps the window; dropping it lets the window go.
    MessageBoxTesting::queueChoice(0);
    // Choice 0 ("OK") keeps the change, and the window stays loaded. Choice 1 drops the change,
    // and the window closes.
    const bool keptOpen = !Forms::unload<ViewForm>();
    MessageBoxTesting::queueChoice(1);
    const bool closed = Forms::unload<ViewForm>();
    // The test becomes root again before any check, because a failing check returns from the
    // function and would leave the process as the other user.
    if (switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
        qFatal("cannot become root again");
    QVERIFY(keptOpen);
    QVERIFY(closed);
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 2);
    for (const auto &box : shown) {
        QVERIFY2(box.text.contains(QStringLiteral("schreibgeschützt")), qPrintable(box.text));
        QCOMPARE(box.choices, (QStringList{QStringLiteral("OK"), QStringLiteral("Änderung verwerfen")}));
    }
    // Neither choice changed a row of the table.
    QCOMPARE(fx.rows(QStringLiteral("T")), before);
}

SPRACHWABE_TEST_MAIN(tst_RecordView)
#include "tst_recordview.moc"
