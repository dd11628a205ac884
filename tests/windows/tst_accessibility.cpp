#include "support/fixture.h"
#include "support/loadedwindow.h"
#include "support/windownames.h"

#include "platform/form.h"
#include "platform/messagebox.h"

#include <QAccessible>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>

// What a screen reader hears of every window of the program, asked through the same
// accessibility interfaces the desktop's bus asks: every label that shows a text
// exposes that text, and no name carries the "&" of an access key.
namespace {
// A label's text as it is read: without the access key's "&", rich text as plain text.
QString readableText(const QLabel *label)
{
    QString text = label->text();
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    else if (label->buddy())
        text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text.simplified();
}

// Everything the interface says about its object.
QString heard(QAccessibleInterface *a)
{
    return QStringList{a->text(QAccessible::Name), a->text(QAccessible::Value), a->text(QAccessible::Description)}
        .join(QLatin1Char(' '))
        .simplified();
}

// An "&" that marks an access key: a single one before a character ("&&" is one "&").
bool hasAccessKey(const QString &name)
{
    static const QRegularExpression key(QStringLiteral("(?<!&)&(?!&)\\S"));
    return name.contains(key);
}
} // namespace

class tst_Accessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void everyWindow_data();
    void everyWindow();
};

void tst_Accessibility::everyWindow_data()
{
    QTest::addColumn<QString>("window");
    // Every window the program is known to have, and any the catalogue holds beyond them.
    QStringList names = everyWindowName + Forms::registeredNames();
    names.removeDuplicates();
    names.sort();
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
    QTest::newRow("frmMain") << QStringLiteral("frmMain");
}

void tst_Accessibility::everyWindow()
{
    QFETCH(QString, window);
    QVERIFY2(window == QLatin1String("frmMain") || Forms::isRegistered(window),
             qPrintable(QStringLiteral("„%1“ is no window of the catalogue").arg(window)));
    LoadedWindow loaded(window, {.shown = true});
    QWidget *top = window == QLatin1String("frmMain") ? static_cast<QWidget *>(loaded.main.get()) : loaded.form;
    MessageBoxTesting::takeShown();
    QVERIFY2(top, qPrintable(window));

    QWidgetList widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *w : std::as_const(widgets)) {
        if (!w->isVisible())
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a, qPrintable(w->objectName()));
        const QString name = a->text(QAccessible::Name);
        QVERIFY2(!hasAccessKey(name), qPrintable(QStringLiteral("%1: %2").arg(w->objectName(), name)));
        auto *label = qobject_cast<QLabel *>(w);
        if (!label || readableText(label).isEmpty())
            continue;
        QVERIFY2(heard(a).contains(readableText(label)),
                 qPrintable(QStringLiteral("%1 shows „%2“, a screen reader hears „%3“")
                                .arg(label->objectName(), readableText(label), heard(a))));
    }
}

SPRACHWABE_TEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
