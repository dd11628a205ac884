/*
 * Ties a RecordCursor to a navigation bar and to the widgets bound to its columns, and can feed a
 * read-only grid model with every row. open opens the cursor, checks that every bound column
 * exists and fills combo lists and the grid from readAll. Only then does it show the current row's
 * values and emit moved. Every cursor operation goes through run, which retries after settled
 * conflicts or discarded edits and otherwise reports the error: a call from the pupil's side
 * returns false, a call from code throws. m_showing marks texts the view sets itself, so they are
 * not taken as typing; m_opening holds back the cursor's row signal during open.
 */
#include "views/recordview.h"
#include "store/names.h"
#include "platform/valuelabel.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/navigationbar.h"
#include "store/database.h"
#include "store/statements.h"

#include <QComboBox>
#include <QBrush>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// When fromCode is true, these codes are thrown on unchanged, before any message box.
bool goesToTrap(int code)
{
    return code == ErrorCode::OutOfMemory || code == ErrorCode::DiskFull || code == ErrorCode::ComponentOutOfMemory;
}
} // namespace

// ---- grid model -------------------------------------------------------------

int RecordGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int RecordGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QColor RecordGridModel::emphasisColour() { return QColor(0xFF, 0xE0, 0x4D); }

QVariant RecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const bool marked = isEmphasised(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: return m_rows[index.row()][index.column()];
    case EmphasisRole: return marked;
    case Qt::FontRole:
        if (marked) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole: return marked ? QVariant(QBrush(emphasisColour())) : QVariant();
    case Qt::ForegroundRole: return marked ? QVariant(QBrush(Qt::black)) : QVariant();
    case Qt::AccessibleDescriptionRole: return marked ? QVariant(QStringLiteral("markiert")) : QVariant();
    default: return {};
    }
}

bool RecordGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != EmphasisRole || !index.isValid())
        return false;
    // The emphasis flags form one flat, row-major vector of rows times columns. Example: with 3
    // columns, cell (2, 1) is flag 2 * 3 + 1 = 7.
    m_emphasis[index.row() * m_columns.size() + index.column()] = value.toBool();
    emit dataChanged(index, index, {EmphasisRole, Qt::FontRole, Qt::BackgroundRole});
    return true;
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_columns.value(section);
    // Row headers count from 1, so section 0 shows as 1; a column section out of range comes back
    // from value as an empty string.
    return section + 1;
}

Qt::ItemFlags RecordGridModel::flags(const QModelIndex &index) const
{
    // For reading: cells can be selected and become current, never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void RecordGridModel::clearEmphasis()
{
    // Nothing is emitted when no cell is marked; this also covers an empty grid, where rowCount()
    // - 1 would give an invalid index.
    if (!m_emphasis.contains(true))
        return;
    m_emphasis.fill(false);
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                     {EmphasisRole, Qt::FontRole, Qt::BackgroundRole});
}

void RecordGridModel::emphasise(const QList<QModelIndex> &cells)
{
    if (cells.isEmpty())
        return;
    // top starts past the last row and bottom before the first, so the first cell sets both; the
    // signal then covers whole rows from the topmost to the lowest marked cell.
    int top = rowCount(), bottom = -1;
    for (const QModelIndex &cell : cells) {
        m_emphasis[cell.row() * m_columns.size() + cell.column()] = true;
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
    }
    emit dataChanged(index(top, 0), index(bottom, columnCount() - 1), {EmphasisRole, Qt::FontRole, Qt::BackgroundRole});
}

void RecordGridModel::reset(const QStringList &columns, QVector<QVector<QString>> rows)
{
    beginResetModel();
    m_columns = columns;
    m_rows = std::move(rows);
    // Any reset clears every mark, because the vector is rebuilt in the new size.
    m_emphasis = QVector<bool>(m_rows.size() * m_columns.size(), false);
    endResetModel();
}

// ---- record view ------------------------------------------------------------

