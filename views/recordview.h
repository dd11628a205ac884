#pragma once
#include "platform/apperror.h"
#include "platform/form.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSqlDatabase>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class NavigationBar;
class RecordView;

// The grid's view of a record view's table: a header of column names and one row per
// table row, for reading. Each cell can be marked (shown bold).
class RecordGridModel : public QAbstractTableModel {
public:
    static constexpr int EmphasisRole = Qt::UserRole + 1;
    explicit RecordGridModel(QObject *parent) : QAbstractTableModel(parent) {}
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void reset(const QStringList &columns, QVector<QVector<QString>> rows);

private:
    QStringList m_columns;
    QVector<QVector<QString>> m_rows;
    QVector<QVector<bool>> m_emphasis;
};

// A window's bound cursor over one table. It holds its own connection from the
// window's opening to its unloading, takes a snapshot of the table's rows when it
// opens (stored order), and writes a changed row back when it moves, starts a new
// row or closes. Bound boxes are compared with what they were loaded with at the
// moment of writing, however their text got there.
//
// Failures: calls made by program code throw AppError to the calling handler; what
// the view does by itself (opening after the window's opening step, its arrows,
// saving on close) it reports in a message box of its own. A row that cannot be
// written (too long for its column, refused by the engine) is reported by the view
// and stays pending in the boxes; the calling handler then ends without a second
// message. Only shortage of memory or disk goes unreported to the handler's trap.
class RecordView : public QWidget, public FormBound {
    Q_OBJECT
public:
    RecordView(QWidget *parent, const QString &name);
    ~RecordView() override;

    // Settings, in force from the next opening.
    void setDatabaseName(const QString &path) { m_databaseName = path; }
    QString databaseName() const { return m_databaseName; }
    void setRecordSource(const QString &table) { m_recordSource = table; }
    QString recordSource() const { return m_recordSource; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    // Bindings: a column of the current row in a box, a label, a drop-down box
    // (whose list holds a column of every row), or the whole table in a grid.
    void bindText(QLineEdit *box, const QString &column);
    void bindLabel(QLabel *label, const QString &column);
    void bindCombo(QComboBox *box, const QString &listColumn, const QString &textColumn);
    RecordGridModel *gridModel();

    // Opens (again) with the settings now in force; the first row becomes current.
    void refresh();
    bool isOpen() const { return m_db.isValid(); }
    QStringList columns() const { return m_columns; }
    int columnWidth(const QString &column) const;
    int recordCount() const { return int(m_rowids.size()); }
    bool hasCurrentRow() const;
    int absolutePosition() const { return hasCurrentRow() ? m_pos : -1; }
    bool bof() const { return isOpen() && !m_newRow && !m_noCurrent && (m_pos < 0 || recordCount() == 0); }
    bool eof() const { return isOpen() && !m_newRow && !m_noCurrent && (m_pos >= recordCount() || recordCount() == 0); }
    bool isNewRow() const { return m_newRow; }
    // The current row's value of a column, as stored.
    QVariant value(const QString &column) const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);
    void addNew();
    void deleteCurrent();
    // Writes the pending change of the current row now.
    void update();

    // The window's handler for the view's failures; it runs before the view
    // reports a failure.
    std::function<void(int code)> onError;

    // Window life.
    void formLoaded() override;
    bool savePending() override;
    void formUnloaded() override;
    void close();

signals:
    void errorOccurred(int code, const QString &description);
    void moved();

private:
    enum class Kind { Text, Label, Combo };
    struct Binding {
        QPointer<QWidget> widget;
        QString column;
        QString listColumn;
        Kind kind;
        int index = -1;
        int listIndex = -1;
    };
    enum class Target { First, Last, Next, Previous, By };

    void open();
    void moveTo(Target target, int rows, bool fromCode);
    bool writePending(bool fromCode);
    void loadCurrent();
    void showValues();
    void fillLists();
    // Reports or throws according to who asked; returns false when reported.
    bool fail(const AppError &error, bool fromCode);
    int indexOf(const QString &column) const { return m_columns.indexOf(column); }

    QString m_databaseName;
    QString m_recordSource;
    QString m_table; // as opened
    bool m_readOnly = false;
    QString m_caption;
    NavigationBar *m_bar = nullptr;
    RecordGridModel *m_grid = nullptr;

    QSqlDatabase m_db;
    QStringList m_columns;
    QVector<int> m_widths;
    QVector<qint64> m_rowids;
    int m_pos = -1;
    bool m_newRow = false;
    bool m_noCurrent = false; // the current row was deleted
    QVector<QVariant> m_loaded;
    QVector<Binding> m_bindings;
};
