#include "conjugation/fieldchooser.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/twips.h"
#include "store/sharedvariables.h"
#include "views/palette.h"
#include "views/controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QStringList &FieldChooser::entries()
{
    static const QStringList list{
        QStringLiteral("Infinitiv"),
        QStringLiteral("Ich - je/j'"),
        QStringLiteral("Du - tu"),
        QStringLiteral("Er/Sie - il/elle/on"),
        QStringLiteral("Wir - nous"),
        QStringLiteral("Ihr - vous"),
        QStringLiteral("Sie - Ils/Elles"),
    };
    return list;
}

FieldChooser::FieldChooser(const char *name, const Layout &layout) : Form(QString::fromUtf8(name)), m_layout(layout)
{
    setCaption(QStringLiteral("Sonderzeichen"));
    setFrame({Border::Sizable, true, true, true, true});
    setClientSize(layout.clientSize.width(), layout.clientSize.height());
    setAccessibleName(QStringLiteral("Sonderzeichen einfügen"));

    Label1 = controls::label(this, "Label1", QStringLiteral("In welches Feld soll das Sonderzeichen eingefügt werden?"),
                             {120, 120, 2535, 495}, sansFont(8.25), {.wordWrap = true});

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(sansFont(8.25));
    Combo1->setGeometry(twips::rect(240, 600, 2415, 315));
    // An edit field with a list: what is typed stays typed, it neither completes
    // to an entry nor joins the list.
    Combo1->setEditable(true);
    Combo1->setCompleter(nullptr);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setAccessibleName(QStringLiteral("Feld für das Sonderzeichen"));
    Label1->setBuddy(Combo1);

    Command1 = new QPushButton(QStringLiteral("Einfügen"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Says which box the character goes into, as the list beside it chooses.
    Command1->setAccessibleName(QStringLiteral("Sonderzeichen einfügen"));
    Command1->setFont(sansFont(8.25));
    Command1->setGeometry(twips::rect(840, 1080, 1095, 495));
    // Not the window's default button, but Enter presses it while it has the focus.
    Command1->setAutoDefault(true);

    if (layout.buttonFirst)
        setTabOrder(Command1, Combo1);
    else
        setTabOrder(Combo1, Command1);

    // Only a choice from the list counts; the pupil's own typing undoes it.
    connectGuarded(Combo1, &QComboBox::activated, this, [this](int index) { m_chosen = index; });
    connectGuarded(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] { m_chosen = -1; });
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);

    onClick(Command1, [this] { insert(); });
}

void FieldChooser::load()
{
    Combo1->clear();
    Combo1->addItems(entries());
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    m_chosen = -1;
    (m_layout.buttonFirst ? static_cast<QWidget *>(Command1) : Combo1)->setFocus();
}

bool FieldChooser::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the edit field would look the typed text up in the list and choose
    // the entry it names; typed text is to choose nothing, so Enter leaves it alone.
    if (event->type() == QEvent::KeyPress && m_chosen < 0) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Combo1->view()->isVisible())
            return true;
    }
    return Form::eventFilter(watched, event);
}

void FieldChooser::insert()
{
    // The conjugation window may have been closed while the chooser stayed open;
    // then there is nothing to write into.
    Form *host = m_layout.host();
    QLineEdit *box = nullptr;
    if (host && !host->isUnloading() && m_chosen >= 0)
        box = m_layout.box(host, m_chosen);
    if (box)
        SpecialCharPalette::appendAtEnd(box, SpecialChar);
    Forms::unload(name());
    if (box) {
        // The box has the focus inside its window; the window itself comes back to
        // the front so that the pupil can type on at once.
        host->raise();
        host->activateWindow();
    }
}
