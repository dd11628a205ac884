#pragma once
#include "platform/apperror.h"
#include "platform/form.h"
#include "store/recordcursor.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class NavigationBar;

// The grid's view of a table: a header of column names and one row per table row,
// for reading. Each cell can be marked (emphasised): a marked cell is drawn bold on
// a highlight colour, and a screen reader hears that it is marked.
class RecordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int EmphasisRole = Qt::UserRole + 1;
    explicit RecordGridModel(QObject *parent) : QAbstractTableModel(parent) {}
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void reset(const QStringList &columns, QVector<QVector<QString>> rows);
    // A cell's text without the detour through QVariant (a search reads every cell).
    const QString &text(int row, int column) const { return m_rows[row][column]; }
    bool isEmphasised(int row, int column) const { return m_emphasis[row * m_columns.size() + column]; }
    // Clears the marks of every cell at once.
    void clearEmphasis();
    // Marks many cells at once, with one change signal for the rows they span.
    void emphasise(const QList<QModelIndex> &cells);
    // How a marked cell stands out.
    static QColor emphasisColour();

private:
    QStringList m_columns;
    QVector<QVector<QString>> m_rows;
    QVector<bool> m_emphasis; // row by row, one flag per cell
};

// A window's record view: a RecordCursor bound to the window's controls (boxes,
// labels, a drop-down box, a grid) and, when visible, its navigation bar.
//
// It opens once the window's opening step has run and writes the pending row when
// the window goes. Failures: calls made by the window's code throw AppError to the
// calling handler; what the view does by itself (opening, its arrows, saving on
// close) it reports in a message box of its own. A row that cannot be written (too
// long for its column, refused by the engine) is reported by the view and stays
// pending in the boxes; the calling handler then ends without a second message.
// Only shortage of memory or disk goes unreported to the handler's trap.
class RecordView : public QWidget, public FormBound {
    Q_OBJECT
public:
    RecordView(QWidget *parent, const QString &name);
    ~RecordView() override;

    // The table, its settings (in force from the next opening) and the current row.
    // What the view adds is here: the bound controls, its moves, and how it
    // reports failures.
    RecordCursor *cursor() const { return m_cursor; }

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    // Opens now, inside the window's opening step: a failure goes unreported to that
    // step's trap, and the view does not open a second time when the step is done.
    void openInOpeningStep();
    // Typing into a bound box while there is no current row (an empty file, or after
    // the last row was deleted) starts a new row that keeps what was typed.
    void setStartsRowOnTyping(bool on) { m_startsRowOnTyping = on; }

    // Bindings: a column of the current row in a box, a label, a drop-down box
    // (whose list holds a column of every row), or the whole table in a grid.
    void bindText(QLineEdit *box, const QString &column);
    // `shown` turns the stored value into what the label shows (none: as stored).
    void bindLabel(QLabel *label, const QString &column, std::function<QString(const QString &)> shown = {});
    void bindCombo(QComboBox *box, const QString &listColumn, const QString &textColumn);
    // How a list that only offers values shows them (by default each as it may stand
    // in a window); the values themselves ride along as the items' data.
    void setListTexts(std::function<QStringList(const QStringList &values)> texts) { m_listTexts = std::move(texts); }
    RecordGridModel *gridModel();

    // Opens (again) with the settings now in force; the first row becomes current.
    void refresh();

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void moveBy(int rows);
    void addNew();
    void deleteCurrent();
    void requery();
    // Writes the pending change of the current row now.
    void writePending();
    // Runs work on the cursor for the window's code (a drill moving it): failures
    // go to the calling handler as those of the view's own moves do.
    void runFromCode(const std::function<void()> &operation) { run(operation, true); }

    // The window's handler for the view's failures; it runs before the view
    // reports a failure.
    std::function<void(int code)> onError;

    // Window life.
    void formLoaded() override;
    bool savePending() override;
    void formUnloaded() override;

signals:
    void errorOccurred(int code, const QString &description);
    // Another row (or none) is shown.
    void moved();

private:
    enum class Kind { Text, Label, Combo };
    struct Binding {
        QPointer<QWidget> widget;
        QString column;
        QString listColumn;
        Kind kind;
        std::function<QString(const QString &)> shown = {};
    };

    // Runs a cursor operation: asked by the window's code it throws to the handler,
    // asked by the pupil (arrows, closing) it is reported here. False: it failed.
    bool run(const std::function<void()> &operation, bool fromCode);
    bool fail(const AppError &error, bool fromCode);
    // Another program changed a field that the pupil changed too: he chooses.
    void settleConflicts(const AppError &error);
    // A change that cannot be written to a write-protected file: the pupil may
    // drop it. True: dropped.
    bool offerDiscard(const AppError &error);
    void open();
    void showValues();
    void fillLists();
    void collectEdits();
    void typedWithoutRow(QLineEdit *box);

    RecordCursor *m_cursor;
    QString m_caption;
    NavigationBar *m_bar = nullptr;
    RecordGridModel *m_grid = nullptr;
    QVector<Binding> m_bindings;
    std::function<QStringList(const QStringList &)> m_listTexts;
    bool m_startsRowOnTyping = false;
    bool m_opening = false;
    bool m_openedInOpeningStep = false;
    bool m_showing = false; // the view itself fills the boxes
};
