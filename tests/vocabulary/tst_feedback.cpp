/*
 * Tests the "Richtig!" feedback window. Shown modally, it stays open until Enter or Weiter
 * (Command1) ends it, and it refuses both close requests and Escape.
 */
#include "support/fixture.h"

#include "platform/form.h"
#include "quiz/frmRichtig.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class tst_Feedback : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void richtigWaitsForWeiter();
    void closableOnlyByWeiter();
};

void tst_Feedback::richtigWaitsForWeiter()
{
    Fixture fx;
    // What the modal window showed, noted while it was open; Enter presses "Weiter".
    QStringList seen;
    // showModal blocks, so a zero-delay timer runs this inside its event loop; it records the
    // window's state, then presses Enter to end the loop.
    QTimer::singleShot(0, [&] {
        auto *w = Forms::find<frmRichtig>();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        seen << w->Label1->text() << QString::number(w->isVisible()) << QString::number(w->windowModality())
             << QString::number(bool(w->windowFlags() & Qt::FramelessWindowHint)) << a->text(QAccessible::Name)
             << QString::number(a->role());
        QTest::keyClick(w, Qt::Key_Return);
    });
    Forms::showModal<frmRichtig>();
    QCOMPARE(seen, (QStringList{"Richtig!", "1", QString::number(Qt::ApplicationModal), "1", "Richtig!",
                                QString::number(QAccessible::Dialog)}));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmRichtig")));
}

void tst_Feedback::closableOnlyByWeiter()
{
    Fixture fx;
    auto *w = Forms::show<frmRichtig>();
    // close() returns false because the window refuses the request.
    QVERIFY(!w->close());
    QTest::keyClick(w, Qt::Key_Escape);
    // Lets the Escape key be handled before the window is checked.
    QCoreApplication::processEvents();
    QVERIFY(Forms::isLoaded(QStringLiteral("frmRichtig")));
    QVERIFY(w->isVisible());
    w->Command1->click();
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmRichtig")));
}

SPRACHWABE_TEST_MAIN(tst_Feedback)
#include "tst_feedback.moc"
