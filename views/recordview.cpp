#include "views/recordview.h"
#include "platform/messagebox.h"
#include "platform/navigationbar.h"
#include "platform/guard.h"
#include "store/database.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QVBoxLayout>

namespace {
constexpr int NoCurrentRecord = 3021;
constexpr int ReadOnlyView = 3027;
constexpr int RowGone = 3167;

// Declared widths look like "Text(100)"; a column without one has no limit.
int declaredWidth(const QString &type)
{
    static const QRegularExpression width(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto m = width.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool goesToTrap(int code)
{
    return code == ErrorCode::OutOfMemory || code == ErrorCode::DiskFull || code == ErrorCode::ComponentOutOfMemory;
}
} // namespace

// ---- grid model -------------------------------------------------------------

int RecordGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int RecordGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant RecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_rows[index.row()][index.column()];
    case EmphasisRole: return bool(m_emphasis[index.row()][index.column()]);
    case Qt::FontRole:
        if (m_emphasis[index.row()][index.column()]) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default: return {};
    }
}

bool RecordGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != EmphasisRole || !index.isValid())
        return false;
    m_emphasis[index.row()][index.column()] = value.toBool();
    emit dataChanged(index, index, {EmphasisRole, Qt::FontRole});
    return true;
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_columns.value(section);
    return section + 1;
}

void RecordGridModel::reset(const QStringList &columns, QVector<QVector<QString>> rows)
{
    beginResetModel();
    m_columns = columns;
    m_rows = std::move(rows);
    m_emphasis = QVector<QVector<bool>>(m_rows.size(), QVector<bool>(m_columns.size(), false));
    endResetModel();
}

// ---- record view ------------------------------------------------------------

RecordView::RecordView(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    m_caption = name;
    m_bar = new NavigationBar(this);
    m_bar->setCaption(m_caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    connect(m_bar, &NavigationBar::first, this, [this] { runGuarded([this] { moveTo(Target::First, 0, false); }); });
    connect(m_bar, &NavigationBar::previous, this, [this] { runGuarded([this] { moveTo(Target::Previous, 0, false); }); });
    connect(m_bar, &NavigationBar::next, this, [this] { runGuarded([this] { moveTo(Target::Next, 0, false); }); });
    connect(m_bar, &NavigationBar::last, this, [this] { runGuarded([this] { moveTo(Target::Last, 0, false); }); });
}

RecordView::~RecordView() { closeDatabase(m_db); }

void RecordView::setCaption(const QString &caption)
{
    m_caption = caption;
    m_bar->setCaption(caption);
}

void RecordView::bindText(QLineEdit *box, const QString &column)
{
    m_bindings.append({box, column, {}, Kind::Text});
}

void RecordView::bindLabel(QLabel *label, const QString &column)
{
    m_bindings.append({label, column, {}, Kind::Label});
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

int RecordView::columnWidth(const QString &column) const
{
    const int i = indexOf(column);
    return i < 0 ? 0 : m_widths[i];
}

bool RecordView::hasCurrentRow() const
{
    return isOpen() && !m_noCurrent && (m_newRow || (m_pos >= 0 && m_pos < recordCount()));
}

QVariant RecordView::value(const QString &column) const
{
    const int i = indexOf(column);
    if (!hasCurrentRow())
        throw AppError(NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    if (i < 0)
        throw AppError(3265, QStringLiteral("Die Spalte „%1“ gibt es in dieser Datei nicht.").arg(column));
    return m_loaded[i];
}

void RecordView::open()
{
    closeDatabase(m_db);
    m_columns.clear();
    m_widths.clear();
    m_rowids.clear();
    m_loaded.clear();
    m_pos = -1;
    m_newRow = false;
    m_noCurrent = false;
    m_table = m_recordSource;

    QSqlDatabase db = openDatabase(m_databaseName, m_readOnly);
    try {
        if (m_table.isEmpty())
            throw AppError(3078, QStringLiteral("Es ist keine Datei gewählt."));
        QSqlQuery info = runStatement(db, QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(m_table)));
        while (info.next()) {
            m_columns.append(info.value(1).toString());
            m_widths.append(declaredWidth(info.value(2).toString()));
        }
        if (m_columns.isEmpty())
            throw AppError(3078, QStringLiteral("Die Datei „%1“ gibt es in der Datenbank nicht.").arg(m_table));
        for (Binding &b : m_bindings) {
            b.index = indexOf(b.column);
            b.listIndex = b.listColumn.isEmpty() ? -1 : indexOf(b.listColumn);
            if (b.index < 0 || (!b.listColumn.isEmpty() && b.listIndex < 0))
                throw AppError(3265, QStringLiteral("Die Spalte „%1“ gibt es in der Datei „%2“ nicht.")
                                         .arg(b.index < 0 ? b.column : b.listColumn, m_table));
        }
        QSqlQuery ids = runStatement(db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quotedName(m_table)));
        while (ids.next())
            m_rowids.append(ids.value(0).toLongLong());
    } catch (...) {
        m_columns.clear();
        m_widths.clear();
        m_rowids.clear();
        closeDatabase(db);
        showValues();
        throw;
    }
    m_db = db;
    m_loaded = QVector<QVariant>(m_columns.size());
    fillLists();
    m_pos = m_rowids.isEmpty() ? -1 : 0;
    loadCurrent();
}

void RecordView::refresh()
{
    try {
        open();
    } catch (...) {
        const AppError error = currentErrorAsAppError();
        fail(error, true);
    }
}

void RecordView::formLoaded()
{
    try {
        open();
    } catch (...) {
        fail(currentErrorAsAppError(), false);
    }
}

void RecordView::fillLists()
{
    QVector<QVector<QString>> all;
    const bool needAll = m_grid != nullptr;
    bool needList = false;
    for (const Binding &b : m_bindings)
        needList = needList || b.kind == Kind::Combo;
    if (!needAll && !needList)
        return;
    QSqlQuery rows = runStatement(m_db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quotedName(m_table)));
    while (rows.next()) {
        QVector<QString> row(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            row[c] = rows.value(c).toString();
        all.append(std::move(row));
    }
    for (const Binding &b : m_bindings) {
        if (b.kind != Kind::Combo || !b.widget)
            continue;
        auto *box = static_cast<QComboBox *>(b.widget.data());
        QSignalBlocker block(box);
        box->clear();
        for (const auto &row : std::as_const(all))
            box->addItem(row[b.listIndex]);
        box->setPlaceholderText(QString());
    }
    if (m_grid)
        m_grid->reset(m_columns, std::move(all));
}

void RecordView::loadCurrent()
{
    m_loaded.fill(QVariant());
    if (!m_newRow && !m_noCurrent && m_pos >= 0 && m_pos < recordCount()) {
        QSqlQuery row = runStatement(m_db, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quotedName(m_table)),
                                     {m_rowids[m_pos]});
        if (row.next())
            for (int c = 0; c < m_columns.size(); ++c)
                m_loaded[c] = row.value(c);
    }
    showValues();
    emit moved();
}

