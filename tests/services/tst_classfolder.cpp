// The class folder without a server: its files as they are written and read, the
// names that may not leave the folder, the pupil's sync through a folder of this
// machine (as a school's sync client or network mount keeps it) and the class's
// statistics.
#include "support/classanswers.h"

#include "services/classaccount.h"
#include "services/classfolder.h"
#include "services/classstate.h"
#include "services/classsync.h"
#include "store/exchange.h"

#include <QTest>

using answerlog::Outcome;
using namespace klasse;

class tst_ClassFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dayFileKeepsEveryValue();
    void listCarriesVersionAndTolerances_data();
    void listCarriesVersionAndTolerances();
    void pathsStayInTheClassFolder_data();
    void pathsStayInTheClassFolder();
    void userNames_data();
    void userNames();
    void addresses_data();
    void addresses();
    void plainHttpConfirmedOnce();
    void onlyClassListsAnswersLeave();
    void classWithoutListsYet();
    void listNamedLikeAPrivateFileGetsASuffix();
    void classState();

private:
    QTemporaryDir m_config;
};

void tst_ClassFolder::initTestCase()
{
    // The confirmations of plain addresses go to settings of this test's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void tst_ClassFolder::dayFileKeepsEveryValue()
{
    answerlog::Row a = answerRow(QStringLiteral("Lektion_5"), {QStringLiteral("l'été\tchaud"), QStringLiteral("der\nSommer \\ heiß")},
                                 QDate(2026, 3, 14), Outcome::Lenient, QStringLiteral("akzent"), QDate(2026, 3, 20));
    a.stability = 3.25;
    a.difficulty = 6.5;
    a.overridden = true;
    a.mode = QString::fromLatin1(answerlog::Choosing);
    const answerlog::Row b = answerRow(QStringLiteral("Verben"), {"être", "sein", "suis", "es", "est", "sommes", "êtes", "sont"},
                                       QDate(2026, 3, 14), Outcome::Wrong, QStringLiteral("person:2,5"));
    const QByteArray bytes = writeDayFile({a, b});
    QVERIFY(bytes.startsWith(answerlog::columns().join(QLatin1Char('\t')).toUtf8() + '\n'));
    QCOMPARE(bytes.count('\n'), 3); // header and two answers: no line break of a word splits a line

    const QVector<answerlog::Row> back = readDayFile(bytes);
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[0].file, a.file);
    QCOMPARE(back[0].key, a.key);
    QCOMPARE(back[0].at, a.at.toUTC());
    QCOMPARE(back[0].day, a.day);
    QCOMPARE(back[0].outcome, Outcome::Lenient);
    QCOMPARE(back[0].mistake, QStringLiteral("akzent"));
    QCOMPARE(back[0].due, a.due);
    QCOMPARE(back[0].stability, a.stability);
    QCOMPARE(back[0].difficulty, a.difficulty);
    QCOMPARE(back[0].mode, a.mode);
    QVERIFY(back[0].overridden);
    QCOMPARE(back[1].direction, 2);
    QCOMPARE(back[1].key, b.key);
    QVERIFY(!back[1].stability);
    QVERIFY(!back[1].due.isValid());

    QVERIFY_THROWS_EXCEPTION(AppError, readDayFile("Datei\tTag\nx\t2026-01-01\n"));
}

void tst_ClassFolder::listCarriesVersionAndTolerances_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<QStringList>>("rows");
    QTest::newRow("vocabulary") << int(FileType::Vocabulary)
                                << QVector<QStringList>{{"la maison", "das Haus"}, {"l'école", "die Schule"}};
    QTest::newRow("verbs") << int(FileType::Conjugation)
                           << QVector<QStringList>{{"être", "sein", "suis", "es", "est", "sommes", "êtes", "sont"}};
}

