#include "views/palette.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/twips.h"
#include "store/sharedvariables.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {
constexpr int ButtonSize = 375;
constexpr int TopRowTop = 120;
constexpr int BottomRowTop = 600;
constexpr int Spacing = 480;

struct FirstLefts {
    int top;
    int bottom;
};

FirstLefts firstLefts(SpecialCharPalette::Host host)
{
    switch (host) {
    case SpecialCharPalette::Host::VokEin: return {120, 360};
    case SpecialCharPalette::Host::VokAb: return {360, 600};
    case SpecialCharPalette::Host::Tabueber: return {1080, 1320};
    case SpecialCharPalette::Host::KEing: return {360, 600};
    case SpecialCharPalette::Host::KAbfr: return {360, 600};
    }
    return {0, 0};
}

bool isConjugationWindow(SpecialCharPalette::Host host)
{
    return host == SpecialCharPalette::Host::KEing || host == SpecialCharPalette::Host::KAbfr;
}
} // namespace

const QVector<SpecialCharPalette::Key> &SpecialCharPalette::keys()
{
    // character, top row, place (vocabulary), place (conjugation),
    // names in VokEin, VokAb, Tabueber, KEing, KAbfr, tool tip
    static const QVector<Key> table{
        {QChar(0x00C2), true, 1, 1, {"Command19", "Command19", "Command19", "Command19", "Command19"}, true},
        {QChar(0x00C0), true, 2, 2, {"Command20", "Command20", "Command20", "Command20", "Command20"}, true},
        {QChar(0x00C1), true, 3, 3, {"Command18", "Command18", "Command18", "Command18", "Command18"}, true},
        {QChar(0x00C6), true, 4, 4, {"Command10", "Command10", "Command10", "Command10", "Command10"}, true},
        {QChar(0x00E0), true, 5, 5, {"Command4", "Command4", "Command4", "Command4", "Command4"}, true},
        {QChar(0x00E1), true, 6, 6, {"Command15", "Command15", "Command15", "Command15", "Command15"}, true},
        {QChar(0x00E2), true, 7, 7, {"Command3", "Command3", "Command3", "Command3", "Command3"}, true},
        {QChar(0x00E6), true, 8, 8, {"Command9", "Command9", "Command9", "Command9", "Command9"}, true},
        {QChar(0x00C7), true, 9, 9, {"Command1", "Command1", "Command1", "Command1", "Command1"}, true},
        {QChar(0x00E7), true, 10, 10, {"Command5", "Command5", "Command5", "Command5", "Command5"}, true},
        {QChar(0x00C9), true, 11, 11, {"Command8", "Command8", "Command8", "Command8", "Command8"}, true},
        {QChar(0x00C8), true, 12, 12, {"Command28", "Command28", "Command28", "Command28", "Command28"}, true},
        {QChar(0x00CA), true, 13, 13, {"Command27", "Command27", "Command27", "Command27", "Command27"}, true},
        {QChar(0x00E8), true, 14, 14, {"Command7", "Command7", "Command7", "Command7", "Command7"}, true},
        {QChar(0x00E9), true, 15, 15, {"Command2", "Command2", "Command2", "Command2", "Command2"}, true},
        {QChar(0x00EA), true, 16, 16, {"Command6", "Command6", "Command6", "Command6", "Command6"}, true},
        {QChar(0x00EB), false, 1, 1, {"Command32", "Command32", "Command32", "Command31", "Command32"}, false},
        {QChar(0x00EE), false, 2, 2, {"Command30", "Command30", "Command30", "Command29", "Command31"}, false},
        {QChar(0x00D3), false, 3, 3, {"Command21", "Command21", "Command21", "Command21", "Command21"}, true},
        {QChar(0x00D4), false, 4, 4, {"Command22", "Command22", "Command22", "Command22", "Command22"}, true},
        {QChar(0x00D2), false, 5, 5, {"Command23", "Command23", "Command23", "Command23", "Command23"}, true},
        {QChar(0x00F4), false, 6, 6, {"Command11", "Command11", "Command11", "Command11", "Command11"}, true},
        {QChar(0x00F2), false, 7, 7, {"Command12", "Command12", "Command12", "Command12", "Command12"}, true},
        {QChar(0x00F3), false, 8, 8, {"Command16", "Command16", "Command16", "Command16", "Command16"}, true},
        {QChar(0x0153), false, 9, 11, {"Command31", "Command31", "Command31", "Command30", "Command33"}, false},
        {QChar(0x00DA), false, 10, 9, {"Command24", "Command24", "Command24", "Command24", "Command24"}, true},
        {QChar(0x00DB), false, 11, 10, {"Command25", "Command25", "Command25", "Command25", "Command25"}, true},
        {QChar(0x00D9), false, 12, 12, {"Command26", "Command26", "Command26", "Command26", "Command26"}, true},
        {QChar(0x00FB), false, 13, 13, {"Command13", "Command13", "Command13", "Command13", "Command13"}, true},
        {QChar(0x00FA), false, 14, 14, {"Command17", "Command17", "Command17", "Command17", "Command17"}, true},
        {QChar(0x00F9), false, 15, 15, {"Command14", "Command14", "Command14", "Command14", "Command14"}, true},
    };
    return table;
}

SpecialCharPalette::SpecialCharPalette(QWidget *host, Host which) : QObject(host), m_host(which)
{
    const FirstLefts lefts = firstLefts(which);
    const bool conjugation = isConjugationWindow(which);
    const QFont font = tableFont(QStringLiteral("Arial"), 9.75, true);
    for (const Key &key : keys()) {
        auto *button = new QPushButton(QString(key.character), host);
        button->setObjectName(QString::fromUtf8(key.names[int(which)]));
        button->setFont(font);
        button->setAutoDefault(false);
        const int place = conjugation ? key.conjugationPlace : key.vocabularyPlace;
        const int left = (key.topRow ? lefts.top : lefts.bottom) + Spacing * (place - 1);
        button->setGeometry(twips::rect(left, key.topRow ? TopRowTop : BottomRowTop, ButtonSize, ButtonSize));
        if (key.toolTip)
            button->setToolTip(QStringLiteral("Das sind die Sonderzeichen, einfach drücken!"));
        // A screen reader says what the button does, not only which letter it shows.
        button->setAccessibleName(QStringLiteral("%1 einfügen").arg(key.character));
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
    std::stable_sort(ordered.begin(), ordered.end(), [](const QPushButton *a, const QPushButton *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return ordered;
}

QPushButton *SpecialCharPalette::button(QChar character) const
{
    for (int i = 0; i < keys().size(); ++i)
        if (keys()[i].character == character)
            return m_buttons[i];
    return nullptr;
}

void SpecialCharPalette::appendAtEnd(QLineEdit *box, const QString &text)
{
    box->setText(box->text() + text);
    box->setFocus(Qt::OtherFocusReason);
    box->deselect();
    box->setCursorPosition(box->text().size());
}

void SpecialCharPalette::pressed(QChar character)
{
    if (m_target) {
        appendAtEnd(m_target, QString(character));
        return;
    }
    SpecialChar = QString(character);
    if (m_showChooser)
        m_showChooser();
}
