#pragma once
#include "platform/form.h"

class QPushButton;

// Base of the three windows that answer a check step: no title bar, out of the task
// bar, shown modally by the quiz, and gone only through their one button "Weiter"
// (Enter presses it). A screen reader hears them as dialogs with their message.
class FeedbackWindow : public Form {
    Q_OBJECT
public:
    QPushButton *Command1 = nullptr;

protected:
    FeedbackWindow(const char *name, int widthTwips, int heightTwips, Border border);
    // Puts "Weiter" in its place; the window's own constructor calls this last, so
    // that it comes last in the tab order.
    void addContinueButton(const QRect &twipsPlace);
    // What a screen reader says when the window appears.
    void announce(const QString &message);

    void load() override;
    bool unloading() override { return m_continued; }
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_continued = false;
};