void tst_ClassFolder::listCarriesVersionAndTolerances()
{
    QFETCH(int, kind);
    QFETCH(QVector<QStringList>, rows);
    HandedOutList list;
    list.info = {QStringLiteral("Lektion_5"), FileType(kind), 3, QDate(2026, 5, 4)};
    list.tolerances.missingAccents = true;
    list.rows = rows;
    const QByteArray bytes = writeList(list);

    const HandedOutList back = readList(bytes, QStringLiteral("Lektion_5"));
    QCOMPARE(int(back.info.kind), kind);
    QCOMPARE(back.info.version, 3);
    QCOMPARE(back.info.testDate, QDate(2026, 5, 4));
    QVERIFY(back.tolerances.missingAccents);
    QVERIFY(!back.tolerances.letterCase);
    QCOMPARE(back.rows, rows);
    // Any trainer reads it as the word list it is.
    QCOMPARE(wordlists::read(bytes).rows.size(), rows.size());

    // A KVTML list without our version is no handed-out list.
    const QByteArray plain = wordlists::writeKvtml(FileType::Vocabulary, QStringLiteral("x"), {{"a", "b"}});
    QVERIFY_THROWS_EXCEPTION(AppError, readList(plain, QStringLiteral("x")));
}

void tst_ClassFolder::pathsStayInTheClassFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("list") << "listen/Lektion_5.kvtml" << true;
    QTest::newRow("day") << "abgaben/anna/2026-03-14.tsv" << true;
    QTest::newRow("parent") << "../andere/klasse.json" << false;
    QTest::newRow("parent inside") << "listen/../../etc/passwd" << false;
    QTest::newRow("empty part") << "abgaben//x" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash") << "abgaben\\..\\x" << false;
    QTest::newRow("control") << QStringLiteral("listen/a\nb") << false;
}

void tst_ClassFolder::pathsStayInTheClassFolder()
{
    QFETCH(QString, path);
    QFETCH(bool, allowed);
    QTemporaryDir outside;
    LocalFolderTransport folder(outside.path() + QStringLiteral("/klasse"));
    QDir().mkpath(outside.path() + QStringLiteral("/klasse/listen"));
    bool refused = false;
    try {
        checkedPath(path);
        folder.store(path, "x");
    } catch (const TransportError &e) {
        refused = e.failure() == Failure::Other;
    }
    QCOMPARE(refused, !allowed);
    // Nothing was written beside the class folder.
    QCOMPARE(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"klasse"});
}

void tst_ClassFolder::userNames_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("valid");
    QTest::newRow("short name") << "anna" << true;
    QTest::newRow("mail address") << "anna.b-2@schule.de" << true;
    QTest::newRow("umlaut") << "jürgen" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "anna/../ben" << false;
    QTest::newRow("hidden") << ".anna" << false;
    QTest::newRow("blank") << "anna b" << false;
}

void tst_ClassFolder::userNames()
{
    QFETCH(QString, user);
    QFETCH(bool, valid);
    QCOMPARE(userNameProblem(user).isEmpty(), valid);
}

void tst_ClassFolder::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("failure"); // -1: opened
    QTest::newRow("https") << "https://schule.example/remote.php/dav/files/klasse/" << -1;
    QTest::newRow("http on this machine") << "http://127.0.0.1:8080/klasse/" << -1;
    QTest::newRow("http localhost") << "http://localhost/klasse" << -1;
    QTest::newRow("http ipv6 loopback") << "http://[::1]/klasse" << -1;
    QTest::newRow("http elsewhere") << "http://schule.example/klasse" << int(Failure::PlainHttp);
    QTest::newRow("other scheme") << "ftp://schule.example/klasse" << int(Failure::Other);
    QTest::newRow("password in address") << "https://anna:geheim@schule.example/klasse" << int(Failure::Other);
    QTest::newRow("missing folder") << "/gibt/es/nicht" << int(Failure::Other);
}

void tst_ClassFolder::addresses()
{
    QFETCH(QString, address);
    QFETCH(int, failure);
    int got = -1;
    try {
        openTransport(address, QStringLiteral("anna"), QStringLiteral("x"));
    } catch (const TransportError &e) {
        got = int(e.failure());
        QVERIFY(!e.description().isEmpty());
    }
    QCOMPARE(got, failure);
}

