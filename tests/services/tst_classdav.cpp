// The class folder on a real WebDAV server (Apache with mod_dav, started by
// tools/test.sh): a teacher and pupils with their own passwords and the school's
// rights, the server stopping, the network gone, and each refusal in German.
#include "support/classanswers.h"
#include "support/davserver.h"

#include "services/classaccount.h"
#include "services/classfolder.h"
#include "services/classstate.h"
#include "services/classsync.h"
#include "services/webdavtransport.h"
#include "store/exchange.h"

#include <QThread>

using answerlog::Outcome;
using namespace klasse;

namespace {
// The one class number every call to the server uses; each test works in this class folder.
constexpr int Class = 1;
// Three pairs, each French then German; the tests refer to them by index, and index 1 is the pair
// that changes in version 2.
const QVector<QStringList> Lesson{{"la maison", "das Haus"}, {"le chat", "die Katze"}, {"l'école", "die Schule"}};

std::unique_ptr<WebDavTransport> davAt(const QString &address, const QString &user, const QString &password,
                                         const QList<QSslCertificate> &authority)
{
    // The trusted authorities travel in the options, so a caller can pass an empty list and trust
    // none, as the unknown-authority row does.
    return std::make_unique<WebDavTransport>(QUrl(address), user, password, WebDavTransport::Options{authority, 5000});
}

std::unique_ptr<WebDavTransport> as(const DavServer &server, const QString &user)
{
    // The normal connection: the class address, the user's own password and the server's
    // authority.
    return davAt(server.https(Class), user, DavServer::password(user), server.authority());
}

// Every answer of a pupil's day files on the server's disk.
QVector<answerlog::Row> onServer(const DavServer &server, const QString &pupil)
{
    QVector<answerlog::Row> rows;
    // Only names that dayOfFileName accepts are read, so a hidden leftover of a broken upload
    // never counts as answers.
    for (const QString &name : server.files(Class, pupil)) {
        QFile f(server.data(Class) + QStringLiteral("/abgaben/%1/%2").arg(pupil, name));
        // Rows of every day file are joined, so the size is the number of answers the pupil has on
        // the server.
        if (dayOfFileName(name) && f.open(QIODevice::ReadOnly))
            rows += readDayFile(f.readAll());
    }
    return rows;
}

QStringList dayFilesOnServer(const DavServer &server, const QString &pupil)
{
    QStringList out;
    // The same filter as onServer, but counting files, so a day sent twice must still be one file.
    for (const QString &name : server.files(Class, pupil))
        if (dayOfFileName(name))
            out.append(name);
    return out;
}
} // namespace

class tst_ClassDav : public QObject {
    Q_OBJECT
private slots:
    void transport();
    void newVersionKeepsProgressOfUnchangedPairs();
    void anotherPupilsFolderIsRefused();
    void serverStopsDuringUpload();
    void threeDaysWithoutNetwork();
    void twoPupilsAtOnce();
    void refusalsAreToldApart_data();
    void refusalsAreToldApart();
    void teacherSeesTheClass();

private:
    // The teacher's database with the lesson handed out, and a pupil who fetched it.
    static void handOutLesson(const DavServer &server, PersonDatabase &teacher)
    {
        // Starts each test from the reset class folder, so files left by an earlier test do not
        // count.
        server.reset(Class);
        importRows(FileType::Vocabulary, QStringLiteral("Lektion_5"), true, Lesson, {}, teacher.path());
        // Handing out as the teacher publishes version 1 of the list, which fetch() below expects
        // to find as new.
        handOut(*as(server, QStringLiteral("lehrer")), QStringLiteral("Lektion_5"), {}, {}, teacher.path());
    }
    static void fetch(const DavServer &server, PersonDatabase &pupil, const QString &user)
    {
        const std::unique_ptr<WebDavTransport> t = as(server, user);
        // classIdOf ties the sync to this class's address.
        PupilSync sync(*t, classIdOf(server.https(Class)), user, pupil.path());
        SyncReport report;
        sync.fetchLists(report);
        // Every test that fetches relies on the list arriving as new here.
        QCOMPARE(report.newLists, QStringList{"Lektion_5"});
    }
};

