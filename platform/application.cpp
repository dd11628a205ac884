#include "platform/application.h"
#include "platform/form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

void installGermanTranslations(QCoreApplication &app)
{
    // "qt" pulls in the catalogues of every module the program uses.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

namespace {
class AccessibleWindow : public QAccessibleWidget {
public:
    explicit AccessibleWindow(QWidget *w) : QAccessibleWidget(w, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        // Asked each time: a window becomes a dialog when it is shown modally.
        const QWidget *w = widget();
        if (!w->isWindow())
            return QAccessible::Client; // a child window: its frame in the main window speaks for it
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Dialog || type == Qt::Sheet || w->isModal())
            return QAccessible::Dialog;
        if (auto *form = qobject_cast<const Form *>(w); form && form->frame().border == Form::Border::FixedDialog)
            return QAccessible::Dialog;
        return QAccessible::Window;
    }
};

QAccessibleInterface *windowInterface(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (!w->isWindow())
        return nullptr;
    // Our windows, and any other window of ours built straight on a plain widget
    // (the help viewer); the toolkit's own windows bring their own roles.
    if (qobject_cast<Form *>(w) || w->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new AccessibleWindow(w);
    return nullptr;
}
} // namespace

void installWindowRoles()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(windowInterface);
}