RecordView::RecordView(QWidget *parent, const QString &name) : QWidget(parent), m_cursor(new RecordCursor(this))
{
    setObjectName(name);
    m_caption = name;
    m_bar = new NavigationBar(this);
    m_bar->setCaption(m_caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    // The cursor is given collectEdits, which copies the text boxes' texts into its edits.
    m_cursor->collectEdits = [this] { collectEdits(); };
    connectGuarded(m_cursor, &RecordCursor::currentChanged, this, [this] {
        if (m_opening)
            return; // shown once the lists are filled too
        showValues();
        emit moved();
    });
    // The arrows never leave the rows: forward from the last row stays on it, back
    // from the first row too.
    const auto arrow = [this](void (NavigationBar::*pressed)(), std::function<void()> move) {
        // Arrow presses run with fromCode false, so a failure is shown to the pupil and returns
        // false instead of throwing out of the slot.
        connectGuarded(m_bar, pressed, this, [this, move] { run(move, false); });
    };
    arrow(&NavigationBar::first, [this] { m_cursor->moveFirst(); });
    arrow(&NavigationBar::previous, [this] {
        m_cursor->movePrevious();
        if (m_cursor->bof() && m_cursor->recordCount() > 0)
            m_cursor->moveFirst();
    });
    arrow(&NavigationBar::next, [this] {
        m_cursor->moveNext();
        if (m_cursor->eof() && m_cursor->recordCount() > 0)
            m_cursor->moveLast();
    });
    arrow(&NavigationBar::last, [this] { m_cursor->moveLast(); });
}

RecordView::~RecordView() = default;

void RecordView::setCaption(const QString &caption)
{
    m_caption = caption;
    m_bar->setCaption(caption);
}

void RecordView::bindText(QLineEdit *box, const QString &column)
{
    m_bindings.append({box, column, {}, Kind::Text});
    // Typed, pasted or appended by a palette: any text that does not come from the
    // view itself counts.
    connectGuarded(box, &QLineEdit::textChanged, this, [this, box] {
        if (!m_showing)
            typedWithoutRow(box);
    });
}

void RecordView::bindLabel(QLabel *label, const QString &column, std::function<QString(const QString &)> shown)
{
    m_bindings.append({label, column, {}, Kind::Label, std::move(shown)});
}

void RecordView::bindCombo(QComboBox *box, const QString &listColumn, const QString &textColumn)
{
    m_bindings.append({box, textColumn, listColumn, Kind::Combo});
}

RecordGridModel *RecordView::gridModel()
{
    if (!m_grid)
        m_grid = new RecordGridModel(this);
    return m_grid;
}

void RecordView::open()
{
    try {
        // The cursor announces its first row before the lists are filled; the
        // window hears of it once, when everything shows.
        const QScopedValueRollback<bool> opening(m_opening, true);
        m_cursor->open();
        for (const Binding &b : std::as_const(m_bindings)) {
            for (const QString &column : {b.column, b.listColumn}) {
                // Both the shown column and a combo's list column must exist; empty names, such as
                // the list column of text and label bindings, are skipped.
                if (column.isEmpty() || m_cursor->columnIndex(column) >= 0)
                    continue;
                // A registry without its name column: the file is not one of ours.
                if (names::isRegistry(m_cursor->table()))
                    throw notOurDatabaseError();
                throw AppError(DatabaseCode::NoSuchColumn, QStringLiteral("Die Spalte „%1“ gibt es in der Datei „%2“ nicht.")
                                                               .arg(column, shownName(m_cursor->table())));
            }
        }
        fillLists();
    } catch (...) {
        // By the time the handler runs, the rollback has already reset m_opening, since the try
        // block's locals are gone. The closed cursor's empty state is then shown and announced
        // before the error goes on.
        m_cursor->close();
        showValues();
        emit moved();
        throw;
    }
    showValues();
    emit moved();
}

// Reopening from code: run handles the error first, then it reaches the caller as an exception.
void RecordView::refresh() { run([this] { open(); }, true); }

void RecordView::openInOpeningStep()
{
    // Set before open, so formLoaded skips its own open even when this one failed.
    m_openedInOpeningStep = true;
    try {
        open();
    } catch (...) {
        const AppError error = currentErrorAsAppError();
        emit errorOccurred(error.code(), error.description());
        if (onError)
            onError(error.code());
        // The error goes out through the signal and onError here, then is thrown on, converted to
        // AppError.
        throw error;
    }
}

void RecordView::formLoaded()
{
    if (m_openedInOpeningStep)
        return;
    run([this] { open(); }, false);
}

bool RecordView::savePending() { return run([this] { m_cursor->writePending(); }, false); }

void RecordView::formUnloaded() { m_cursor->close(); }

void RecordView::moveFirst() { run([this] { m_cursor->moveFirst(); }, true); }
void RecordView::moveLast() { run([this] { m_cursor->moveLast(); }, true); }
void RecordView::moveNext() { run([this] { m_cursor->moveNext(); }, true); }
void RecordView::movePrevious() { run([this] { m_cursor->movePrevious(); }, true); }
void RecordView::moveBy(int rows) { run([this, rows] { m_cursor->moveBy(rows); }, true); }
void RecordView::addNew() { run([this] { m_cursor->addNew(); }, true); }
void RecordView::deleteCurrent() { run([this] { m_cursor->deleteCurrent(); }, true); }
void RecordView::requery() { run([this] { m_cursor->requery(); }, true); }
void RecordView::writePending() { run([this] { m_cursor->writePending(); }, true); }

bool RecordView::run(const std::function<void()> &operation, bool fromCode)
{
    for (;;) {
        AppError error(0, QString());
        try {
            operation();
            return true;
        } catch (...) {
            error = currentErrorAsAppError();
        }
        if (error.reported())
            return fail(error, fromCode);
        // A write refused because the row changed since it was read: once the pupil has chosen in
        // settleConflicts, the same operation is tried again, with no limit on the rounds.
        if (error.code() == DatabaseCode::ChangedMeanwhile && !m_cursor->conflicts().isEmpty()) {
            settleConflicts(error);
            continue; // the operation again, with the pupil's choice
        }
        // A file that cannot be written while edits are pending. If the pupil discards them, the
        // operation is repeated without them. If not, code gets the error thrown on, built with
        // true as fail does after its message box, and the pupil's side gets false.
        if (error.code() == DatabaseCode::ReadOnly && m_cursor->hasChanges()) {
            if (offerDiscard(error))
                continue;
            if (fromCode)
                throw AppError(error.code(), error.description(), true);
            return false;
        }
        return fail(error, fromCode);
    }
}

void RecordView::settleConflicts(const AppError &error)
{
    // Taken before resolveConflicts, so the stored values are still at hand for the boxes below.
    const QVector<RecordCursor::Conflict> conflicts = m_cursor->conflicts();
    const int choice = choiceBox(error.description() + QStringLiteral("\n\nWelchen Wert möchtest du behalten?"),
                                 {QStringLiteral("Meine Eingabe"), QStringLiteral("Gespeicherten Wert")},
                                 MsgIcon::Question, QStringLiteral("Sprachwabe"));
    // Only the first button keeps the typed values; any other answer takes the stored ones.
    const bool keepTyped = choice == 0;
    m_cursor->resolveConflicts(keepTyped);
    if (keepTyped)
        return;
    // The boxes show what is stored now, so that the next write takes it over.
    const QScopedValueRollback<bool> showing(m_showing, true);
    for (const RecordCursor::Conflict &conflict : conflicts)
        for (const Binding &b : std::as_const(m_bindings))
            if (b.kind == Kind::Text && b.widget && b.column == conflict.columnName)
                static_cast<QLineEdit *>(b.widget.data())->setText(conflict.stored.toString());
}

bool RecordView::offerDiscard(const AppError &error)
{
    emit errorOccurred(error.code(), error.description());
    if (onError)
        onError(error.code());
    // A file that cannot be written must never hold the pupil in the program: he may
    // let the change go.
    const int choice = choiceBox(error.description(), {QStringLiteral("OK"), QStringLiteral("Änderung verwerfen")},
                                 MsgIcon::Exclamation, QStringLiteral("Sprachwabe"));
    // Only the second button discards; the boxes then show the row without the edits, and run
    // repeats the operation.
    if (choice != 1)
        return false;
    m_cursor->discardEdits();
    showValues();
    return true;
}

bool RecordView::fail(const AppError &error, bool fromCode)
{
    if (error.reported()) {
        if (fromCode)
            throw error;
        return false;
    }
    emit errorOccurred(error.code(), error.description());
    if (onError)
        onError(error.code());
    // The signal and onError have already fired, so even an error thrown on here has been
    // announced.
    if (fromCode && goesToTrap(error.code()))
        throw error;
    messageBox(error.description(), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Sprachwabe"));
    if (fromCode)
        throw AppError(error.code(), error.description(), true);
    return false;
}

void RecordView::fillLists()
{
    bool needList = false;
    for (const Binding &b : std::as_const(m_bindings))
        needList = needList || b.kind == Kind::Combo;
    // readAll is only spent when a grid or a combo box needs the rows.
    if (!m_grid && !needList)
        return;
    QVector<QVector<QString>> all = m_cursor->readAll();
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.kind != Kind::Combo || !b.widget)
            continue;
        const int listIndex = m_cursor->columnIndex(b.listColumn);
        auto *box = static_cast<QComboBox *>(b.widget.data());
        // Signals stay blocked while the box is cleared and refilled, until the end of this
        // binding's turn.
        QSignalBlocker block(box);
        box->clear();
        // A value may come from outside the program: a list that only offers values
        // shows them quoted, and the value itself rides along as the item's data.
        QStringList values;
        for (const auto &row : std::as_const(all))
            values.append(row[listIndex]);
        QStringList texts;
        if (!box->isEditable() && m_listTexts)
            texts = m_listTexts(values);
        for (int i = 0; i < values.size(); ++i)
            box->addItem(box->isEditable() ? values[i] : i < texts.size() ? texts[i] : shownName(values[i]), values[i]);
        box->setPlaceholderText(QString());
    }
    if (m_grid)
        m_grid->reset(m_cursor->columns(), std::move(all));
}