void tst_ClassDav::transport()
{
    REQUIRE_DAV_SERVER(server);
    server.reset(Class);
    const auto teacher = as(server, QStringLiteral("lehrer"));
    teacher->store(ClassFile, "{\"name\": \"6b\"}");
    // Making a folder that already exists must not throw.
    teacher->makeFolder(ListsFolder); // there already: fine
    const QVector<Entry> entries = teacher->list(QString());
    QStringList names;
    for (const Entry &e : entries)
        names.append(e.name + (e.folder ? QStringLiteral("/") : QString()));
    names.sort();
    QCOMPARE(names, (QStringList{"abgaben/", "klasse.json", "listen/"}));
    // Only what changed is fetched again; the move left no hidden file behind.
    const auto pupil = as(server, QStringLiteral("anna"));
    const std::optional<Fetched> first = pupil->fetch(ClassFile);
    QVERIFY(first && !first->etag.isEmpty());
    QCOMPARE(first->data, QByteArray("{\"name\": \"6b\"}"));
    // The same etag means unchanged, and fetch returns an empty optional instead of the data.
    QVERIFY(!pupil->fetch(ClassFile, first->etag));
    teacher->store(ClassFile, "{\"name\": \"6c\"}");
    // After the teacher's new store, the old etag no longer matches and the new data comes with a
    // new etag.
    const std::optional<Fetched> second = pupil->fetch(ClassFile, first->etag);
    QVERIFY(second && second->etag != first->etag);
    QVERIFY(!QFile::exists(server.data(Class) + QStringLiteral("/.klasse.json.hochladen")));
    try {
        // A missing file is not an empty optional but a TransportError with NotFound, so
        // "unchanged" and "not there" stay apart.
        pupil->fetch(QStringLiteral("listen/Gibtsnicht.kvtml"));
        QFAIL("a missing file was fetched");
    } catch (const TransportError &e) {
        QCOMPARE(e.failure(), Failure::NotFound);
    }
}

void tst_ClassDav::newVersionKeepsProgressOfUnchangedPairs()
{
    REQUIRE_DAV_SERVER(server);
    PersonDatabase teacher, anna;
    handOutLesson(server, teacher);
    fetch(server, anna, QStringLiteral("anna"));
    QCOMPARE(classListOf(QStringLiteral("Lektion_5"), anna.path())->version, 1);

    // Anna practises all three pairs.
    const QDate day = QDate::currentDate();
    {
        // Scoped so this Store is closed before the sync below writes into the same database.
        lernkartei::Store store(anna.path());
        for (const QStringList &pair : Lesson)
            QVERIFY(store.answer(QStringLiteral("Lektion_5"), Direction::GermanToFrench, lernkartei::keyOf(pair), day,
                                 [&](const lernkartei::Card &stored, bool, answerlog::Row &row) {
                                     // The callback gets the stored card, returns the new one and
                                     // fills the log row: each pair goes to box 3, due in four
                                     // days, with one more right answer.
                                     lernkartei::Card card = stored;
                                     card.box = 3;
                                     card.due = day.addDays(4);
                                     card.right += 1;
                                     card.last = QDateTime::currentDateTime();
                                     row.at = card.last;
                                     row.outcome = Outcome::Right;
                                     return card;
                                 }));
    }

    // Version 2: "le chat" means something else now.
    DirectConnection(teacher.path()).execute(QStringLiteral("UPDATE Lektion_5 SET [D-Vok] = 'der Kater' WHERE [F-Vok] = 'le chat'"));
    // Handing out the changed list raises the version to 2.
    QCOMPARE(handOut(*as(server, QStringLiteral("lehrer")), QStringLiteral("Lektion_5"), {}, {}, teacher.path()).version, 2);
    const auto t = as(server, QStringLiteral("anna"));
    PupilSync sync(*t, classIdOf(server.https(Class)), QStringLiteral("anna"), anna.path());
    const SyncReport report = sync.synchronize();
    QCOMPARE(report.updatedLists, QStringList{"Lektion_5"});
    QCOMPARE(classListOf(QStringLiteral("Lektion_5"), anna.path())->version, 2);
    QCOMPARE(exportRows(FileType::Vocabulary, QStringLiteral("Lektion_5"), anna.path())[1],
             (QStringList{"le chat", "der Kater"}));

    lernkartei::Store store(anna.path());
    const auto cards = store.cards(QStringLiteral("Lektion_5"), Direction::GermanToFrench);
    // Only the changed pair's card is gone, and the new pair has none yet; the two unchanged pairs
    // keep box 3.
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards.value(lernkartei::keyOf(Lesson[0])).box, 3);
    QCOMPARE(cards.value(lernkartei::keyOf(Lesson[2])).box, 3);
    QVERIFY(!cards.contains(lernkartei::keyOf(Lesson[1])));
    QVERIFY(!cards.contains(lernkartei::keyOf({"le chat", "der Kater"})));
    // The answers stay in the log, and the day's count with them: they happened.
    QCOMPARE(loggedAnswers(anna.path(), QStringLiteral("Lektion_5")), 3);
    // The day's tally still counts all three right answers, the changed pair's among them.
    QCOMPARE(store.days(QStringLiteral("Lektion_5"), Direction::GermanToFrench, day).value(0).right, 3);
}

