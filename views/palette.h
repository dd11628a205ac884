#pragma once
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

// The 31 buttons of French special characters in two rows along the top of every
// window in which the pupil types French. The buttons are children of the host
// window and carry that window's own button names.
//
// Two ways of working:
// - direct: a press appends its character to one box (see appendAtEnd);
// - with a field chooser: a press stores the character in SpecialChar and asks the
//   host to show its chooser, which later puts it into the box the pupil picks.
class SpecialCharPalette : public QObject {
    Q_OBJECT
public:
    // The windows that carry a palette; the button names and places differ.
    enum class Host { VokEin, VokAb, Tabueber, KEing, KAbfr };

    struct Key {
        QChar character;
        bool topRow;
        int vocabularyPlace;   // place in its row in the vocabulary windows, from 1
        int conjugationPlace;  // ... in the conjugation windows
        const char *names[5];  // the button's name in VokEin, VokAb, Tabueber, KEing, KAbfr
        bool toolTip;
    };
    // The keys in the order of the character table.
    static const QVector<Key> &keys();

    SpecialCharPalette(QWidget *host, Host which);

    // Direct: every press appends to `box`.
    void appendTo(QLineEdit *box);
    // With a chooser: every press stores its character in SpecialChar, then runs
    // `showChooser`.
    void chooseWith(std::function<void()> showChooser);

    // The buttons in the order of the character table, and in the order they stand
    // (top row left to right, then the bottom row), for the host's tab order.
    const QVector<QPushButton *> &buttons() const { return m_buttons; }
    QVector<QPushButton *> buttonsInPlaceOrder() const;
    QPushButton *button(QChar character) const;

    // Appends at the very end whatever the caret or selection, then puts the focus
    // into the box with the caret after the new end.
    static void appendAtEnd(QLineEdit *box, const QString &text);

private:
    void pressed(QChar character);

    Host m_host;
    QVector<QPushButton *> m_buttons;
    QLineEdit *m_target = nullptr;
    std::function<void()> m_showChooser;
};
