/*
 * Holds the quiz logic both vocabulary windows share, around one drill and a hidden record view.
 * The derived constructor calls connectControls, load calls openOn, and each click on check builds
 * a QuizTurn of callbacks that lets takeAnswer judge the answer and update the window. nextWord
 * finishes a step once the feedback window closes, and unloading closes the drill.
 */
#include "vocabulary/vocabularyquiz.h"
#include "views/controls.h"
#include "quiz/quizturn.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "store/database.h"
#include "store/directconnection.h"
#include "store/sharedvariables.h"
#include "views/recordview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

VocabularyQuiz::VocabularyQuiz(const char *name, Trap openingTrap, Direction kind)
    : Form(QString::fromUtf8(name)), recordView(new RecordView(this, QStringLiteral("Data1"))),
      m_openingTrap(openingTrap), m_drill(kind)
{
    // Read-only and hidden because the view only feeds the question and answer labels.
    recordView->cursor()->setReadOnly(true);
    recordView->setVisible(false);
}

void VocabularyQuiz::connectControls(const Controls &controls)
{
    // Stored whole, because check, nextWord, typeOn and showEvent later reach the controls only
    // through m_controls, which stays all null until this call.
    m_controls = controls;
    // The view shows the drill's current row: the question and the hidden answer.
    recordView->bindLabel(controls.question, m_drill.columns().question);
    // Only the first answer column is bound to the hidden label.
    recordView->bindLabel(controls.rightAnswer, m_drill.columns().answers.first());
    setDefaultButton(controls.check);
    // Enter on the focused "Fertig mit Lernen" presses that button, not the default.
    controls.finish->setAutoDefault(true);
    onClick(controls.check, [this] { check(); });
    onClick(controls.finish, [this] { finish(); });
}

void VocabularyQuiz::openOn(bool touchDatabase)
{
    // The score is reset outside the trap, so this step runs whatever the opening steps do.
    m_drill.resetScore();
    withTrap(m_openingTrap, [&] {
        recordView->cursor()->setRecordSource(CurrentTable);
        if (touchDatabase) {
            DirectConnection once;
            once.release();
        }
        // The record source is set first, then the database name, and only after both is the drill
        // attached.
        recordView->cursor()->setDatabaseName(databasePath());
        // The view reads its rows right after these steps; from then on the drill
        // notices words that other windows add or delete.
        m_drill.attach(recordView->cursor(), databasePath());
    });
}

void VocabularyQuiz::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // The null check covers a show before connectControls, and m_focused ensures only the first
    // show moves the focus.
    if (!m_focused && m_controls.answer) {
        m_focused = true;
        m_controls.answer->setFocus(Qt::OtherFocusReason);
    }
}

bool VocabularyQuiz::unloading()
{
    // Always returns true, so this class never refuses to unload.
    m_drill.close();
    return true;
}

void VocabularyQuiz::check()
{
    // Each callback maps one step of takeAnswer onto this window's controls. The correct hook
    // opens the window's showWrong feedback, and typeOn ignores its flag.
    QuizTurn turn;
    turn.showAsked = [this](const QString &n) { controls::setGrowingText(m_controls.asked, n); };
    turn.showRight = [this](const QString &n) { controls::setGrowingText(m_controls.right, n); };
    turn.showWrong = [this](const QString &n) { controls::setGrowingText(m_controls.wrong, n); };
    turn.showPercent = [this](const QString &p) { controls::setGrowingText(m_controls.percent, p); };
    turn.correct = [this](const drill::CheckResult &result) { showWrong(result); };
    turn.clearAnswers = [this] { m_controls.answer->clear(); };
    turn.drawNext = [this] { drawNextWord(); };
    turn.typeOn = [this](bool) { typeOn(); };
    // The answer goes in as a one-element list.
    takeAnswer(m_drill, {m_controls.answer->text()}, turn);
}

void VocabularyQuiz::nextWord()
{
    m_controls.answer->clear();
    // Only the percentage is refreshed here; the counts were written during the check step.
    controls::setGrowingText(m_controls.percent, m_drill.score().percent());
    drawNextWord();
    typeOn();
}

void VocabularyQuiz::typeOn()
{
    // The feedback window had the keyboard; the pupil types on here without a click.
    m_controls.answer->window()->activateWindow();
    m_controls.answer->setFocus(Qt::OtherFocusReason);
}

void VocabularyQuiz::drawNextWord()
{
    // Starts as NotOpen, so the empty-file message cannot appear unless drawNext actually ran.
    drill::DrawOutcome drawn = drill::DrawOutcome::NotOpen;
    recordView->runFromCode([&] { drawn = m_drill.drawNext(); });
    // The empty-file message appears at most once per window, since m_toldEmpty is never reset,
    // not even by openOn.
    if (drawn == drill::DrawOutcome::Empty && !m_toldEmpty) {
        m_toldEmpty = true;
        messageBox(QStringLiteral("Die Vokabeldatei „%1“ enthält noch keine Vokabeln. Gib zuerst Vokabeln ein "
                                  "(„Vokabeln eingeben“), dann kannst Du sie hier lernen.")
                       .arg(recordView->cursor()->table()),
                   MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Sprachwabe"));
    }
}
