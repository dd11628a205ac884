/*
 * Runs the class commands: synchronizing, handing out a list and showing the class's state. Each
 * command reads its options into a Call with readOptions. It then opens the class folder through
 * open, which checks the address and takes the password from the environment or else the keyring.
 * After that it runs one klasse operation. A TransportError from opening or running is turned into
 * a German message through fail. Only synchronizing fills a missing address or user from the saved
 * account.
 */
#include "exchange/classcommands.h"
#include "store/exchange.h"
#include "exchange/commandoutput.h"
#include "drill/lernkarteisettings.h"
#include "services/classaccount.h"
#include "services/classstate.h"
#include "services/classsync.h"
#include "store/statements.h"
#include "services/wording.h"

#include <QDate>
#include <QHash>

using namespace commandline;

namespace {
// The option values as given; an empty field means the option was not given. testDate is still raw
// text and is parsed by the caller.
struct Call {
    QString address, user, testDate;
};

// Reads "--klasse URL --benutzer NAME [--klassenarbeit DATUM]"; a message when the
// call is wrong.
QString readOptions(const QStringList &args, Call &call, bool withTestDate)
{
    // Each allowed option points at the field it fills. A flag not in the map, such as
    // --klassenarbeit when withTestDate is false, looks up null and is refused.
    QHash<QString, QString *> options{{QStringLiteral("--klasse"), &call.address},
                                      {QStringLiteral("--benutzer"), &call.user}};
    if (withTestDate)
        options.insert(QStringLiteral("--klassenarbeit"), &call.testDate);
    for (int i = 0; i < args.size(); i += 2) {
        // --passwort is checked before the lookup, so it gets its own message instead of "unknown
        // option".
        if (args.at(i) == QLatin1String("--passwort"))
            return QStringLiteral("Ein Passwort wird nie als Angabe übergeben: setze SPRACHWABE_PASSWORT.");
        QString *target = options.value(args.at(i));
        // A field that is already filled means the option came twice. For "--klasse a --klasse b",
        // the second one finds "a" already there.
        if (!target || !target->isEmpty())
            return QStringLiteral("Unbekannte oder doppelte Angabe „%1“.").arg(shownName(args.at(i)));
        // An empty value is refused as well. An empty value would leave the field empty, and the
        // duplicate check above relies on a filled field.
        if (i + 1 >= args.size() || args.at(i + 1).isEmpty())
            return QStringLiteral("Nach „%1“ fehlt eine Angabe.").arg(args.at(i));
        *target = args.at(i + 1);
    }
    return {};
}

// The password: SPRACHWABE_PASSWORT, else the keyring; a German message when neither has one.
std::optional<QString> passwordFor(const klasse::Account &account, QString &problem)
{
    // The environment wins, so the keyring is only asked when SPRACHWABE_PASSWORT is not set.
    if (const std::optional<QString> p = klasse::passwordFromEnvironment())
        return p;
    const klasse::KeyringAnswer answer = klasse::readKeyringPassword(account);
    if (answer.password)
        return answer.password;
    problem = QStringLiteral("Kein Passwort für „%1“: bitte setze SPRACHWABE_PASSWORT oder merke das Passwort im "
                             "Fenster „Klasse…“.")
                  .arg(account.user);
    // The keyring's own reason is added after the general hint.
    if (!answer.problem.isEmpty())
        problem += QLatin1Char(' ') + answer.problem;
    return std::nullopt;
}

// Opens the class folder for a call; nothing, after saying why, when it cannot.
std::unique_ptr<klasse::Transport> open(const Call &call, int &exit)
{
    // The address is checked first, so a bad address never leads to a keyring lookup.
    if (const QString problem = klasse::addressProblem(call.address); !problem.isEmpty()) {
        exit = fail(problem);
        return nullptr;
    }
    QString problem;
    const std::optional<QString> password = passwordFor({call.address, call.user}, problem);
    if (!password) {
        exit = fail(problem);
        return nullptr;
    }
    return klasse::openTransport(call.address, call.user, *password);
}

// Added to every transport error of synchronizing, since answers not sent stay queued on this
// machine.
QString kept() { return QStringLiteral(" Deine Antworten bleiben auf diesem Rechner gespeichert und werden beim nächsten Abgleich gesendet."); }
} // namespace