void RecordView::showValues()
{
    for (const Binding &b : m_bindings) {
        if (!b.widget)
            continue;
        const QString text = b.index >= 0 && b.index < m_loaded.size() ? m_loaded[b.index].toString() : QString();
        switch (b.kind) {
        case Kind::Text: static_cast<QLineEdit *>(b.widget.data())->setText(text); break;
        case Kind::Label: static_cast<QLabel *>(b.widget.data())->setText(text); break;
        case Kind::Combo: {
            auto *box = static_cast<QComboBox *>(b.widget.data());
            if (box->isEditable()) {
                box->setEditText(text);
            } else if (b.listIndex == b.index && hasCurrentRow() && !m_newRow && m_pos < box->count()) {
                // The list holds one entry per row in stored order: stand on this row's.
                box->setCurrentIndex(m_pos);
            } else {
                box->setCurrentIndex(box->findText(text));
            }
            break;
        }
        }
    }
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
    if (fromCode && goesToTrap(error.code()))
        throw error;
    messageBox(error.description(), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Sprachwabe"));
    if (fromCode)
        throw AppError(error.code(), error.description(), true);
    return false;
}

bool RecordView::writePending(bool fromCode)
{
    if (!isOpen() || m_readOnly || m_noCurrent || !hasCurrentRow())
        return true;
    QVector<int> changed;
    QVector<QString> values(m_columns.size());
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.kind != Kind::Text || !b.widget || b.index < 0)
            continue;
        const QString now = static_cast<QLineEdit *>(b.widget.data())->text();
        if (now != m_loaded[b.index].toString()) {
            if (!changed.contains(b.index))
                changed.append(b.index);
            values[b.index] = now;
        }
    }
    if (changed.isEmpty())
        return true;
    for (int c : std::as_const(changed)) {
        if (m_widths[c] > 0 && values[c].size() > m_widths[c])
            return fail(AppError(ErrorCode::ValueTooLong,
                                 QStringLiteral("„%1“ ist zu lang für das Feld %2: es hat %3 Zeichen, erlaubt sind "
                                                "höchstens %4. Bitte kürze den Eintrag; er ist noch nicht gespeichert.")
                                     .arg(values[c], m_columns[c])
                                     .arg(values[c].size())
                                     .arg(m_widths[c])),
                        fromCode);
    }
    try {
        QVariantList binds;
        QStringList names;
        for (int c : std::as_const(changed)) {
            names.append(quotedName(m_columns[c]));
            binds.append(values[c]);
        }
        if (m_newRow) {
            QSqlQuery q = runStatement(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(quotedName(m_table), names.join(QLatin1String(", ")),
                                                      QStringList(names.size(), QStringLiteral("?")).join(QLatin1String(", "))),
                                       binds);
            m_rowids.append(q.lastInsertId().toLongLong());
            m_pos = recordCount() - 1;
            m_newRow = false;
        } else {
            QStringList sets;
            for (const QString &n : std::as_const(names))
                sets.append(n + QStringLiteral(" = ?"));
            binds.append(m_rowids[m_pos]);
            QSqlQuery q = runStatement(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                                 .arg(quotedName(m_table), sets.join(QLatin1String(", "))),
                                       binds);
            if (q.numRowsAffected() == 0)
                throw AppError(RowGone, QStringLiteral("Dieser Eintrag wurde inzwischen in einem anderen Fenster "
                                                       "gelöscht; die Änderung kann nicht gespeichert werden."));
        }
    } catch (...) {
        return fail(currentErrorAsAppError(), fromCode);
    }
    for (int c : std::as_const(changed))
        m_loaded[c] = values[c];
    return true;
}

