/*
 * Tests the vocabulary overview window frmTabueber over a six-pair table and over a stored lesson.
 * openOverview fills table T, points the global CurrentTable at it and shows the window. runSearch
 * drives a search through the search box and the "Vokabelsuche" button, and marks reads back the
 * emphasised cells. The tests check what is shown and where focus starts, which cells a search
 * marks and which one becomes current, the progress bar, the character palette, closing, a missing
 * table, and that the window works when the database cannot be written.
 * MessageBoxTesting::takeShown collects any message boxes, and each test expects none unless it
 * says otherwise.
 */
#include "support/fixture.h"
#include "support/keyboard.h"

#include "platform/form.h"
#include "platform/messagebox.h"
#include "store/sharedvariables.h"
#include "views/palette.h"
#include "views/recordview.h"
#include "vocabulary/frmTabueber.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {
// Six pairs with an empty French cell, look-alikes that differ in case or accent,
// and words that hold others.
frmTabueber *openOverview(const Fixture &fx)
{
    // T starts with no rows, so the grid holds exactly the six pairs below; backCloses counts six
    // rows afterwards.
    fx.makeVocabulary(QStringLiteral("T"), 0);
    // In grid rows these are 1 l'école, 2 Ecole, 3 le chat, 4 an empty French cell, 5 chaton and 6
    // bonjour; the search rows refer to cells by these numbers.
    fx.exec(QStringLiteral("INSERT INTO T VALUES ('l''école', 'die Schule'), ('Ecole', 'Schulhof'), "
                           "('le chat', 'die Katze'), (NULL, 'leer'), ('chaton', 'Kätzchen'), ('bonjour', 'guten Tag')"));
    // The window reads CurrentTable while it loads, so the table name has to be set before
    // Forms::show.
    CurrentTable = QStringLiteral("T");
    auto *w = Forms::show<frmTabueber>();
    // The window is made active so that the focus check and the simulated key presses land in it.
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    return w;
}

void runSearch(frmTabueber *w, const QString &text)
{
    // The box is cleared first so that a second search does not build on the text of an earlier
    // one.
    w->txtFranzösisch->clear();
    type(w->txtFranzösisch, text);
    // The search runs only from the button; pressing Enter in the box does not start it.
    QTest::mouseClick(w->cmdTxtSuche, Qt::LeftButton);
}

// The marked cells as "row,column" in grid rows (the header row is row 0).
QStringList marks(frmTabueber *w)
{
    // Reads the marks from the model behind the grid, not from what is painted.
    const RecordGridModel *grid = w->Data1->gridModel();
    QStringList out;
    // The outer loop runs over columns, so every French match comes before any German one; "at"
    // gives 3,0 5,0 3,1.
    for (int c = 0; c < grid->columnCount(); ++c)
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->index(r, c).data(RecordGridModel::EmphasisRole).toBool())
                out.append(QStringLiteral("%1,%2").arg(r + 1).arg(c));
    return out;
}
} // namespace

// Slots run in the order they are declared; each one builds its own Fixture and opens the window
// itself.
class tst_Tabueber : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any slot, so every test gets the prepared application.
    void initTestCase() { prepareTestApplication(); }
    void showsTheWholeFileInStoredOrder();
    void search_data();
    void search();
    void progressBarRunsOncePerColumnWhileSearching();
    void paletteAndEnterOnlyExtendTheSearchText();
    void backCloses();
    void missingTableLeavesAnEmptyUsableWindow();
    void onlyReads_data();
    void onlyReads();
};

