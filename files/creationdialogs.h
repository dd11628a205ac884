#pragma once
#include "files/filedialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class Picture;
class RecordView;

// The window in which the pupil names a new file of one kind.
struct CreationLayout {
    const FileKind &kind;
    Forms::Opener success; // the window that names the new file
    const char *caption;
    Form::Frame frame;
    QSize size;
    QRect framePlace;
    QRect namePlace;
    QRect buttonPlace;
    QRect imagePlace;
    QRect textPlace; // the hidden box that holds the new name
    QRect viewPlace;
};

class CreationDialog : public FileDialog {
    Q_OBJECT
public:
    QGroupBox *Frame1;
    QLineEdit *txtName;
    QPushButton *Command1;
    Picture *Image1;
    QLineEdit *Text1;
    RecordView *Data1;

protected:
    CreationDialog(const char *name, const CreationLayout &layout);
    void load() override;

private:
    void create();
    void refuse(const QString &reason);
    Forms::Opener m_success;
};

// The window that tells the pupil his new file is there and leads on to its entry window.
struct CreatedLayout {
    Forms::Opener entry; // the entry window for the new file
    const char *caption;
    Form::Frame frame;
    QSize size;
    const char *message; // the message's start, followed by the new file's name
    QRect messagePlace;
    const char *hint;
    QRect hintPlace;
    const char *button;
    QRect buttonPlace;
    QRect imagePlace;
    QRect badgePlace;
};

class CreatedDialog : public FileDialog {
    Q_OBJECT
public:
    QLabel *Label1, *Label2;
    QPushButton *Command1;
    Picture *Image1, *Image2;

protected:
    CreatedDialog(const char *name, const FileKind &kind, const CreatedLayout &layout);
    void load() override;

private:
    Forms::Opener m_entry;
    QString m_message;
};
