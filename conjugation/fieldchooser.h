#pragma once
#include "platform/form.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The small "Sonderzeichen" window of a conjugation window: the pupil picks the box
// that is to receive the special character he pressed last (SpecialChar), and
// "Einfügen" appends it there. Both conjugation windows have one; they differ in the
// boxes they write into, their size and their tab order.
class FieldChooser : public Form {
    Q_OBJECT
public:
    QLabel *Label1;
    QComboBox *Combo1;
    QPushButton *Command1;

    // The list, in index order; entry i selects the host's box i.
    static const QStringList &entries();
    // The entry the pupil chose from the list; -1 when none is chosen (also after he
    // typed into the edit field, since typed text chooses nothing).
    int chosenIndex() const { return m_chosen; }

protected:
    struct Layout {
        Form *(*host)();                 // the open conjugation window the chooser writes into
        QLineEdit *(*box)(Form *, int);  // its box for a list index
        QSize clientSize;        // twips
        bool buttonFirst;        // tab order: the button before the list
    };
    FieldChooser(const char *name, const Layout &layout);
    void load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void insert();

    Layout m_layout;
    int m_chosen = -1;
};
