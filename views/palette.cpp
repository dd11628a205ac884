/*
 * Builds the palette's buttons from a fixed key table and routes their presses. The constructor
 * walks keys() in table order and names each button, which a host's Layout may rename. It places a
 * key in the top row by a running count, or in the bottom row by its index in the Layout's
 * bottomRow string. It appends each button to m_buttons, which therefore stays in table order;
 * button() relies on that. A press goes through pressed either to the box set by appendTo, or into
 * SpecialChar and the host's chooser after chooseWith; whichever of the two was called last
 * decides.
 */
#include "views/palette.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/twips.h"
#include "store/sharedvariables.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {
// In twips: buttons are 375 square and stand 480 apart, leaving 105 between neighbours; the bottom
// row stands 600 - 120 = 480 below the top one.
constexpr int ButtonSize = 375;
constexpr int TopRowTop = 120;
constexpr int BottomRowTop = 600;
constexpr int Spacing = 480;
} // namespace

const QVector<SpecialCharPalette::Key> &SpecialCharPalette::keys()
{
    // character, top row, usual name, tool tip
    static const QVector<Key> table{
        {QChar(0x00C2), true, "Command19", true},
        {QChar(0x00C0), true, "Command20", true},
        {QChar(0x00C1), true, "Command18", true},
        {QChar(0x00C6), true, "Command10", true},
        {QChar(0x00E0), true, "Command4", true},
        {QChar(0x00E1), true, "Command15", true},
        {QChar(0x00E2), true, "Command3", true},
        {QChar(0x00E6), true, "Command9", true},
        {QChar(0x00C7), true, "Command1", true},
        {QChar(0x00E7), true, "Command5", true},
        {QChar(0x00C9), true, "Command8", true},
        {QChar(0x00C8), true, "Command28", true},
        {QChar(0x00CA), true, "Command27", true},
        {QChar(0x00E8), true, "Command7", true},
        {QChar(0x00E9), true, "Command2", true},
        {QChar(0x00EA), true, "Command6", true},
        {QChar(0x00EB), false, "Command32", false},
        {QChar(0x00EE), false, "Command30", false},
        {QChar(0x00D3), false, "Command21", true},
        {QChar(0x00D4), false, "Command22", true},
        {QChar(0x00D2), false, "Command23", true},
        {QChar(0x00F4), false, "Command11", true},
        {QChar(0x00F2), false, "Command12", true},
        {QChar(0x00F3), false, "Command16", true},
        {QChar(0x0153), false, "Command31", false},
        {QChar(0x00DA), false, "Command24", true},
        {QChar(0x00DB), false, "Command25", true},
        {QChar(0x00D9), false, "Command26", true},
        {QChar(0x00FB), false, "Command13", true},
        {QChar(0x00FA), false, "Command17", true},
        {QChar(0x00F9), false, "Command14", true},
    };
    return table;
}

const QString SpecialCharPalette::WordBottomRow = QStringLiteral("ëîÓÔÒôòóœÚÛÙûúù");
const QString SpecialCharPalette::ConjugationBottomRow = QStringLiteral("ëîÓÔÒôòóÚÛœÙûúù");

SpecialCharPalette::SpecialCharPalette(QWidget *host, const Layout &layout) : QObject(host)
{
    const QFont font = tableFont(QStringLiteral("Arial"), 9.75, true);
    int topPlace = 0;
    for (const Key &key : keys()) {
        QString name = QString::fromUtf8(key.name);
        // Every pair is checked with no early stop, so when a host lists the same character twice
        // the last name wins.
        for (const auto &[character, otherName] : layout.names)
            if (character == key.character)
                name = QString::fromUtf8(otherName);
        // Top-row keys take places 0, 1, 2 and so on in table order; a bottom-row key takes its
        // index in the host's bottomRow, so that string decides the order. Example: in
        // WordBottomRow œ has index 8, giving left = bottomRowLeft + 480 * 8 = bottomRowLeft +
        // 3840; in ConjugationBottomRow it has index 10. A character missing from the string gives
        // -1, which the assertion catches in debug builds.
        const int place = key.topRow ? topPlace++ : int(layout.bottomRow.indexOf(key.character));
        Q_ASSERT(place >= 0);
        auto *button = new QPushButton(QString(key.character), host);
        button->setObjectName(name);
        button->setFont(font);
        // Not auto-default, so a focused palette button does not take over as the button Enter
        // presses.
        button->setAutoDefault(false);
        const int left = (key.topRow ? layout.topRowLeft : layout.bottomRowLeft) + Spacing * place;
        button->setGeometry(twips::rect(left, key.topRow ? TopRowTop : BottomRowTop, ButtonSize, ButtonSize));
        if (key.toolTip)
            button->setToolTip(QStringLiteral("Das sind die Sonderzeichen, einfach drücken!"));
        // A screen reader says what the button does, not only which letter it shows.
        button->setAccessibleName(QStringLiteral("%1 einfügen").arg(key.character));
        // Copied by value, so each button's lambda keeps its own character.
        const QChar character = key.character;
        onClick(button, [this, character] { pressed(character); });
        m_buttons.append(button);
    }
}

void SpecialCharPalette::appendTo(QLineEdit *box)
{
    m_target = box;
    m_showChooser = nullptr;
}

void SpecialCharPalette::chooseWith(std::function<void()> showChooser)
{
    m_target = nullptr;
    m_showChooser = std::move(showChooser);
}

QVector<QPushButton *> SpecialCharPalette::buttonsInPlaceOrder() const
{
    QVector<QPushButton *> ordered = m_buttons;
    // Sorted by pixel top, then left. The top row comes first because its top is smaller, and
    // stable_sort keeps table order for buttons at equal places.
    std::stable_sort(ordered.begin(), ordered.end(), [](const QPushButton *a, const QPushButton *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return ordered;
}

QPushButton *SpecialCharPalette::button(QChar character) const
{
    // Relies on m_buttons matching keys() index for index, since the constructor appends one
    // button per key in that order; a character not in the table gives nullptr.
    for (int i = 0; i < keys().size(); ++i)
        if (keys()[i].character == character)
            return m_buttons[i];
    return nullptr;
}

void SpecialCharPalette::appendAtEnd(QLineEdit *box, const QString &text)
{
    box->setText(box->text() + text);
    box->setFocus(Qt::OtherFocusReason);
    // Deselecting after taking the focus leaves no selection. The caret then goes to the text's
    // length, after the new last character. Example: "abc" plus "é" puts the caret at 4.
    box->deselect();
    box->setCursorPosition(box->text().size());
}

void SpecialCharPalette::pressed(QChar character)
{
    if (m_target) {
        appendAtEnd(m_target, QString(character));
        return;
    }
    // Without a target the character always lands in SpecialChar; the chooser runs only if one was
    // given, and otherwise the character just waits there.
    SpecialChar = QString(character);
    if (m_showChooser)
        m_showChooser();
}
