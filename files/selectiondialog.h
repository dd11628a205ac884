#pragma once
#include "files/filedialog.h"

#include <optional>

class QComboBox;
class QLabel;
class RecordView;

// A window that lists the files of one registry in a drop-down box and goes on with
// the name the pupil chose. The box is a list: only a listed name can be passed on.
class RegistryChoiceDialog : public FileDialog {
    Q_OBJECT
public:
    RecordView *Data1;
    QComboBox *DBCombo1 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    RegistryChoiceDialog(const char *name, const FileKind &kind, const QString &caption, const Form::Frame &frame,
                         QSize size);
    // Puts the list box in its place; `initialText` shows until the registry fills it.
    void addChoiceBox(QWidget *parent, const QRect &place, const QString &initialText);
    void load() override;
    // The chosen name; nothing (after telling the pupil why) when the list is empty.
    std::optional<QString> chosenName() const;
};

// One of the dialogs that choose the file a working window opens on.
struct SelectionLayout {
    const FileKind &kind;
    Forms::Opener target; // the working window "Weiter" opens
    const char *caption;
    Form::Frame frame;
    QSize size;
    const char *label;
    QRect labelPlace;
    QRect boxPlace;
    const char *boxText; // what the box shows until the registry fills it
    QPoint buttonPlace;
};

class SelectionDialog : public RegistryChoiceDialog {
    Q_OBJECT
public:
    QLabel *Label1;

protected:
    SelectionDialog(const char *name, const SelectionLayout &layout);

private:
    Forms::Opener m_target;
};
