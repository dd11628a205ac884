#include "vocabulary/frmTabueber.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/traps.h"
#include "store/database.h"
#include "store/sharedvariables.h"
#include "views/controls.h"
#include "views/palette.h"
#include "views/recordview.h"

#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

frmTabueber::frmTabueber() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Vokabelübersicht"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/vocabulary/overview.svg")));
    setFrame({Border::Sizable, true, true, true, true});
    setClientSize(9720, 5895);

    const auto line = [this](const char *name, QRect place, const QColor &colour) {
        auto *l = new QFrame(this);
        l->setObjectName(QString::fromUtf8(name));
        l->setGeometry(place);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, colour);
        l->setPalette(p);
        return l;
    };

    for (const int left : {120, 8760}) {
        auto *picture = new Picture(this, QStringLiteral("Image1(%1)").arg(Image1.size()),
                                    QStringLiteral(":/pictures/vocabulary/overview.svg"), true);
        picture->setGeometry(twips::rect(left, 120, 795, 960));
        Image1.append(picture);
    }
    palette = new SpecialCharPalette(this, {1080, 1320});
    // The white line lies one pixel under the dark one: together they look cut in.
    Line1 = line("Line1", QRect(twips::px(120), twips::px(1200), twips::px(9480 - 120), 1), QColor(0x80, 0x80, 0x80));
    Line2 = line("Line2", QRect(twips::px(120), twips::px(1200) + 1, twips::px(9480 - 120), 1), Qt::white);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(twips::rect(120, 1320, 9420, 3495));
    // Enter on a focused button presses it; the window has no default button.
    cmdTxtSuche = controls::button(this, "cmdTxtSuche", QStringLiteral("Vokabelsuche"), {120, 4920, 1455, 375},
                                   comicFont(9.75), controls::pressedOnEnter());
    txtFranzösisch =
        controls::textBox(this, "txtFranzösisch", {2880, 4920, 4335, 375}, tableFont(QStringLiteral("Arial"), 9.75));
    cmdSchließen = controls::button(this, "cmdSchließen", QStringLiteral("Zurück"), {8520, 4920, 975, 375},
                                    comicFont(9.75), controls::pressedOnEnter());
    Label1 = controls::label(this, "Label1", QStringLiteral("Fortschritt:"), {2040, 5520, 0, 0}, sansFont(8.25));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twips::rect(2880, 5520, 4335, 255));
    ProgressBar1->setVisible(false);
    Data1 = new RecordView(this, QStringLiteral("Data1"));
    Data1->setGeometry(twips::rect(7440, 5040, 912, 345));
    Data1->setVisible(false);
    Data1->cursor()->setReadOnly(true);

    cmdTxtSuche->setToolTip(QStringLiteral("Drück hier wenn du Vokabelnsuchen willst"));
    txtFranzösisch->setAccessibleName(QStringLiteral("Suchtext"));
    Label1->setBuddy(ProgressBar1);
    ProgressBar1->setAccessibleName(QStringLiteral("Fortschritt der Suche"));
    palette->appendTo(txtFranzösisch);
    for (QPushButton *b : palette->buttons())
        b->setAutoDefault(true);

    // The grid: a header row of column names, every pair below it, for reading.
    MSFlexGrid1->setModel(Data1->gridModel());
    MSFlexGrid1->setFont(sansFont(8.25));
    MSFlexGrid1->setAccessibleName(QStringLiteral("Vokabeln"));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->setTabKeyNavigation(false);
    MSFlexGrid1->setWordWrap(false);
    MSFlexGrid1->verticalHeader()->setVisible(false);
    // Every row as high as the next: a grid of 100,000 rows needs no measuring.
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 6);
    MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    MSFlexGrid1->horizontalHeader()->setHighlightSections(false);
    QPalette gridColours = MSFlexGrid1->palette();
    // The selection in a calm blue, so that the yellow of the marks stays the loudest.
    gridColours.setColor(QPalette::Highlight, QColor(0x9C, 0xC3, 0xE6));
    gridColours.setColor(QPalette::HighlightedText, Qt::black);
    MSFlexGrid1->setPalette(gridColours);

    // Tab order: "Zurück", the grid, "Vokabelsuche", the search box, the palette.
    QList<QWidget *> order{cmdSchließen, MSFlexGrid1, cmdTxtSuche, txtFranzösisch};
    for (QPushButton *b : palette->buttonsInPlaceOrder())
        order.append(b);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The view's failures: point it at the database once more; it reports them itself.
    Data1->onError = [this](int) { Data1->cursor()->setDatabaseName(databasePath()); };
    onClick(cmdTxtSuche, [this] { search(); });
    onClick(cmdSchließen, [this] { Forms::unload(name()); });
}

void frmTabueber::load()
{
    withTrap(Trap::TabüberOpening, [this] {
        Data1->cursor()->setRecordSource(CurrentTable);
        Data1->cursor()->setDatabaseName(databasePath());
        Data1->openInOpeningStep();
    });
    cmdSchließen->setFocus();
    // A window manager that places new windows at the top left would put the overview
    // over the main window's menus; it opens over the middle of the main window.
    if (const QWidget *main = Forms::mainWindow())
        move(main->geometry().center() - QPoint(width() / 2, height() / 2));
}

void frmTabueber::search()
{
    RecordGridModel *grid = Data1->gridModel();
    QItemSelectionModel *selection = MSFlexGrid1->selectionModel();
    // The marks are set where they are found; the grid stays where the pupil left it.
    const bool autoScroll = MSFlexGrid1->hasAutoScroll();
    MSFlexGrid1->setAutoScroll(false);

    // Grid rows count the header row too: the pairs are rows 1 to R − 1.
    const int R = grid->rowCount() + 1;
    const int C = grid->columnCount();

    // Clear every mark; the whole grid is selected, the header cell is current.
    selection->clearCurrentIndex();
    if (R > 1 && C > 0)
        selection->select(QItemSelection(grid->index(0, 0), grid->index(R - 2, C - 1)), QItemSelectionModel::ClearAndSelect);
    grid->clearEmphasis();

    // The bar runs over the rows once per column.
    ProgressBar1->show();
    ProgressBar1->setRange(0, R - 1);
    ProgressBar1->setValue(0);
    const int step = std::max(1, (R - 1) / 100);

    // Column by column, row by row; the header row is never examined.
    // Nothing else runs while the search does, so the search text cannot change.
    const QString wanted = txtFranzösisch->text();
    QList<QModelIndex> found;
    for (int c = 0; c < C; ++c) {
        for (int r = 1; r < R; ++r) {
            if (r % step == 0 || r == R - 1)
                ProgressBar1->setValue(r); // repaints at once when the bar has visibly grown
            const QString &cell = grid->text(r - 1, c);
            // Exact characters: case and accents count. An empty search text is found
            // in every cell that holds any text; an empty cell never matches.
            if (!cell.isEmpty() && cell.contains(wanted, Qt::CaseSensitive))
                found.append(grid->index(r - 1, c));
        }
    }
    grid->emphasise(found);
    // The last match in scan order is current, and the selection is that one cell.
    if (!found.isEmpty())
        selection->setCurrentIndex(found.last(), QItemSelectionModel::ClearAndSelect);

    // The bar is only there while a search runs.
    ProgressBar1->hide();
    MSFlexGrid1->setAutoScroll(autoScroll);
}
