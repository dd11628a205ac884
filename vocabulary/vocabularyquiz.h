#pragma once
#include "platform/form.h"
#include "shell/errortraps.h"

#include <QSqlDatabase>

class QLabel;
class QLineEdit;
class QPushButton;
class RecordView;

// Notices whether anything in the database file changed since it last looked: the
// quiz's rows are read once, and another window may add or delete words meanwhile.
class DatabaseChangeWatch {
public:
    ~DatabaseChangeWatch();
    // Starts watching; false when the file cannot be opened (nothing is watched).
    bool start(const QString &path);
    void stop();
    bool isWatching() const { return m_db.isValid(); }
    // True once per change made through another connection since the last call.
    bool changed();

private:
    QSqlDatabase m_db;
    qint64 m_version = -1;
};

// What the two vocabulary quizzes share: the hidden record view over the drilled
// file, the score labels, and the check step that judges an answer, shows the
// feedback, counts and draws the next word.
class VocabularyQuiz : public Form {
    Q_OBJECT
public:
    QLabel *lblüber = nullptr;        // the right answer (hidden, bound)
    QPushButton *cmdWeiter = nullptr; // "Prüfen u. Weiter"
    QPushButton *Command29 = nullptr; // "Fertig mit Lernen"
    RecordView *Data1 = nullptr;
    QLabel *lblRichtig2 = nullptr, *lblrichtig = nullptr, *lblfalsch = nullptr, *lblProzent = nullptr;
    QLabel *lblAnzahl2 = nullptr, *lblAnzahl = nullptr;

    // The number of rows of the drilled file, as counted at the last check step.
    int NumRows = 0;
    // Counts the rows of the file this window drills.
    void GetNumRows();

    // The box the pupil answers in and the label that shows the question.
    QLineEdit *answerBox() const { return m_answer; }
    QLabel *questionLabel() const { return m_question; }

protected:
    struct Columns {
        const char *question;
        const char *answer;
    };
    VocabularyQuiz(const char *name, Trap openingTrap, Columns columns);

    // Called by the window's constructor once its controls exist.
    void connectControls(QLineEdit *answer, QLabel *question);
    // The opening steps both windows share: score to zero, the view on CurrentTable.
    // `touchDatabase`: the database file is opened once first, so that a missing file
    // is reported by the opening trap.
    void openOn(bool touchDatabase);

    // The window's "wrong" feedback and its evaluation.
    virtual void showWrong() = 0;
    virtual void finish() = 0;

    void showEvent(QShowEvent *event) override;
    bool unloading() override;

private:
    void check();
    void drawNext();

    Trap m_openingTrap;
    Columns m_columns;
    QLineEdit *m_answer = nullptr;
    QLabel *m_question = nullptr;
    DatabaseChangeWatch m_watch;
    bool m_toldEmpty = false;
    bool m_focused = false;
};
