#pragma once
#include "files/selectiondialog.h"

class QGroupBox;
class QLabel;
class FittingLabel;
class Picture;
class PictureButton;
class RecordView;

// Deleting a file takes three windows: the first drops the chosen file's table, the
// second takes its name out of the registry, the third says that it is done.

struct DropLayout {
    const FileKind &kind;
    const char *next; // the window that takes the name out of the registry
    const char *caption;
    Form::Frame frame;
    QSize size;
    const char *frameText;
    QRect framePlace;
    QRect boxPlace; // inside the frame
    QRect buttonPlace;
    QRect imagePlace;
};

class FileDropDialog : public RegistryChoiceDialog {
    Q_OBJECT
public:
    QGroupBox *Frame1;
    Picture *Image1;

protected:
    FileDropDialog(const char *name, const DropLayout &layout);

private:
    void drop();
    const char *m_next;
};

struct NameDeletionLayout {
    const FileKind &kind;
    const char *next; // the confirmation
    const char *caption;
    Form::Frame frame;
    QSize size;
    const char *request;
};

class NameDeletionDialog : public FileDialog {
    Q_OBJECT
public:
    RecordView *Data1;
    FittingLabel *Label1;
    QLabel *Label2;
    PictureButton *Image1, *Image2;
    QPushButton *Command1;

protected:
    NameDeletionDialog(const char *name, const NameDeletionLayout &layout);
    void load() override;
    // A window left without "Löschen" still takes the dropped file's name out of the
    // registry: the registry must not list a file that is gone.
    bool unloading() override;

private:
    bool standOnDroppedFile();
    void deleteName();
    void centreLabel();
    const char *m_next;
    // The registry still lists the dropped file's name.
    bool m_listed = false;
};

struct DeletedLayout {
    const char *caption;
    Form::Frame frame;
    QSize size;
    const char *message; // the message's start, followed by the dropped file's name
    QRect imagePlace;
};

class DeletedDialog : public FileDialog {
    Q_OBJECT
public:
    QLabel *Label1;
    QPushButton *Command1;
    Picture *Image1;

protected:
    DeletedDialog(const char *name, const FileKind &kind, const DeletedLayout &layout);
    void load() override;

private:
    QString m_message;
};
