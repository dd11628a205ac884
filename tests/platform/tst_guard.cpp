#include "support/fixture.h"

#include "platform/guard.h"
#include "platform/messagebox.h"

#include <QPushButton>
#include <QTest>

namespace {
class Emitter : public QObject {
    Q_OBJECT
signals:
    void said(const QString &text, int number);
};
} // namespace

// Handlers connected the one guarded way: they get what the signal carries, and a
// failure in one is told once and stops there, not in the toolkit's event loop.
class tst_Guard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void handlerGetsTheSignalsArguments();
    void failureIsToldOnceAndGoesNoFurther();
    void handlerGoesWithItsContext();
};

void tst_Guard::handlerGetsTheSignalsArguments()
{
    Fixture fx(false);
    Emitter e;
    QStringList heard;
    connectGuarded(&e, &Emitter::said, [&](const QString &text, int n) { heard << text + QString::number(n); });
    connectGuarded(&e, &Emitter::said, [&](const QString &text) { heard << text; });
    connectGuarded(&e, &Emitter::said, [&] { heard << QStringLiteral("-"); });
    emit e.said(QStringLiteral("a"), 1);
    QCOMPARE(heard, QStringList({"a1", "a", "-"}));
}

void tst_Guard::failureIsToldOnceAndGoesNoFurther()
{
    Fixture fx(false);
    QPushButton button;
    bool later = false;
    onClick(&button, [] { throw AppError(ErrorCode::FileNotFound, QStringLiteral("weg")); });
    onClick(&button, [&] { later = true; });
    button.click(); // returns: nothing reaches the toolkit
    QVERIFY(later);
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Fehlernummer: 53; Beschreibung: weg."));

    // A failure that its detector already told the pupil is not told again.
    Emitter e;
    connectGuarded(&e, &Emitter::said, [] { throw AppError(ErrorCode::DiskFull, QStringLiteral("voll"), true); });
    emit e.said(QString(), 0);
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_Guard::handlerGoesWithItsContext()
{
    Fixture fx(false);
    Emitter e;
    int calls = 0;
    auto *context = new QObject;
    connectGuarded(&e, &Emitter::said, context, [&] { ++calls; });
    emit e.said(QString(), 0);
    delete context;
    emit e.said(QString(), 0);
    QCOMPARE(calls, 1);
}

SPRACHWABE_TEST_MAIN(tst_Guard)
#include "tst_guard.moc"
