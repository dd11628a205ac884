#pragma once
#include "platform/form.h"
#include "store/fileoperations.h"

#include <QRect>
#include <QString>

class QFont;
class QLabel;
class QPushButton;
class FittingLabel;
class PictureButton;

// What tells the two kinds of file apart in the windows that choose, create and
// delete them.
struct FileKind {
    FileType type;
    const char *registry; // the registry table that lists the files
    const char *noun;     // what the pupil calls one file of the kind
    const char *plural;   // ... and several
};
extern const FileKind VocabularyFiles;
extern const FileKind ConjugationFiles;

// The frames these windows come in.
namespace frames {
constexpr Form::Frame Fixed{Form::Border::FixedSingle, true, false, false, false};
constexpr Form::Frame FixedDialog{Form::Border::FixedDialog, true, false, false, false};
constexpr Form::Frame FixedNoControlBox{Form::Border::FixedSingle, false, false, false, false};
constexpr Form::Frame Sizable{Form::Border::Sizable, true, true, true, true};
} // namespace frames

// Base of the small windows around the files. Places are written in twips as the
// window tables give them.
class FileDialog : public Form {
    Q_OBJECT
protected:
    FileDialog(const char *name, const FileKind &kind, const QString &caption, const Form::Frame &frame, QSize size);

    // A label for a text with a file name in it (up to 64 letters without a break):
    // it keeps the text whole, taking room around its place and a smaller font.
    FittingLabel *addFittingLabel(QWidget *parent, const char *name, const QString &text, const QRect &place,
                                  const QRect &room, const QFont &font);
    // Shows `next` and closes this window. With showAgain, `next` is shown once more
    // so that it comes back to the front after this one has gone.
    void handOver(Forms::Opener next, bool showAgain = false);
    // What the pupil calls the files of this window's kind.
    QString noun() const { return QString::fromUtf8(m_kind.noun); }
    QString plural() const { return QString::fromUtf8(m_kind.plural); }
    QString registry() const { return QString::fromUtf8(m_kind.registry); }

    const FileKind &m_kind;
};

// Connects a picture button's click to a guarded handler.
void onPictureClick(PictureButton *picture, std::function<void()> handler);
