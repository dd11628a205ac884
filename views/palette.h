#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <utility>

class QLineEdit;
class QPushButton;
class QWidget;

// The 31 buttons of French special characters in two rows along the top of every
// window in which the pupil types French. The buttons are children of the host
// window; where they stand and what they are called is the host's to say.
//
// Two ways of working:
// - direct: a press appends its character to one box (see appendAtEnd);
// - with a field chooser: a press stores the character in SpecialChar and asks the
//   host to show its chooser, which later puts it into the box the pupil picks.
class SpecialCharPalette : public QObject {
    Q_OBJECT
public:
    struct Key {
        QChar character;
        bool topRow;
        const char *name; // the button's usual name; a host may call it otherwise
        bool toolTip;
    };
    // The keys in the order of the character table.
    static const QVector<Key> &keys();

    // The bottom row as most windows order it, and as the conjugation windows do
    // (Ú and Û before œ).
    static const QString WordBottomRow;
    static const QString ConjugationBottomRow;

    // Where a host puts the two rows (their first button's left edge, in twips),
    // how it orders the bottom row, and the buttons it names otherwise.
    struct Layout {
        int topRowLeft;
        int bottomRowLeft;
        QString bottomRow = WordBottomRow;
        QList<std::pair<QChar, const char *>> names = {};
    };

    SpecialCharPalette(QWidget *host, const Layout &layout);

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

    QVector<QPushButton *> m_buttons;
    QLineEdit *m_target = nullptr;
    std::function<void()> m_showChooser;
};
