/*
 * Defines the two file kinds and the helpers the file windows share. The base constructor applies
 * the caption, frame and client size. addFittingLabel makes a named label whose place and room are
 * converted from twips. handOver passes control on to the next window.
 */
#include "files/filedialog.h"
#include "platform/fittinglabel.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// A dialog's registry() returns this table name, and RegistryChoiceDialog uses it as its record
// source; the two kinds also differ in their nouns.
const FileKind VocabularyFiles{FileType::Vocabulary, "TabName", "Vokabeldatei", "Vokabeldateien"};
const FileKind ConjugationFiles{FileType::Conjugation, "TabName2", "Konjugationsdatei", "Konjugationsdateien"};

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

FittingLabel *FileDialog::addFittingLabel(QWidget *parent, const char *name, const QString &text, const QRect &place,
                                          const QRect &room, const QFont &font)
{
    auto *label = new FittingLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setFont(font);
    // Both rectangles are converted from twips before the label gets them, so callers pass the
    // values just as the window tables give them.
    label->setPlaces(twips::rect(place), twips::rect(room));
    return label;
}

void FileDialog::handOver(Forms::Opener next, bool showAgain)
{
    next();
    // This window is unloaded only after next has been opened, so there is always a window of the
    // flow on screen.
    Forms::unload(name());
    if (showAgain)
        next();
}
