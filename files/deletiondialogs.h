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
    Forms::Opener next; // the window that takes the name out of the registry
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
    Forms::Opener m_next;
};

// Takes the dropped file's name out of the registry once, whichever way the
// second window ends: its own "Löschen", closing it, or ending the program (which
// lets every window save what is pending).
class PendingNameRemoval : public QObject, public FormBound {
    Q_OBJECT
public:
    PendingNameRemoval(QObject *parent, FileType type);
    void start(const QString &name);
    // Takes the name out now; a failure is thrown and the name stays pending.
    void complete();

    void formLoaded() override {}
    // Completes; a failure is told, and ending goes on (the name can still be
    // deleted later through the same windows).
    bool savePending() override;
    void formUnloaded() override {}

private:
    FileType m_type;
    QString m_name;
    bool m_pending = false;
};

struct NameDeletionLayout {
    const FileKind &kind;
    Forms::Opener next; // the confirmation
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

private:
    int rowOfDroppedFile() const;
    void standOnDroppedFile();
    void deleteName();
    void centreLabel();
    Forms::Opener m_next;
    QString m_dropped;
    PendingNameRemoval *m_removal;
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
