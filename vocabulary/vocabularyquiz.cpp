#include "vocabulary/vocabularyquiz.h"
#include "vocabulary/controls.h"
#include "vocabulary/frmRichtig.h"
#include "vocabulary/percenttext.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/randomdraw.h"
#include "store/database.h"
#include "store/directconnection.h"
#include "store/sharedvariables.h"
#include "views/recordview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

// ---- change watch -------------------------------------------------------------

DatabaseChangeWatch::~DatabaseChangeWatch() { stop(); }

bool DatabaseChangeWatch::start(const QString &path)
{
    stop();
    try {
        m_db = openDatabase(path, true);
        m_version = -1;
        changed(); // the baseline
        return true;
    } catch (const AppError &) {
        stop();
        return false;
    }
}

void DatabaseChangeWatch::stop() { closeDatabase(m_db); }

bool DatabaseChangeWatch::changed()
{
    if (!isWatching())
        return false;
    // The engine counts the changes that other connections commit; every window's
    // record view has a connection of its own, so each of their writes shows here.
    QSqlQuery q = runStatement(m_db, QStringLiteral("PRAGMA data_version"));
    const qint64 version = q.next() ? q.value(0).toLongLong() : -1;
    const bool differs = m_version >= 0 && version != m_version;
    m_version = version;
    return differs;
}

// ---- quiz ---------------------------------------------------------------------

VocabularyQuiz::VocabularyQuiz(const char *name, Trap openingTrap, Columns columns)
    : Form(QString::fromUtf8(name)), m_openingTrap(openingTrap), m_columns(columns)
{
    Data1 = new RecordView(this, QStringLiteral("Data1"));
    Data1->setReadOnly(true);
    Data1->setVisible(false);
}

void VocabularyQuiz::connectControls(QLineEdit *answer, QLabel *question)
{
    m_answer = answer;
    m_question = question;
    Data1->bindLabel(question, QString::fromUtf8(m_columns.question));
    Data1->bindLabel(lblüber, QString::fromUtf8(m_columns.answer));
    setDefaultButton(cmdWeiter);
    // Enter on the focused "Fertig mit Lernen" presses that button, not the default.
    Command29->setAutoDefault(true);
    onClick(cmdWeiter, [this] { check(); });
    onClick(Command29, [this] { finish(); });
}

void VocabularyQuiz::openOn(bool touchDatabase)
{
    AskedCount = 0;
    RightCount = 0;
    WrongCount = 0;
    withTrap(m_openingTrap, [&] {
        Data1->setRecordSource(CurrentTable);
        if (touchDatabase) {
            DirectConnection once;
            once.release();
        }
        Data1->setDatabaseName(databasePath());
        // The view reads its rows right after these steps; from then on the watch
        // notices words that other windows add or delete.
        m_watch.start(databasePath());
    });
}

void VocabularyQuiz::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    if (!m_focused && m_answer) {
        m_focused = true;
        m_answer->setFocus(Qt::OtherFocusReason);
    }
}

bool VocabularyQuiz::unloading()
{
    m_watch.stop();
    return true;
}

void VocabularyQuiz::check()
{
    ++AskedCount;
    controls::setGrowingText(lblAnzahl, QString::number(AskedCount));
    // Exact: letter case, blanks and accents all count.
    if (m_answer->text() == lblüber->text()) {
        Forms::showModal<frmRichtig>();
        ++RightCount;
        controls::setGrowingText(lblrichtig, QString::number(RightCount));
    } else {
        showWrong(); // it reads the question and both answers before anything moves
        ++WrongCount;
        controls::setGrowingText(lblfalsch, QString::number(WrongCount));
    }
    GetNumRows();
    drawNext();
    m_answer->clear();
    controls::setGrowingText(lblProzent, GetPercentText(RightCount, AskedCount));
    // The feedback window had the keyboard; the pupil types on here without a click.
    m_answer->window()->activateWindow();
    m_answer->setFocus(Qt::OtherFocusReason);
}

void VocabularyQuiz::GetNumRows()
{
    // The file this window drills, whatever CurrentTable names by now. A file that
    // could not be opened has no rows to count (the view said why when it opened).
    NumRows = Data1->isOpen() ? Data1->cursor()->countRows() : 0;
}

void VocabularyQuiz::drawNext()
{
    if (!Data1->isOpen())
        return;
    // Words added or deleted in another window since the rows were read belong to
    // this draw: read the rows afresh first.
    const bool changed = m_watch.changed();
    if (changed || NumRows != Data1->recordCount())
        Data1->requery();
    if (NumRows == 0) {
        if (!m_toldEmpty) {
            m_toldEmpty = true;
            messageBox(QStringLiteral("Die Vokabeldatei „%1“ enthält noch keine Vokabeln. Gib zuerst Vokabeln ein "
                                      "(„Vokabeln eingeben“), dann kannst Du sie hier lernen.")
                           .arg(Data1->cursor()->table()),
                       MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Sprachwabe"));
        }
        return;
    }
    const int k = RandomDraw::drawRow(NumRows);
    Data1->moveFirst();
    Data1->moveBy(k);
}
