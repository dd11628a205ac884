/*
 * Makes a label behave as a link. Mouse release and Enter, Return or Space all go through open().
 * open() passes the address to the desktop, or to an opener a test has put in its place, and shows
 * a tooltip hint when opening fails. An accessibility factory, installed once with the first
 * label, presents each label to screen readers as a pressable link. Painting adds a focus frame,
 * and a font change keeps the underline.
 */
#include "platform/hyperlinklabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>

namespace {
// Empty unless a test has set it; while it is empty, addresses go to the desktop.
std::function<bool(const QUrl &)> g_opener;

bool openOnDesktop(const QUrl &address)
{
    if (g_opener)
        return g_opener(address);
    return QDesktopServices::openUrl(address);
}

// Screen readers hear a link with its caption and can press it.
class HyperlinkAccessible : public QAccessibleWidget {
public:
    explicit HyperlinkAccessible(HyperlinkLabel *label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        auto *label = static_cast<HyperlinkLabel *>(widget());
        // Without an explicit accessible name, the screen reader reads the visible caption.
        if (t == QAccessible::Name)
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        if (t == QAccessible::Value)
            return label->address().toString();
        return QAccessibleWidget::text(t);
    }
    // The press action is listed first, ahead of whatever actions the widget already offers.
    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<HyperlinkLabel *>(widget())->open();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Returns null for every other class, so other objects get their accessible interface elsewhere.
QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("HyperlinkLabel") && object && object->isWidgetType())
        return new HyperlinkAccessible(static_cast<HyperlinkLabel *>(object));
    return nullptr;
}
} // namespace

HyperlinkLabel::HyperlinkLabel(QWidget *parent, const QString &name, const QString &caption, const QUrl &address)
    : QLabel(caption, parent), m_address(address)
{
    // A function-local static: the factory is installed once per process, when the first label is
    // built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setObjectName(name);
    // Plain text, so a caption is never read as markup.
    setTextFormat(Qt::PlainText);
    // For a mailto address the tooltip shows only its path, without the scheme. Any other address
    // is shown in full.
    setToolTip(address.scheme() == QLatin1String("mailto") ? address.path() : address.toString());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setForegroundRole(QPalette::Link);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

bool HyperlinkLabel::open()
{
    bool opened = false;
    // An opener that throws counts the same as one that returns false.
    try {
        opened = openOnDesktop(m_address);
    } catch (...) {
        opened = false;
    }
    // The hint names the address through the tooltip text and appears just below the label's
    // bottom left corner.
    if (!opened)
        QToolTip::showText(mapToGlobal(rect().bottomLeft()),
                           QStringLiteral("%1 ließ sich nicht öffnen: Auf diesem Computer ist dafür kein Programm "
                                          "eingerichtet.")
                               .arg(toolTip()),
                           this);
    return opened;
}

void HyperlinkLabel::changeEvent(QEvent *event)
{
    // Whatever font the window gives the label, its caption stays underlined.
    if (event->type() == QEvent::FontChange && !font().underline()) {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
    }
    QLabel::changeEvent(event);
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The link opens only when the button is released over the label, so pressing and then
    // dragging off cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        open();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void HyperlinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        open();
        return;
    }
    QLabel::keyPressEvent(event);
}

void HyperlinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // The focus frame is drawn over the label's contents only while it has the focus, so keyboard
    // users can see which link is selected.
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void HyperlinkTesting::setOpener(std::function<bool(const QUrl &)> opener) { g_opener = std::move(opener); }
