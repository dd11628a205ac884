#pragma once
#include <QLabel>
#include <QUrl>

#include <functional>

// A label that shows an underlined caption and holds an address. A click, or Enter
// or Space while it has the focus, hands the address to the desktop, which opens
// it with its handler for that kind of address: the web browser for a web
// address, the mail program with a new message for a mailto: address. Whether the
// desktop manages is the label's own affair: a failure shows a short hint at the
// label, never a message box.
class HyperlinkLabel : public QLabel {
    Q_OBJECT
public:
    HyperlinkLabel(QWidget *parent, const QString &name, const QString &caption, const QUrl &address);

    QUrl address() const { return m_address; }
    // Hands the address to the desktop; false when the desktop could not open it.
    bool open();

protected:
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_address;
};

namespace HyperlinkTesting {
// Replaces the desktop's URL handler (a test sees which address would be opened,
// and can make opening fail). An empty function gives the desktop back.
void setOpener(std::function<bool(const QUrl &)> opener);
} // namespace HyperlinkTesting