void tst_Tabueber::showsTheWholeFileInStoredOrder()
{
    Fixture fx;
    auto *w = openOverview(fx);
    const RecordGridModel *grid = w->Data1->gridModel();
    // The grid uses the stored column names as its headers, French first.
    QCOMPARE(grid->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("F-Vok"));
    QCOMPARE(grid->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("D-Vok"));
    QVERIFY(w->MSFlexGrid1->horizontalHeader()->isVisible());
    QVERIFY(!w->MSFlexGrid1->verticalHeader()->isVisible()); // no fixed column
    const QList<QStringList> stored = fx.rows(QStringLiteral("T"));
    QCOMPARE(grid->rowCount(), stored.size());
    for (int r = 0; r < stored.size(); ++r)
        for (int c = 0; c < 2; ++c)
            QCOMPARE(grid->index(r, c).data().toString(), stored[r][c] == QLatin1String("<null>") ? QString() : stored[r][c]);
    QVERIFY(marks(w).isEmpty());
    QVERIFY(!w->ProgressBar1->isVisible());
    // Focus starts on "Zurück", not in the search box.
    QCOMPARE(QApplication::focusWidget(), w->cmdSchließen);
    // For reading only.
    QCOMPARE(w->MSFlexGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!(grid->flags(grid->index(0, 0)) & Qt::ItemIsEditable));
    // Opening the window shows no message box.
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_Tabueber::search_data()
{
    QTest::addColumn<QString>("earlier"); // a search before the one checked; null: none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marked"); // grid cells "row,column", in scan order
    QTest::addColumn<QString>("current");    // "header": nothing matched, the whole grid is selected

    const QString none;
    // Splits on spaces; SkipEmptyParts makes cells("") an empty list, which is the no-match case.
    const auto cells = [](const char *list) { return QString::fromUtf8(list).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    // Both "die Schule" (row 1) and "Schulhof" (row 2) contain "Schul"; the last cell scanned
    // becomes current.
    QTest::newRow("German only") << none << "Schul" << cells("1,1 2,1") << "2,1";
    QTest::newRow("both columns, German last") << none << "at" << cells("3,0 5,0 3,1") << "3,1";
    QTest::newRow("middle of a word") << none << "hato" << cells("5,0") << "5,0";
    // Matching is case-sensitive: "le chat" and "chaton" both contain only the lower-case "chat".
    QTest::newRow("case differs") << none << "Chat" << cells("") << "header";
    // "ecole" misses "l'école" because of the accent and misses "Ecole" because of the capital.
    QTest::newRow("accent differs") << none << "ecole" << cells("") << "header";
    QTest::newRow("with its accent") << none << "école" << cells("1,0") << "1,0";
    QTest::newRow("with its capital") << none << "Ecole" << cells("2,0") << "2,0";
    QTest::newRow("umlaut") << none << "ä" << cells("5,1") << "5,1";
    // An empty text matches every cell that holds text, which is 11 of the 12; only row 4's NULL
    // French cell stays unmarked, and 6,1 is scanned last.
    QTest::newRow("empty search marks every cell with text")
        << none << "" << cells("1,0 2,0 3,0 5,0 6,0 1,1 2,1 3,1 4,1 5,1 6,1") << "6,1";
    QTest::newRow("no match") << none << "xyz" << cells("") << "header";
    // "F-Vok" and "D-Vok" contain "Vok", but the headers are not part of the scan.
    QTest::newRow("the header is never examined") << none << "Vok" << cells("") << "header";
    // Repeating a search gives the same marks instead of adding to them.
    QTest::newRow("same search again") << "at" << "at" << cells("3,0 5,0 3,1") << "3,1";
    QTest::newRow("another search clears the old marks") << "Schul" << "chat" << cells("3,0 5,0") << "5,0";
    QTest::newRow("no match after a match clears it") << "at" << "xyz" << cells("") << "header";
}

void tst_Tabueber::search()
{
    QFETCH(QString, earlier);
    QFETCH(QString, text);
    QFETCH(QStringList, marked);
    QFETCH(QString, current);
    Fixture fx;
    auto *w = openOverview(fx);
    // A null earlier text means that only one search runs.
    if (!earlier.isNull())
        runSearch(w, earlier);
    runSearch(w, text);

    QCOMPARE(marks(w), marked);
    const RecordGridModel *grid = w->Data1->gridModel();
    const QItemSelectionModel *selection = w->MSFlexGrid1->selectionModel();
    // When nothing matches, no cell is current and all 12 cells (6 rows by 2 columns) are
    // selected.
    if (current == QLatin1String("header")) {
        QVERIFY(!selection->currentIndex().isValid());
        QCOMPARE(selection->selectedIndexes().size(), grid->rowCount() * grid->columnCount());
    } else {
        const QModelIndex at = selection->currentIndex();
        QCOMPARE(QStringLiteral("%1,%2").arg(at.row() + 1).arg(at.column()), current);
        // After a match only the current cell is selected, even when several cells are marked.
        QCOMPARE(selection->selectedIndexes(), QModelIndexList{at});
    }
    // Marked cells stand out: bold on the highlight colour, and a screen reader says so.
    for (const QString &cell : marked) {
        // The first number is a grid row, so one is taken off to get the model row.
        const QModelIndex i = grid->index(cell.section(QLatin1Char(','), 0, 0).toInt() - 1, cell.section(QLatin1Char(','), 1).toInt());
        QVERIFY(i.data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(i.data(Qt::BackgroundRole).value<QBrush>().color(), RecordGridModel::emphasisColour());
        QVERIFY(!i.data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    }
    QVERIFY(!w->ProgressBar1->isVisible());
    QCOMPARE(w->txtFranzösisch->text(), text); // the search text is left as it was
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_Tabueber::progressBarRunsOncePerColumnWhileSearching()
{
    Fixture fx;
    auto *w = openOverview(fx);
    QList<int> values;
    bool hiddenWhileRunning = false;
    // Each value change is recorded, along with whether the bar was hidden at any point while it
    // was moving.
    connect(w->ProgressBar1, &QProgressBar::valueChanged, w, [&](int v) {
        values.append(v);
        hiddenWhileRunning = hiddenWhileRunning || !w->ProgressBar1->isVisible();
    });
    runSearch(w, QStringLiteral("e"));
    QCOMPARE(w->ProgressBar1->minimum(), 0);
    // The maximum is the row count, 6, and reaching 6 twice means the bar ran once for each of the
    // two columns.
    QCOMPARE(w->ProgressBar1->maximum(), 6);
    QCOMPARE(values.count(6), 2);
    QVERIFY(!hiddenWhileRunning);
    // The bar is hidden again once the search has finished.
    QVERIFY(!w->ProgressBar1->isVisible());
}

void tst_Tabueber::paletteAndEnterOnlyExtendTheSearchText()
{
    Fixture fx;
    auto *w = openOverview(fx);
    type(w->txtFranzösisch, QStringLiteral("l'"));
    // The cursor is moved to the start, yet é still lands at the end ("l'é", cursor 3): the
    // palette appends and ignores the cursor.
    w->txtFranzösisch->setCursorPosition(0);
    QTest::mouseClick(w->palette->button(QChar(0x00E9)), Qt::LeftButton);
    QCOMPARE(w->txtFranzösisch->text(), QStringLiteral("l'é"));
    QCOMPARE(w->txtFranzösisch->cursorPosition(), 3);
    // After a palette click, focus is back in the search box so typing can continue.
    QCOMPARE(QApplication::focusWidget(), w->txtFranzösisch);
    // ë, î and œ append like the others.
    for (QChar c : {QChar(0x00EB), QChar(0x00EE), QChar(0x0153)})
        QTest::mouseClick(w->palette->button(c), Qt::LeftButton);
    QCOMPARE(w->txtFranzösisch->text(), QStringLiteral("l'éëîœ"));
    // Palette clicks change only the text; they do not search.
    QVERIFY(marks(w).isEmpty());

    // Enter in the search box searches nothing; "Vokabelsuche" does.
    w->txtFranzösisch->setText(QStringLiteral("l'é"));
    // Enter in the box neither marks anything nor closes the window.
    QTest::keyClick(w->txtFranzösisch, Qt::Key_Return);
    QVERIFY(marks(w).isEmpty());
    QVERIFY(Forms::isLoaded(QString::fromUtf8(frmTabueber::Name)));
    // "l'é" occurs only in "l'école", which is row 1, column 0.
    QTest::keyClick(w->cmdTxtSuche, Qt::Key_Space);
    QCOMPARE(marks(w), QStringList{QStringLiteral("1,0")});
}

void tst_Tabueber::backCloses()
{
    Fixture fx;
    auto *w = openOverview(fx);
    QTest::keyClick(w->cmdSchließen, Qt::Key_Space);
    QVERIFY(!Forms::isLoaded(QString::fromUtf8(frmTabueber::Name)));
    // Closing leaves the table as it was, still six rows.
    QCOMPARE(fx.rows(QStringLiteral("T")).size(), 6);
}

void tst_Tabueber::missingTableLeavesAnEmptyUsableWindow()
{
    Fixture fx;
    // No table of this name is set up for this test, so loading the window fails.
    CurrentTable = QStringLiteral("Weg");
    auto *w = Forms::show<frmTabueber>();
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    // Exactly one error box appears, and its text starts with the error number; the description
    // after it is not compared.
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Fehlernummer: 3078; Beschreibung: ")), qPrintable(shown[0].text));
    QCOMPARE(shown[0].title, QStringLiteral("FEHLER!!"));
    QCOMPARE(w->Data1->gridModel()->rowCount(), 0);
    // Searches on the empty grid, with text and without, must show no further messages and must
    // leave the bar hidden.
    runSearch(w, QStringLiteral("a"));
    runSearch(w, QString());
    QVERIFY(!w->ProgressBar1->isVisible());
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    // The window can still be unloaded normally after the failed load.
    QVERIFY(Forms::unload<frmTabueber>());
}

void tst_Tabueber::onlyReads_data()
{
    QTest::addColumn<bool>("fileReadOnly");
    QTest::addColumn<bool>("otherWriter");
    QTest::newRow("db1.mdb is read-only") << true << false;
    QTest::newRow("another connection holds the write lock") << false << true;
}

void tst_Tabueber::onlyReads()
{
    QFETCH(bool, fileReadOnly);
    QFETCH(bool, otherWriter);
    Fixture fx;
    if (fileReadOnly)
        QVERIFY(QFile::setPermissions(fx.dbPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        // A writer that keeps its transaction open: an overview that wanted to write
        // would wait for it and fail.
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(fx.dbPath());
        QVERIFY(writer.open());
        if (otherWriter) {
            // BEGIN IMMEDIATE takes SQLite's write lock at once, and the uncommitted insert keeps
            // it held while the window is used.
            QVERIFY(QSqlQuery(writer).exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(QSqlQuery(writer).exec(QStringLiteral("INSERT INTO TabName VALUES ('Neu')")));
        }
        CurrentTable = QStringLiteral("Beispiel_Lektion1");
        auto *w = Forms::show<frmTabueber>();
        // The stored lesson has 22 pairs, and loading it must succeed despite the lock or the
        // read-only file.
        QCOMPARE(w->Data1->gridModel()->rowCount(), 22);
        runSearch(w, QStringLiteral("ç"));
        // "ç" occurs in the French cells of rows 12 and 20 only.
        QCOMPARE(marks(w), QStringList({QStringLiteral("12,0"), QStringLiteral("20,0")}));
        QTest::keyClick(w->cmdSchließen, Qt::Key_Space);
        QVERIFY(!Forms::isLoaded(QString::fromUtf8(frmTabueber::Name)));
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
        if (otherWriter)
            QVERIFY(QSqlQuery(writer).exec(QStringLiteral("ROLLBACK")));
        writer.close();
    }
    // Called after the block, once no QSqlDatabase handle to "writer" is left, as Qt requires
    // before a connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
}

SPRACHWABE_TEST_MAIN(tst_Tabueber)
#include "tst_tabueber.moc"
