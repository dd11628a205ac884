/*
 * Shared pieces of the file windows: the two FileKind descriptions, a push button that word-wraps
 * its caption, helpers that place controls by twips, and FileDialog, a Form base that builds its
 * buttons and labels. FileDialog remembers the default button and turns Enter into a press of it.
 */
#include "store/filedialog.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "store/statements.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

const FileKind VocabularyFiles{"TabName", "Vokabeldatei", "Vokabeldateien", createVocabularyFileStatement};
const FileKind ConjugationFiles{"TabName2", "Konjugationsdatei", "Konjugationsdateien", createConjugationFileStatement};

namespace {
// A button whose caption breaks into lines when it is wider than the button, as
// the captions of these windows were written for ("      Zur Vokabeleingabe").
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The style draws the button with its text cleared; the caption is then drawn separately
        // with word wrap inside the contents rectangle.
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // A pressed button's caption is shifted by the style's own press offsets, so the text
        // moves with the pressed look.
        if (isDown())
            inside.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                             style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        // TextShowMnemonic keeps an & in the caption as an underlined shortcut letter instead of
        // printing it.
        painter.drawItemText(inside, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(), isEnabled(),
                             caption, QPalette::ButtonText);
    }
};
} // namespace

// Passes the rectangle's four values, given in twips, to twips::rect for the widget geometry.
QRect twipsPlace(const QRect &t) { return twips::rect(t.x(), t.y(), t.width(), t.height()); }

void onPictureClick(PictureButton *picture, std::function<void()> handler)
{
    // The handler is moved into the lambda and every click runs through runGuarded. With picture
    // as the context object, the connection ends when the picture is destroyed.
    QObject::connect(picture, &PictureButton::clicked, picture, [h = std::move(handler)] { runGuarded(h); });
}

FileDialog::FileDialog(const char *name, const FileKind &kind, const QString &caption, const Form::Frame &frame,
                       QSize size)
    : Form(QString::fromUtf8(name)), m_kind(kind)
{
    setCaption(caption);
    setFrame(frame);
    setClientSize(size.width(), size.height());
}

QPushButton *FileDialog::addButton(QWidget *parent, const char *name, const QString &text, const QRect &place,
                                   const QFont &font, bool isDefault)
{
    // The parent takes ownership of the button, as it does for the label below.
    auto *button = new WrappingButton(text, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(twipsPlace(place));
    button->setFont(font);
    // Trimmed so that the leading blanks some captions carry for layout do not become part of the
    // accessible name.
    button->setAccessibleName(text.trimmed());
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    // Only one button is remembered: a later default button replaces an earlier one here.
    if (isDefault)
        m_default = button;
    return button;
}

QLabel *FileDialog::addLabel(QWidget *parent, const char *name, const QString &text, const QRect &place,
                             const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(twipsPlace(place));
    label->setFont(font);
    return label;
}

void FileDialog::tell(const QString &message)
{
    messageBox(message, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Sprachwabe"));
}

void FileDialog::handOver(const char *next, bool showAgain)
{
    // By name: the next window may be one that the catalog only knows later.
    const QString window = QString::fromUtf8(next);
    // The next window is shown before this one is unloaded; with showAgain, show is called once
    // more after the unload.
    Forms::show(window);
    Forms::unload(name());
    if (showAgain)
        Forms::show(window);
}

void FileDialog::keyPressEvent(QKeyEvent *event)
{
    // Child controls leave Enter alone (a line edit, a closed drop-down box); here
    // it becomes a press of the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_default && m_default->isEnabled()) {
        m_default->click();
        return;
    }
    Form::keyPressEvent(event);
}