void RecordView::showValues()
{
    // While m_showing is set, the boxes' textChanged does not start a row.
    const QScopedValueRollback<bool> showing(m_showing, true);
    const bool stored = m_cursor->hasCurrentRow() && !m_cursor->isNewRow();
    for (const Binding &b : std::as_const(m_bindings)) {
        if (!b.widget)
            continue;
        const QString text = m_cursor->value(m_cursor->columnIndex(b.column)).toString();
        switch (b.kind) {
        case Kind::Text: static_cast<QLineEdit *>(b.widget.data())->setText(text); break;
        case Kind::Label: {
            auto *label = static_cast<QLabel *>(b.widget.data());
            label->setText(b.shown ? b.shown(text) : text);
            refreshValueName(label);
            break;
        }
        case Kind::Combo: {
            auto *box = static_cast<QComboBox *>(b.widget.data());
            if (box->isEditable()) {
                box->setEditText(text);
            } else if (b.listColumn == b.column && stored && m_cursor->absolutePosition() < box->count()) {
                // The list holds one entry per row in stored order: stand on this row's.
                box->setCurrentIndex(m_cursor->absolutePosition());
            } else {
                // findData gives -1 when no item holds the value, and index -1 leaves the box with
                // no current item.
                box->setCurrentIndex(box->findData(text));
            }
            break;
        }
        }
    }
}

