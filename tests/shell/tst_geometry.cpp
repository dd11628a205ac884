/*
 * Loads each window named in the data through Forms, using a fresh Fixture for each row. It then
 * compares, in pixels, either the window's size or one control's rectangle against the twips
 * converted by twips::rect. Controls are looked up by object name anywhere below the window, and
 * their position is measured from the window's own origin.
 */
#include "support/fixture.h"

#include "platform/form.h"
#include "platform/twips.h"
#include "shell/startup.h"
#include "shell/frmSplash.h"

#include <QTest>

// Every window's inside size and its controls' places, as the window tables give
// them in twips. Windows that later parts of the program add get their rows here.
class tst_Geometry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void places_data();
    void places();
};

void tst_Geometry::places_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control"); // empty: the window's inside size
    QTest::addColumn<QRect>("place");     // twips

    // Each row gives window, object name and rectangle as x, y, width and height in twips. The
    // frmSplash and fraMainFrame rows must give the same size.
    const QList<std::tuple<const char *, const char *, QRect>> rows = {
        {"frmSplash", "", {0, 0, 7140, 3615}},
        {"frmSplash", "fraMainFrame", {0, 0, 7140, 3615}},
        {"frmSplash", "Image1", {480, 240, 6315, 840}},
        {"frmSplash", "Image4", {1080, 1200, 5085, 2295}},
        {"frmWill", "", {0, 0, 6660, 4080}},
        {"frmWill", "Image1", {120, 120, 6435, 960}},
        {"frmWill", "Shape1", {120, 1200, 6495, 2775}},
        {"frmWill", "AniGIF1", {2880, 2040, 975, 855}},
        {"frmWill", "Command1", {240, 1320, 2415, 495}},
        {"frmWill", "Command2", {240, 1920, 2415, 495}},
        {"frmWill", "Command3", {4320, 1320, 2175, 495}},
        {"frmWill", "Command4", {4320, 1920, 2175, 495}},
        {"frmWill", "Command5", {240, 2520, 2415, 615}},
        {"frmWill", "Command6", {240, 3240, 2415, 615}},
        {"frmWill", "Command7", {4320, 2520, 2175, 615}},
        {"frmWill", "Command8", {4320, 3240, 2175, 615}},
    };
    // Rows are named "window control", so a window's size row ends in a space.
    for (const auto &[window, control, place] : rows)
        QTest::addRow("%s %s", window, control) << QString::fromUtf8(window) << QString::fromUtf8(control) << place;
}

void tst_Geometry::places()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, place);
    Fixture fx;
    // Only frmSplash gets a factory here; every other window in the rows must already be known to
    // Forms, or load returns null and the QVERIFY2 below fails.
    Forms::registerWindow(QStringLiteral("frmSplash"), [] { return new frmSplash; });
    Form *form = Forms::load(window);
    QVERIFY2(form, qPrintable(window));
    const QRect expected = twips::rect(place.x(), place.y(), place.width(), place.height());
    if (control.isEmpty()) {
        // For the window itself only the size is compared, since the rows give its origin as 0, 0.
        QCOMPARE(form->size(), expected.size());
        return;
    }
    // findChild searches recursively by object name, so controls inside frames are found too.
    QWidget *w = form->findChild<QWidget *>(control);
    QVERIFY2(w, qPrintable(control));
    // mapTo gives the position relative to the form, not to the control's direct parent, which
    // matters for controls inside a frame.
    QCOMPARE(QRect(w->mapTo(form, QPoint(0, 0)), w->size()), expected);
}

SPRACHWABE_TEST_MAIN(tst_Geometry)
#include "tst_geometry.moc"