void tst_ClassDav::anotherPupilsFolderIsRefused()
{
    REQUIRE_DAV_SERVER(server);
    PersonDatabase teacher, anna;
    handOutLesson(server, teacher);
    fetch(server, anna, QStringLiteral("anna"));
    logAnswers(anna.path(), {answerRow("Lektion_5", Lesson[0], QDate::currentDate(), Outcome::Right)});

    // Anna's password, Ben's folder.
    const auto t = as(server, QStringLiteral("anna"));
    // Anna's password with Ben's folder: the server, not the program, refuses.
    PupilSync wrongFolder(*t, classIdOf(server.https(Class)), QStringLiteral("ben"), anna.path());
    try {
        wrongFolder.synchronize();
        QFAIL("the server let Anna write into Ben's folder");
    } catch (const TransportError &e) {
        QCOMPARE(e.failure(), Failure::Forbidden);
        QVERIFY2(e.description().contains(QStringLiteral("keine Berechtigung")), qPrintable(e.description()));
    }
    // Nothing reached Ben's folder, and Anna's day stays pending for the next try.
    QVERIFY(server.files(Class, QStringLiteral("ben")).isEmpty());
    QCOMPARE(wrongFolder.pendingDays().size(), 1);

    PupilSync own(*t, classIdOf(server.https(Class)), QStringLiteral("anna"), anna.path());
    // The same transport in Anna's own folder sends the one answer.
    QCOMPARE(own.synchronize().answersSent, 1);
    QCOMPARE(onServer(server, QStringLiteral("anna")).size(), 1);
}

void tst_ClassDav::serverStopsDuringUpload()
{
    REQUIRE_DAV_SERVER(server);
    PersonDatabase teacher, anna;
    handOutLesson(server, teacher);
    fetch(server, anna, QStringLiteral("anna"));
    const QDate day = QDate::currentDate();
    logAnswers(anna.path(), {answerRow("Lektion_5", Lesson[0], day, Outcome::Right),
                             answerRow("Lektion_5", Lesson[1], day, Outcome::Wrong, "akzent")});

    const auto t = as(server, QStringLiteral("anna"));
    PupilSync sync(*t, classIdOf(server.https(Class)), QStringLiteral("anna"), anna.path());
    bool stopped = false;
    // The transport's hook stops the server partway through the upload, so the sync fails as
    // Unreachable; stopped records that stop() succeeded.
    t->beforeMove = [&] { stopped = server.stop(); };
    try {
        sync.synchronize();
        QFAIL("the upload went through a stopped server");
    } catch (const TransportError &e) {
        QCOMPARE(e.failure(), Failure::Unreachable);
    }
    // Cleared so that the later syncs run through.
    t->beforeMove = {};
    QVERIFY(stopped);
    QVERIFY(server.start());
    // The half-done upload is at most a hidden file that nobody reads as a day.
    QVERIFY(dayFilesOnServer(server, QStringLiteral("anna")).isEmpty());
    // The failed day stays pending, so nothing is lost.
    QCOMPARE(sync.pendingDays(), QVector<QDate>{day});

    QCOMPARE(sync.synchronize().answersSent, 2);
    QCOMPARE(onServer(server, QStringLiteral("anna")).size(), 2);
    // Exactly one file, named after the ISO date with .tsv.
    QCOMPARE(server.files(Class, QStringLiteral("anna")), QStringList{day.toString(Qt::ISODate) + ".tsv"});
    // Sent again after more practice: the day's file holds every answer once.
    logAnswers(anna.path(), {answerRow("Lektion_5", Lesson[1], day, Outcome::Right)});
    sync.synchronize();
    // The day's file is written again with every answer of the day: 2 earlier and 1 new give 3,
    // with none twice.
    QCOMPARE(onServer(server, QStringLiteral("anna")).size(), 3);
}