void RecordView::moveTo(Target target, int rows, bool fromCode)
{
    if (!isOpen()) {
        fail(AppError(NoCurrentRecord, QStringLiteral("Die Datei ist nicht geöffnet.")), fromCode);
        return;
    }
    if (!writePending(fromCode))
        return;
    const int count = recordCount();
    // Where "here" is: a new row that was never written stands after the last row;
    // after a delete, the deleted row's place is between its neighbours.
    int from = m_newRow ? count : m_pos;
    int to = from;
    switch (target) {
    case Target::First: to = 0; break;
    case Target::Last: to = count - 1; break;
    case Target::Next: to = m_noCurrent ? from : from + 1; break;
    case Target::Previous: to = from - 1; break;
    case Target::By: to = (m_noCurrent && rows > 0) ? from + rows - 1 : from + rows; break;
    }
    m_pos = std::clamp(to, -1, count);
    m_newRow = false;
    m_noCurrent = false;
    try {
        loadCurrent();
    } catch (...) {
        fail(currentErrorAsAppError(), fromCode);
    }
}

void RecordView::moveFirst() { moveTo(Target::First, 0, true); }
void RecordView::moveLast() { moveTo(Target::Last, 0, true); }
void RecordView::moveNext() { moveTo(Target::Next, 0, true); }
void RecordView::movePrevious() { moveTo(Target::Previous, 0, true); }
void RecordView::move(int rows) { moveTo(Target::By, rows, true); }

void RecordView::addNew()
{
    if (!isOpen())
        fail(AppError(NoCurrentRecord, QStringLiteral("Die Datei ist nicht geöffnet.")), true);
    if (m_readOnly)
        fail(AppError(ReadOnlyView, QStringLiteral("Diese Datei ist hier nur zum Lesen geöffnet.")), true);
    writePending(true);
    m_newRow = true;
    m_noCurrent = false;
    loadCurrent();
}

void RecordView::deleteCurrent()
{
    if (m_readOnly)
        fail(AppError(ReadOnlyView, QStringLiteral("Diese Datei ist hier nur zum Lesen geöffnet.")), true);
    if (!hasCurrentRow())
        fail(AppError(NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz.")), true);
    if (m_newRow) {
        // A row that was never stored only needs forgetting.
        m_newRow = false;
        m_pos = recordCount();
        m_noCurrent = true;
        loadCurrent();
        return;
    }
    try {
        runStatement(m_db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedName(m_table)), {m_rowids[m_pos]});
    } catch (...) {
        fail(currentErrorAsAppError(), true);
    }
    m_rowids.remove(m_pos);
    m_noCurrent = true;
    loadCurrent();
}

void RecordView::update() { writePending(true); }

bool RecordView::savePending() { return writePending(false); }

void RecordView::formUnloaded() { close(); }

void RecordView::close()
{
    closeDatabase(m_db);
    m_rowids.clear();
    m_pos = -1;
    m_newRow = false;
    m_noCurrent = false;
}
