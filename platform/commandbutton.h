#pragma once
#include <QPushButton>

// A command button whose caption breaks into lines when it is wider than the
// button, as the program's tall two-line buttons were designed.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
