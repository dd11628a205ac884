#include "support/fixture.h"

#include "lernkartei/lernfortschritt.h"
#include "platform/form.h"

#include <QAccessible>
#include <QChartView>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The progress window: what a screen reader hears, and its PDF read back as text.
class tst_Lernfortschritt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void cleanup() { Forms::discardAll(); }
    void figuresAreHeardOnce_data();
    void figuresAreHeardOnce();
    void pdfHoldsTheWholeTitleAndEveryFigure();
};

void tst_Lernfortschritt::figuresAreHeardOnce_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("heard");
    QTest::newRow("due today") << "lblHeute" << "Heute fällig: 0";
    QTest::newRow("due tomorrow") << "lblMorgen" << "Morgen fällig: 0";
    QTest::newRow("due this week") << "lblWoche" << "In den nächsten 7 Tagen fällig: 0";
    QTest::newRow("never asked") << "lblNeu" << "Noch nie gefragt: 5";
}

void tst_Lernfortschritt::figuresAreHeardOnce()
{
    QFETCH(QString, control);
    QFETCH(QString, heard);
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Fuenf"), 5);
    fx.exec(QStringLiteral("INSERT INTO TabName VALUES ('Fuenf')"));
    Lernfortschritt *w = Lernfortschritt::open(Direction::GermanToFrench, QStringLiteral("Fuenf"));
    QVERIFY(w);
    auto *label = w->findChild<QLabel *>(control);
    QVERIFY(label);
    QCOMPARE(label->text(), heard);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(label);
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Name), heard);
    // The boxes' chart tells each box's days of rest, as its axis does.
    QVERIFY2(w->chtFaecher->accessibleDescription().startsWith(
                 QStringLiteral("Neu: 5, Fach 1 (ruht 1 Tag): 0, Fach 2 (ruht 2 Tage): 0, Fach 3 (ruht 4 Tage): 0")),
             qPrintable(w->chtFaecher->accessibleDescription()));
    QVERIFY(w->chtFaecher->accessibleDescription().endsWith(QStringLiteral("Fach 6 (ruht 32 Tage): 0")));
}

void tst_Lernfortschritt::pdfHoldsTheWholeTitleAndEveryFigure()
{
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!reader.isEmpty(), "pdftotext is missing: tools/install-deps.sh --tests installs it");
    Fixture fx;
    Lernfortschritt *w = Lernfortschritt::open(Direction::FrenchToGerman, QStringLiteral("Beispiel_Lektion1"));
    QVERIFY(w);
    const int words = int(fx.rows(QStringLiteral("Beispiel_Lektion1")).size());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fortschritt.pdf"));
    QVERIFY(w->savePdf(pdf));

    QProcess p;
    p.start(reader, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    const QStringList expected = {
        QStringLiteral("Lernfortschritt – Beispiel_Lektion1"),
        QStringLiteral("Französisch → Deutsch"),
        QStringLiteral("Heute fällig: 0"),
        QStringLiteral("Morgen fällig: 0"),
        QStringLiteral("In den nächsten 7 Tagen fällig: 0"),
        QStringLiteral("Noch nie gefragt: %1").arg(words),
        QStringLiteral("Karten je Fach"),
        QStringLiteral("Fach 6"),
        QStringLiteral("32 Tage"),
        QStringLiteral("Richtige Antworten der letzten 30 Tage"),
    };
    for (const QString &figure : expected)
        QVERIFY2(text.contains(figure), qPrintable(QStringLiteral("„%1“ is not in: %2").arg(figure, text)));
}

SPRACHWABE_TEST_MAIN(tst_Lernfortschritt)
#include "tst_lernfortschritt.moc"