int synchronizeCommand(const QStringList &args)
{
    Call call;
    if (const QString wrong = readOptions(args, call, false); !wrong.isEmpty())
        return usage(wrong);
    // The saved account fills only what the call left out. With only --benutzer given, the address
    // comes from the saved account.
    const klasse::Account saved = klasse::savedAccount();
    if (call.address.isEmpty())
        call.address = saved.address;
    if (call.user.isEmpty())
        call.user = saved.user;
    if (call.address.isEmpty() || call.user.isEmpty())
        return usage(QStringLiteral("--abgleichen braucht die Adresse der Klasse und deinen Benutzernamen: "
                                    "--klasse URL --benutzer NAME, oder beides im Fenster „Klasse…“ gewählt."));
    // The user name is checked before any connection or password lookup.
    if (const QString problem = klasse::userNameProblem(call.user); !problem.isEmpty())
        return usage(problem);
    // open sets exit only on its refusal branches. If the transport is null for any other reason,
    // the command ends with Failed.
    int exit = Failed;
    try {
        const std::unique_ptr<klasse::Transport> transport = open(call, exit);
        if (!transport)
            return exit;
        klasse::PupilSync sync(*transport, klasse::classIdOf(call.address), call.user);
        const klasse::SyncReport report = sync.synchronize();
        for (const QString &file : report.newLists)
            say(stdout, QStringLiteral("Neue Liste: %1").arg(shownName(file)));
        for (const QString &file : report.updatedLists)
            say(stdout, QStringLiteral("Neue Version: %1").arg(shownName(file)));
        say(stdout, QStringLiteral("%1 Antworten von %2 Tagen gesendet.").arg(report.answersSent).arg(report.daysSent));
        // Notes go to stderr and fail the command, even though the lists and answers reported
        // above on stdout were already handled.
        if (!report.notes.isEmpty()) {
            for (const QString &note : report.notes)
                say(stderr, note);
            return fail(QStringLiteral("Nicht jede Liste konnte übernommen werden."));
        }
        return Ok;
    } catch (const klasse::TransportError &e) {
        return fail(e.description() + kept());
    }
}

int handOutCommand(const QStringList &args)
{
    // The file name must come first. The remaining arguments are read with --klassenarbeit
    // allowed.
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        return usage(QStringLiteral("--austeilen braucht den Namen der Datei, die ausgeteilt werden soll."));
    const QString file = args.first();
    Call call;
    if (const QString wrong = readOptions(args.mid(1), call, true); !wrong.isEmpty())
        return usage(wrong);
    // Unlike synchronizing, handing out does not fall back to the saved account.
    if (call.address.isEmpty() || call.user.isEmpty())
        return usage(QStringLiteral("--austeilen braucht --klasse URL und --benutzer NAME."));
    QDate testDate;
    if (!call.testDate.isEmpty()) {
        // The format wants a two-digit day and month and a four-digit year. Without the option,
        // testDate stays a null QDate.
        testDate = QDate::fromString(call.testDate, QStringLiteral("dd.MM.yyyy"));
        if (!testDate.isValid())
            return usage(QStringLiteral("„%1“ ist kein Datum der Form TT.MM.JJJJ.").arg(shownName(call.testDate)));
    }
    int exit = Failed;
    try {
        const std::unique_ptr<klasse::Transport> transport = open(call, exit);
        if (!transport)
            return exit;
        // The teacher's own tolerances go with the list.
        const klasse::HandOut done = klasse::handOut(*transport, file, testDate, drill::loadSettings().tolerances);
        say(stdout, QStringLiteral("„%1“ ist als Version %2 ausgeteilt (%3).")
                        .arg(shownName(done.list))
                        .arg(done.version)
                        .arg(counted(done.rows, QStringLiteral("Eintrag"), QStringLiteral("Einträge"))));
        return Ok;
    } catch (const klasse::TransportError &e) {
        // The message says that nothing was handed out.
        return fail(e.description() + QStringLiteral(" Die Liste wurde nicht ausgeteilt."));
    }
}

int classStateCommand(const QStringList &args)
{
    Call call;
    if (const QString wrong = readOptions(args, call, false); !wrong.isEmpty())
        return usage(wrong);
    if (call.address.isEmpty() || call.user.isEmpty())
        return usage(QStringLiteral("--klassenstand braucht --klasse URL und --benutzer NAME."));
    int exit = Failed;
    try {
        const std::unique_ptr<klasse::Transport> transport = open(call, exit);
        if (!transport)
            return exit;
        // The cache folder is per class and user, and the state is judged against today's date.
        const klasse::ClassState state = klasse::loadClassState(
            *transport, klasse::cacheFolderFor(klasse::classIdOf(call.address), call.user), QDate::currentDate());
        for (const QString &line : klasse::classStateLines(state))
            say(stdout, line);
        // Notes go to stderr, but unlike synchronizing they do not turn the result into a failure.
        for (const QString &note : state.notes)
            say(stderr, note);
        return Ok;
    } catch (const klasse::TransportError &e) {
        return fail(e.description());
    }
}