void tst_ClassDav::threeDaysWithoutNetwork()
{
    REQUIRE_DAV_SERVER(server);
    PersonDatabase teacher, anna;
    handOutLesson(server, teacher);
    fetch(server, anna, QStringLiteral("anna"));

    // Three days of practice; every upload at the end of a round finds no server.
    QVector<QDate> days;
    // An address with no server behind it, so every send fails as Unreachable.
    const auto offline = davAt(QStringLiteral("https://127.0.0.1:1/klasse1/"), QStringLiteral("anna"),
                                 DavServer::password(QStringLiteral("anna")), server.authority());
    // The class id comes from the real address, so these pending days are the ones the real sync
    // sees later.
    PupilSync failing(*offline, classIdOf(server.https(Class)), QStringLiteral("anna"), anna.path());
    // d runs 3, 2, 1, so days are added oldest first, the order pendingDays is compared in.
    for (int d = 3; d >= 1; --d) {
        const QDate day = QDate::currentDate().addDays(-d);
        days.append(day);
        logAnswers(anna.path(), {answerRow("Lektion_5", Lesson[0], day, Outcome::Right),
                                 answerRow("Lektion_5", Lesson[2], day, Outcome::Wrong)});
        try {
            SyncReport report;
            // Only the sending part runs, as at the end of a practice round.
            failing.sendAnswers(report);
            QFAIL("an upload went nowhere");
        } catch (const TransportError &e) {
            QCOMPARE(e.failure(), Failure::Unreachable);
            QVERIFY(e.description().contains(QStringLiteral("nicht erreichbar")));
        }
    }
    QCOMPARE(failing.pendingDays(), days);

    // The fourth day, back in the network.
    const auto t = as(server, QStringLiteral("anna"));
    PupilSync sync(*t, classIdOf(server.https(Class)), QStringLiteral("anna"), anna.path());
    const SyncReport report = sync.synchronize();
    // Three days sent in one sync: three files with two answers each, six rows.
    QCOMPARE(report.daysSent, 3);
    QCOMPARE(dayFilesOnServer(server, QStringLiteral("anna")).size(), 3);
    QCOMPARE(onServer(server, QStringLiteral("anna")).size(), 6);
    QVERIFY(sync.pendingDays().isEmpty());
}