void RecordView::collectEdits()
{
    // Only text boxes feed edits; labels and combo boxes are never written back.
    for (const Binding &b : std::as_const(m_bindings))
        if (b.kind == Kind::Text && b.widget)
            m_cursor->setEdit(m_cursor->columnIndex(b.column), static_cast<QLineEdit *>(b.widget.data())->text());
}

void RecordView::typedWithoutRow(QLineEdit *box)
{
    // A row starts only in a view set to start rows on typing, whose cursor is open, writable and
    // without a current row.
    if (!m_startsRowOnTyping || !m_cursor->isOpen() || m_cursor->isReadOnly() || m_cursor->hasCurrentRow())
        return;
    // Starting the row empties the boxes; what the pupil has typed stays.
    QVector<QPair<QPointer<QLineEdit>, QString>> typed;
    for (const Binding &b : std::as_const(m_bindings))
        if (b.kind == Kind::Text && b.widget)
            typed.append({static_cast<QLineEdit *>(b.widget.data()), static_cast<QLineEdit *>(b.widget.data())->text()});
    // Example: a pupil types "a" into an empty view; addNew empties the boxes, then each box gets
    // its saved text back and the caret returns to position 1.
    const int caret = box->cursorPosition();
    // On failure run has already shown the error, and the typed texts stay as they are.
    if (!run([this] { m_cursor->addNew(); }, false))
        return;
    const QScopedValueRollback<bool> showing(m_showing, true);
    // QPointer skips a box deleted while addNew ran.
    for (const auto &[edit, text] : typed)
        if (edit)
            edit->setText(text);
    box->setCursorPosition(caret);
}