void tst_ClassFolder::plainHttpConfirmedOnce()
{
    const QString address = QStringLiteral("http://schule.example/klasse/");
    QVERIFY(needsPlainHttpConfirmation(address));
    QVERIFY_THROWS_EXCEPTION(TransportError, openTransport(address, QStringLiteral("anna"), QStringLiteral("x")));
    confirmPlainHttp(address);
    // Kept per address: the same class (written another way) opens, another does not.
    QVERIFY(openTransport(QStringLiteral("HTTP://Schule.example/klasse"), QStringLiteral("anna"), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(TransportError, openTransport(QStringLiteral("http://schule.example/andere/"),
                                                           QStringLiteral("anna"), QStringLiteral("x")));
}

void tst_ClassFolder::onlyClassListsAnswersLeave()
{
    QTemporaryDir server;
    const QString root = server.path() + QStringLiteral("/klasse");
    QDir().mkpath(root + QStringLiteral("/abgaben/anna"));
    LocalFolderTransport folder(root);
    PersonDatabase teacher, pupil;
    importRows(FileType::Vocabulary, QStringLiteral("Lektion_5"), true, {{"la maison", "das Haus"}, {"le chat", "die Katze"}},
               {}, teacher.path());
    handOut(folder, QStringLiteral("Lektion_5"), {}, {}, teacher.path());
    importRows(FileType::Vocabulary, QStringLiteral("Privat"), true, {{"le chien", "der Hund"}}, {}, pupil.path());

    PupilSync sync(folder, classIdOf(root), QStringLiteral("anna"), pupil.path());
    SyncReport first = sync.synchronize();
    QCOMPARE(first.newLists, QStringList{"Lektion_5"});
    const QDate day(2026, 3, 14);
    logAnswers(pupil.path(), {answerRow("Lektion_5", {"la maison", "das Haus"}, day, Outcome::Right),
                              answerRow("Privat", {"le chien", "der Hund"}, day, Outcome::Wrong),
                              answerRow("Lektion_5", {"le chat", "die Katze"}, day, Outcome::Wrong, "akzent")});
    SyncReport sent = sync.synchronize();
    QCOMPARE(sent.daysSent, 1);
    QCOMPARE(sent.answersSent, 2);
    const QString dayFile = root + QStringLiteral("/abgaben/anna/2026-03-14.tsv");
    QFile f(dayFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QVector<answerlog::Row> rows = readDayFile(f.readAll());
    QCOMPARE(rows.size(), 2);
    for (const answerlog::Row &r : rows)
        QCOMPARE(r.file, QStringLiteral("Lektion_5"));

    // Nothing new: nothing sent. One more answer that day: the day goes again, whole.
    QCOMPARE(sync.synchronize().daysSent, 0);
    logAnswers(pupil.path(), {answerRow("Lektion_5", {"le chat", "die Katze"}, day, Outcome::Right)});
    QCOMPARE(sync.synchronize().answersSent, 3);
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(readDayFile(f.readAll()).size(), 3);
    QCOMPARE(QDir(root + QStringLiteral("/abgaben/anna")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"2026-03-14.tsv"});
}

void tst_ClassFolder::classWithoutListsYet()
{
    QTemporaryDir server;
    QDir().mkpath(server.path() + QStringLiteral("/abgaben/anna"));
    LocalFolderTransport folder(server.path());
    PersonDatabase pupil;
    PupilSync sync(folder, classIdOf(server.path()), QStringLiteral("anna"), pupil.path());
    const SyncReport report = sync.synchronize();
    QVERIFY(report.newLists.isEmpty());
    QCOMPARE(report.daysSent, 0);
}

void tst_ClassFolder::listNamedLikeAPrivateFileGetsASuffix()
{
    QTemporaryDir server;
    const QString root = server.path() + QStringLiteral("/klasse");
    QDir().mkpath(root);
    LocalFolderTransport folder(root);
    PersonDatabase teacher, pupil;
    importRows(FileType::Vocabulary, QStringLiteral("Lektion_5"), true, {{"la maison", "das Haus"}}, {}, teacher.path());
    importRows(FileType::Vocabulary, QStringLiteral("lektion_5"), true, {{"le chien", "der Hund"}}, {}, pupil.path());
    importRows(FileType::Vocabulary, QStringLiteral("Lektion_5_Klasse"), true, {{"le chat", "die Katze"}}, {}, pupil.path());
    handOut(folder, QStringLiteral("Lektion_5"), {}, {}, teacher.path());

    PupilSync sync(folder, classIdOf(root), QStringLiteral("anna"), pupil.path());
    QCOMPARE(sync.synchronize().newLists, QStringList{"Lektion_5_Klasse2"});
    // His own files are as they were; the class list is marked as one.
    QCOMPARE(exportRows(FileType::Vocabulary, QStringLiteral("lektion_5"), pupil.path()),
             (QVector<QStringList>{{"le chien", "der Hund"}}));
    QCOMPARE(exportRows(FileType::Vocabulary, QStringLiteral("Lektion_5_Klasse2"), pupil.path()),
             (QVector<QStringList>{{"la maison", "das Haus"}}));
    QVERIFY(!classListOf(QStringLiteral("lektion_5"), pupil.path()));
    QCOMPARE(classListOf(QStringLiteral("Lektion_5_Klasse2"), pupil.path())->list, QStringLiteral("Lektion_5"));
    QCOMPARE(classListFiles(pupil.path()), QSet<QString>{"Lektion_5_Klasse2"});
}

void tst_ClassFolder::classState()
{
    const QDate today(2026, 3, 31);
    ClassInfo info{QStringLiteral("6b"),
                   {QStringLiteral("anna"), QStringLiteral("ben"), QStringLiteral("carla")},
                   {{QStringLiteral("Lektion_5"), FileType::Vocabulary, 2, {}},
                    {QStringLiteral("Verben"), FileType::Conjugation, 1, {}}}};
    const QStringList maison{"la maison", "das Haus"}, ecole{"l'école", "die Schule"};
    const QStringList etre{"être", "sein", "suis", "es", "est", "sommes", "êtes", "sont"};
    QMap<QString, QVector<answerlog::Row>> answers;
    answers["anna"] = {
        answerRow("Lektion_5", ecole, today, Outcome::Wrong, "akzent", today),
        answerRow("Lektion_5", ecole, today.addDays(-3), Outcome::Wrong, "akzent", today.addDays(-2)),
        answerRow("Lektion_5", maison, today.addDays(-10), Outcome::Right, {}, today.addDays(5)),
        answerRow("Lektion_5", maison, today.addDays(-40), Outcome::Lenient, {}, today.addDays(-30)),
        answerRow("Verben", etre, today.addDays(-1), Outcome::Wrong, "person:2,5", today),
    };
    answers["ben"] = {answerRow("Lektion_5", ecole, today.addDays(-2), Outcome::Wrong, "artikel", today.addDays(1)),
                      answerRow("Lektion_5", maison, today.addDays(-2), Outcome::Wrong, {}, today.addDays(1)),
                      answerRow("Verben", etre, today.addDays(-2), Outcome::Wrong, "person:5", today)};
    const ClassState state = computeClassState(info, answers, today);

    // Every pupil with every list, carla without any answer.
    QCOMPARE(state.pupils.size(), 6);
    const PupilListState &anna = state.pupils[0];
    QCOMPARE(anna.pupil + anna.list, QStringLiteral("annaLektion_5"));
    QCOMPARE(anna.answersLast7, 2);
    QCOMPARE(anna.answersLast30, 3);
    QCOMPARE(anna.percentRight, std::optional<int>(33));
    QCOMPARE(anna.cardsDue, 1); // école's last answer planned it for today; maison's latest lies ahead
    QCOMPARE(anna.lastDay, today);
    const PupilListState &carla = state.pupils[4];
    QCOMPARE(carla.pupil, QStringLiteral("carla"));
    QCOMPARE(carla.answersLast30, 0);
    QVERIFY(!carla.percentRight);
    QVERIFY(!carla.lastDay.isValid());
    QCOMPARE(classStateLines(state)[4], QStringLiteral("carla\tLektion_5\t0\t0\t\t0\t"));
    QCOMPARE(classStateLines(state)[0], QStringLiteral("anna\tLektion_5\t2\t3\t33\t1\t31.03.2026"));

    // The word the class gets wrong most, with its most frequent near miss.
    const ListState &lesson = state.lists[0];
    QCOMPARE(lesson.hardest.size(), 2);
    QCOMPARE(shownKey(lesson.hardest[0].key), QStringLiteral("l'école – die Schule"));
    QCOMPARE(lesson.hardest[0].wrong, 3);
    QCOMPARE(mistakeName(lesson.hardest[0].mistake), QStringLiteral("Akzent"));
    QCOMPARE(lesson.hardest[0].mistakeCount, 2);
    // The persons of the verbs: tu once, vous twice.
    QCOMPARE(state.lists[1].personsWrong, (std::array<int, 6>{0, 1, 0, 0, 2, 0}));
}

QTEST_GUILESS_MAIN(tst_ClassFolder)
#include "tst_classfolder.moc"