void tst_ClassDav::twoPupilsAtOnce()
{
    REQUIRE_DAV_SERVER(server);
    PersonDatabase teacher, anna, ben;
    handOutLesson(server, teacher);
    fetch(server, anna, QStringLiteral("anna"));
    fetch(server, ben, QStringLiteral("ben"));
    const QDate day = QDate::currentDate();
    QVector<answerlog::Row> many;
    // 300 rows cycling through the three pairs; every fourth one, i = 0, 4, 8 and so on, is wrong.
    for (int i = 0; i < 300; ++i)
        many.append(answerRow("Lektion_5", Lesson[i % 3], day, i % 4 ? Outcome::Right : Outcome::Wrong));
    logAnswers(anna.path(), many);
    // Ben gets the first 200 of the same rows, so the two counts tell the pupils apart.
    logAnswers(ben.path(), many.mid(0, 200));

    // Each pupil's program on a thread of its own, started together.
    int sent[2] = {-1, -1};
    QString failed[2];
    auto run = [&](int i, const QString &user, const QString &path) {
        // i, user and path are copied because run's arguments are gone when the thread runs; sent,
        // failed and server outlive the threads, which are waited for below.
        return QThread::create([&, i, user, path] {
            try {
                // Each thread builds its own transport and sync, so nothing is shared between them
                // but the server.
                const auto t = as(server, user);
                PupilSync sync(*t, classIdOf(server.https(Class)), user, path);
                sent[i] = sync.synchronize().answersSent;
            } catch (const AppError &e) {
                failed[i] = e.description();
            }
        });
    };
    std::unique_ptr<QThread> a(run(0, QStringLiteral("anna"), anna.path()));
    std::unique_ptr<QThread> b(run(1, QStringLiteral("ben"), ben.path()));
    a->start();
    b->start();
    // QThread::wait takes milliseconds: up to a minute for each thread.
    QVERIFY(a->wait(60000) && b->wait(60000));
    QVERIFY2(failed[0].isEmpty() && failed[1].isEmpty(), qPrintable(failed[0] + failed[1]));
    QCOMPARE(sent[0], 300);
    QCOMPARE(sent[1], 200);
    QCOMPARE(onServer(server, QStringLiteral("anna")).size(), 300);
    QCOMPARE(onServer(server, QStringLiteral("ben")).size(), 200);
}

void tst_ClassDav::refusalsAreToldApart_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("how"); // which address and password the upload uses
    // An int because the failure code is compared as a number in the test.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("told");
    QTest::newRow("wrong password") << "anna" << "falsches Passwort" << int(Failure::Unauthorized)
                                    << "Benutzername oder Passwort falsch";
    QTest::newRow("expired certificate") << "anna" << "abgelaufen" << int(Failure::Certificate) << "abgelaufen";
    QTest::newRow("unknown authority") << "anna" << "fremd" << int(Failure::Certificate)
                                       << "keiner vertrauenswürdigen Stelle";
    // An empty "how" uses the normal connection; the refusal for carla is told as ServerFull.
    QTest::newRow("server full") << "carla" << "" << int(Failure::ServerFull) << "kein Platz mehr frei";
}

void tst_ClassDav::refusalsAreToldApart()
{
    QFETCH(QString, user);
    QFETCH(QString, how);
    QFETCH(int, failure);
    QFETCH(QString, told);
    REQUIRE_DAV_SERVER(server);
    PersonDatabase teacher, pupil;
    handOutLesson(server, teacher);
    fetch(server, pupil, user);
    const QDate day = QDate::currentDate();
    logAnswers(pupil.path(), {answerRow("Lektion_5", Lesson[0], day, Outcome::Right)});

    // "how" picks the one thing that differs from the normal connection: a wrong password, the
    // address with the expired certificate, or no trusted authority.
    std::unique_ptr<WebDavTransport> t =
        how == QLatin1String("falsches Passwort") ? davAt(server.https(Class), user, QStringLiteral("falsch"), server.authority())
        : how == QLatin1String("abgelaufen")      ? davAt(server.expired(Class), user, DavServer::password(user), server.authority())
        : how == QLatin1String("fremd")           ? davAt(server.https(Class), user, DavServer::password(user), QList<QSslCertificate>())
                                                  : as(server, user);
    PupilSync sync(*t, classIdOf(server.https(Class)), user, pupil.path());
    try {
        sync.synchronize();
        QFAIL("the refusal was not noticed");
    } catch (const TransportError &e) {
        QCOMPARE(int(e.failure()), failure);
        QVERIFY2(e.description().contains(told), qPrintable(e.description()));
    }
    // Nothing lost: the answer is still in the log and still to be sent.
    QCOMPARE(loggedAnswers(pupil.path(), QStringLiteral("Lektion_5")), 1);
    QCOMPARE(sync.pendingDays(), QVector<QDate>{day});
    // No day file reached the server either.
    QVERIFY(dayFilesOnServer(server, user).isEmpty());
}

