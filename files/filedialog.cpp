#include "files/filedialog.h"
#include "platform/commandbutton.h"
#include "platform/fittinglabel.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

const FileKind VocabularyFiles{FileType::Vocabulary, "TabName", "Vokabeldatei", "Vokabeldateien"};
const FileKind ConjugationFiles{FileType::Conjugation, "TabName2", "Konjugationsdatei", "Konjugationsdateien"};

QRect twipsPlace(const QRect &t) { return twips::rect(t.x(), t.y(), t.width(), t.height()); }

void onPictureClick(PictureButton *picture, std::function<void()> handler)
{
    connectGuarded(picture, &PictureButton::clicked, std::move(handler));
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
    auto *button = new CommandButton(text, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(twipsPlace(place));
    button->setFont(font);
    if (isDefault)
        setDefaultButton(button);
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

FittingLabel *FileDialog::addFittingLabel(QWidget *parent, const char *name, const QString &text, const QRect &place,
                                          const QRect &room, const QFont &font)
{
    auto *label = new FittingLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setFont(font);
    label->setPlaces(twipsPlace(place), twipsPlace(room));
    return label;
}

void FileDialog::tell(const QString &message)
{
    messageBox(message, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Sprachwabe"));
}

void FileDialog::handOver(Forms::Opener next, bool showAgain)
{
    next();
    Forms::unload(name());
    if (showAgain)
        next();
}
