/*
 * Builds a bar of four arrow tool buttons around a caption label that takes up the spare width.
 * Each click is forwarded to a signal without arguments. The bar moves no rows itself: whoever
 * listens to first, previous, next and last does the moving and sets the caption text.
 */
#include "platform/navigationbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
QToolButton *arrow(QWidget *parent, const QString &text, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    // The same German label serves as the accessible name for screen readers and as the tooltip
    // for mouse users.
    b->setAccessibleName(name);
    b->setToolTip(name);
    b->setAutoRaise(false);
    return b;
}
} // namespace

NavigationBar::NavigationBar(QWidget *parent) : QWidget(parent), m_caption(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    // No margins and no spacing, so the buttons sit right against the caption.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *first = arrow(this, QStringLiteral("|◀"), QStringLiteral("Erster Datensatz"));
    auto *previous = arrow(this, QStringLiteral("◀"), QStringLiteral("Vorheriger Datensatz"));
    auto *next = arrow(this, QStringLiteral("▶"), QStringLiteral("Nächster Datensatz"));
    auto *last = arrow(this, QStringLiteral("▶|"), QStringLiteral("Letzter Datensatz"));
    m_caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(first);
    layout->addWidget(previous);
    // Stretch factor 1 gives the caption all the width the four buttons do not need.
    layout->addWidget(m_caption, 1);
    layout->addWidget(next);
    layout->addWidget(last);
    // The clicked(bool) signal feeds a signal with no arguments, and the checked flag is dropped.
    connect(first, &QToolButton::clicked, this, &NavigationBar::first);
    connect(previous, &QToolButton::clicked, this, &NavigationBar::previous);
    connect(next, &QToolButton::clicked, this, &NavigationBar::next);
    connect(last, &QToolButton::clicked, this, &NavigationBar::last);
}

void NavigationBar::setCaption(const QString &caption) { m_caption->setText(caption); }
QString NavigationBar::caption() const { return m_caption->text(); }