void tst_ClassDav::teacherSeesTheClass()
{
    REQUIRE_DAV_SERVER(server);
    PersonDatabase teacher, anna, ben;
    handOutLesson(server, teacher);
    const QDate today = QDate::currentDate();
    // Each pupil logs a wrong answer today and a right one yesterday, then sends both.
    for (auto [db, user] : {std::pair{&anna, QStringLiteral("anna")}, std::pair{&ben, QStringLiteral("ben")}}) {
        fetch(server, *db, user);
        logAnswers(db->path(), {answerRow("Lektion_5", Lesson[2], today, Outcome::Wrong, "akzent", today),
                                answerRow("Lektion_5", Lesson[0], today.addDays(-1), Outcome::Right, {}, today.addDays(3))});
        const auto t = as(server, user);
        PupilSync(*t, classIdOf(server.https(Class)), user, db->path()).synchronize();
    }
    QTemporaryDir cache;
    const auto t = as(server, QStringLiteral("lehrer"));
    const ClassState state = loadClassState(*t, cache.path(), today);
    // carla sent nothing and shows zeros; anna and ben have one right answer out of two, which
    // gives the 50.
    QCOMPARE(classStateLines(state),
             (QStringList{"anna\tLektion_5\t2\t2\t50\t1\t" + today.toString("dd.MM.yyyy"),
                          "ben\tLektion_5\t2\t2\t50\t1\t" + today.toString("dd.MM.yyyy"), "carla\tLektion_5\t0\t0\t\t0\t"}));
    // Both pupils got the same pair wrong, so the hardest pair has two wrong answers.
    QCOMPARE(state.lists.value(0).hardest.value(0).wrong, 2);
    // A second look reads the copies: a changed day is fetched anew, the rest is not.
    QVERIFY(QFile::exists(cache.path() + QStringLiteral("/anna/") + today.toString(Qt::ISODate) + ".tsv"));
    logAnswers(anna.path(), {answerRow("Lektion_5", Lesson[1], today, Outcome::Right)});
    PupilSync(*as(server, QStringLiteral("anna")), classIdOf(server.https(Class)), QStringLiteral("anna"), anna.path())
        .synchronize();
    // Anna's one more answer today is fetched again and raises her count from 2 to 3.
    QCOMPARE(classStateLines(loadClassState(*t, cache.path(), today)).value(0).section('\t', 2, 2), QStringLiteral("3"));
    // A new day of ben's is added to what the kept tally holds; a look without any
    // change, and one whose kept tally was damaged, see the same.
    logAnswers(ben.path(), {answerRow("Lektion_5", Lesson[1], today.addDays(-3), Outcome::Wrong, "akzent", today.addDays(-1))});
    PupilSync(*as(server, QStringLiteral("ben")), classIdOf(server.https(Class)), QStringLiteral("ben"), ben.path())
        .synchronize();
    const QStringList third = classStateLines(loadClassState(*t, cache.path(), today));
    // Ben's day three days back adds a third answer, still one right, so 50 becomes 33.
    QCOMPARE(third.value(1), "ben\tLektion_5\t3\t3\t33\t2\t" + today.toString("dd.MM.yyyy"));
    QCOMPARE(classStateLines(loadClassState(*t, cache.path(), today)), third);
    for (const QString &pupil : {QStringLiteral("anna"), QStringLiteral("ben")}) {
        QFile tally(cache.path() + QLatin1Char('/') + pupil + QStringLiteral("/.tally"));
        QVERIFY2(tally.exists(), qPrintable(pupil));
        // Cutting each kept tally in half must not change the result.
        QVERIFY(tally.resize(tally.size() / 2));
    }
    QCOMPARE(classStateLines(loadClassState(*t, cache.path(), today)), third);
    QCOMPARE(loadClassState(*t, cache.path(), today).lists.value(0).hardest.value(0).wrong, 2);
    // A pupil may not look at the class.
    try {
        // A pupil's transport may not read the class's answers: Forbidden.
        loadClassState(*as(server, QStringLiteral("anna")), cache.path(), today);
        QFAIL("a pupil read the class's answers");
    } catch (const TransportError &e) {
        QCOMPARE(e.failure(), Failure::Forbidden);
    }
}

// No widgets are needed, only the event loop the network calls use.
QTEST_GUILESS_MAIN(tst_ClassDav)
#include "tst_classdav.moc"
