#include "support/fixture.h"

#include "platform/fittinglabel.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "shell/frmMain.h"
#include "shell/mainform.h"
#include "store/sharedvariables.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>

#include <memory>

// A file name may be 64 letters long without a single break. Wherever a window shows
// it, it stays whole and readable: inside the window, clear of the other controls,
// in a font not too small to read, and in full as tool tip and for a screen reader.
namespace {
const QString LongName = QStringLiteral("Vokabeln_der_sechsten_Klasse_Lektion_zwölf_mit_Ergänzungen_ABCDE");

// The height the text takes in lines of the label's inside width, measured anew.
int linesHeight(FittingLabel *label)
{
    QTextLayout layout(label->text(), label->fittingFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        y += line.height();
    }
    layout.endLayout();
    return qCeil(y);
}
} // namespace

class tst_LongNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void shownWhole_data();
    void shownWhole();
};

void tst_LongNames::shownWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("registry"); // where the name is listed ("" no list needed)

    QTest::newRow("vocabulary deletion, window 2") << "frmNamLösch" << "TabName";
    QTest::newRow("conjugation deletion, window 2") << "frmKLöschNam" << "TabName2";
    QTest::newRow("vocabulary deleted") << "frmLöschOK" << "";
    QTest::newRow("conjugation deleted") << "frmLöschEr" << "";
    QTest::newRow("vocabulary created") << "frmKErEr" << "";
    QTest::newRow("conjugation created") << "frmErstOK" << "";
}

void tst_LongNames::shownWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, registry);
    QCOMPARE(LongName.size(), 64);
    Fixture fx;
    std::unique_ptr<QMainWindow> main(new frmMain);
    MainForm = main.get();
    if (!registry.isEmpty())
        fx.exec(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(registry), {LongName});
    LastFileName = LongName;

    Forms::show(window);
    Form *form = Forms::find(window);
    QVERIFY(form);
    auto *label = form->findChild<FittingLabel *>(QStringLiteral("Label1"));
    QVERIFY(label);
    QVERIFY(label->text().contains(LongName));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());

    // Inside the window, clear of every other control.
    QVERIFY(form->rect().contains(label->geometry()));
    for (QWidget *other : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (other != label && other->isVisible() && !other->objectName().isEmpty())
            QVERIFY2(!other->geometry().intersects(label->geometry()), qPrintable(other->objectName()));
    // Every line shown, in a font still fit to read.
    QVERIFY2(linesHeight(label) <= label->contentsRect().height(),
             qPrintable(QStringLiteral("%1 > %2").arg(linesHeight(label)).arg(label->contentsRect().height())));
    QVERIFY2(label->fittingFont().pointSizeF() >= 7, qPrintable(QString::number(label->fittingFont().pointSizeF())));

    // The whole text as tool tip and as the name a screen reader reads.
    const QPoint inside = label->rect().center();
    QHelpEvent tip(QEvent::ToolTip, inside, label->mapToGlobal(inside));
    QApplication::sendEvent(label, &tip);
    QCOMPARE(QToolTip::text(), label->text());
    QToolTip::hideText();
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text());
}

SPRACHWABE_TEST_MAIN(tst_LongNames)
#include "tst_longnames.moc"
