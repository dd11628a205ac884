/*
 * Dispatches the program's command-line arguments to the matching command without opening a
 * window, and turns every outcome into an exit code. runCommandLine builds a QCoreApplication,
 * drops the program path, takes the first argument as the command and hands the rest to the
 * import, export, learning-state, conjugation, backup or class commands. Import and export are
 * handled in this file: importFile checks the whole word list before anything is written, and
 * exportFile refuses a target whose ending names no format before it looks up the list. An
 * AppError, a bad_alloc or any other std::exception thrown by a command is caught in one place and
 * ends with exit 1; an unknown command ends with a usage message and exit 2.
 */
#include "exchange/commandline.h"
#include "exchange/backupcommands.h"
#include "exchange/classcommands.h"
#include "exchange/commandoutput.h"
#include "exchange/conjugatecommand.h"
#include "drill/lernkartei.h"
#include "drill/lernstand.h"
#include "platform/apperror.h"
#include "platform/traps.h"
#include "store/exchange.h"
#include "store/statements.h"
#include "services/wording.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

using namespace commandline;

namespace {
// Printed for --help and -h. Nothing ties this text to the dispatch in runCommandLine or to the
// commands' own checks, so a new command or option must be added here by hand. It is UTF-8 source
// and goes through QString::fromUtf8 before say writes it in the local encoding.
const char *const HelpText =
    "Aufruf:\n"
    "  sprachwabe                                   startet den Vokabeltrainer\n"
    "  sprachwabe --importieren DATEI [--name NAME] übernimmt eine Wortliste als neue Datei\n"
    "  sprachwabe --exportieren NAME DATEI          schreibt die Datei NAME in DATEI\n"
    "  sprachwabe --sicherungen                     listet die Sicherungskopien der Datenbank\n"
    "  sprachwabe --wiederherstellen NAME [--aus KOPIE] [--name NEUER_NAME]\n"
    "                                               holt die Datei NAME aus einer Sicherungskopie zurück\n"
    "  sprachwabe --lernstand NAME [--karten]       zeigt den Stand der Lernkartei der Datei NAME\n"
    "  sprachwabe --konjugieren VERB [--zeitform ZEITFORM]\n"
    "                                               zeigt die Formen eines französischen Verbs\n"
    "  sprachwabe --abgleichen [--klasse URL --benutzer NAME]\n"
    "                                               holt ausgeteilte Listen und sendet deine Antworten\n"
    "  sprachwabe --austeilen NAME --klasse URL --benutzer NAME [--klassenarbeit TT.MM.JJJJ]\n"
    "                                               teilt die Datei NAME an die Klasse aus\n"
    "  sprachwabe --klassenstand --klasse URL --benutzer NAME\n"
    "                                               zeigt je Schüler und Liste, wie geübt wird\n"
    "  sprachwabe --help                            zeigt diese Hilfe\n"
    "\n"
    "Importieren: CSV (Trennzeichen ; oder ,), Text mit Tabulatoren (.tsv, .txt) oder KVTML.\n"
    "  Zwei Spalten ergeben eine Vokabeldatei (Französisch, Deutsch), acht Spalten eine\n"
    "  Konjugationsdatei (Infinitiv, Übersetzung, je, tu, il/elle, nous, vous, ils/elles).\n"
    "  Ohne --name wird der Name aus dem Dateinamen gebildet. Leerzeichen am Anfang und Ende\n"
    "  jedes Werts werden entfernt. Zu lange Werte, leere und fehlerhafte Zeilen, Steuerzeichen\n"
    "  und Bytes, die in der Kodierung der Datei (UTF-8, UTF-16 oder Windows-1252) kein Zeichen\n"
    "  sind, werden mit ihrer Zeilennummer gemeldet; dann wird nichts übernommen. Den\n"
    "  Lernstand einer KVTML-Datei übernimmt der Import zusammen mit ihren Wörtern.\n"
    "Exportieren: das Format richtet sich nach der Endung: .csv, .tsv oder .kvtml. Geschrieben\n"
    "  wird nur in eine neue oder eine gewöhnliche Datei. CSV ist reiner Text für\n"
    "  Tabellenprogramme: ein Wert, der mit = + - oder @ beginnt, bleibt, wie er ist; ein\n"
    "  Tabellenprogramm, das solche Zellen als Formel liest, sollte die Datei als Text öffnen.\n"
    "Sicherungskopien: Sprachwabe kopiert die Datenbank jeden Tag beim ersten Start und vor\n"
    "  jedem Löschen und jedem Import in eine vorhandene Datei in den Ordner Sicherungen\n"
    "  neben der Datenbank. --sicherungen zeigt je Kopie Datum und Uhrzeit, Grund und Pfad;\n"
    "  eine beschädigte Kopie ist hinter dem Grund markiert.\n"
    "  --wiederherstellen nimmt die neueste unbeschädigte Kopie, die NAME enthält (oder\n"
    "  KOPIE, als Pfad oder Name im Ordner Sicherungen), und legt die Datei mit ihrer\n"
    "  Lernkartei unter ihrem Namen wieder an (oder unter NEUER_NAME); eine vorhandene Datei\n"
    "  wird nie überschrieben.\n"
    "Lernstand: je Richtung die Karten neu, je Fach und heute fällig und, sobald eine Karte\n"
    "  gefragt wurde, „Behalten heute (geschätzt)“: wie viel davon heute wohl noch gewusst\n"
    "  wird. --karten schreibt stattdessen je Karte eine Zeile, mit Tabulatoren getrennt:\n"
    "  Karte, Fach, fällig am, Stabilität in Tagen, Schwierigkeit, heute behalten (%),\n"
    "  richtig, falsch.\n"
    "Konjugieren: je Zeile eine Form mit ihrem Pronomen, ohne --zeitform alle Zeitformen, jede\n"
    "  mit ihrem Namen darüber: présent, imparfait, passé composé, plus-que-parfait, futur\n"
    "  simple, futur composé, conditionnel présent, subjonctif présent, passé simple. Die\n"
    "  Zeitform darf auch ohne Akzente und mit Bindestrichen stehen (passe-compose) oder\n"
    "  abgekürzt, solange sie eindeutig ist (conditionnel). Ein reflexives Verb steht mit\n"
    "  seinem Pronomen: \"se lever\" oder \"s'asseoir\". Wo zwei Formen richtig sind, stehen\n"
    "  beide (je paie / paye); nach être richtet sich das Partizip nach dem Subjekt\n"
    "  (je suis allé(e), il est allé / elle est allée).\n"
    "Klasse: URL ist die Adresse des Klassenordners auf dem Schulserver (https://…) oder ein\n"
    "  Ordner dieses Rechners. Das Passwort kommt aus SPRACHWABE_PASSWORT oder aus dem\n"
    "  Schlüsselbund, nie aus einer Angabe. --abgleichen ohne Angaben nimmt Adresse und Namen\n"
    "  aus dem Fenster „Klasse…“; Ende 0, wenn alles gesendet und geholt ist, sonst 1.\n"
    "  --klassenstand schreibt je Schüler und Liste eine Zeile, mit Tabulatoren getrennt:\n"
    "  Schüler, Liste, Antworten der letzten 7 Tage, der letzten 30 Tage, Anteil richtig (%),\n"
    "  fällige Karten, letzter Übungstag.\n";

// Imports a disk file as a new list, all or nothing: any problem row refuses the whole import. The
// window's import, by contrast, can leave such rows out after asking.
int importFile(const QString &diskFile, QString name)
{
    // No kind is given (std::nullopt), so the check itself settles from the file which kind it is;
    // that kind is used for everything that follows.
    const ImportCheck check = checkWordList(diskFile, std::nullopt);
    if (check.problemRows > 0) {
        // Only the first ImportCheck::MaxProblemsKept problem lines are listed, each indented by
        // two spaces under the heading.
        QStringList lines = problemLines(check, ImportCheck::MaxProblemsKept);
        for (QString &line : lines)
            line.prepend(QStringLiteral("  "));
        // The heading agrees in number: one bad row gives "Diese Zeile passt nicht:", two or more
        // give "Diese Zeilen passen nicht:". The whole refusal is one message on standard error.
        return fail(QStringLiteral("Nichts übernommen. %1\n")
                        .arg(check.problemRows == 1 ? QStringLiteral("Diese Zeile passt nicht:")
                                                    : QStringLiteral("Diese Zeilen passen nicht:"))
                    + lines.join(QLatin1Char('\n')));
    }
    // Without --name, the name is proposed from the disk file's name, as the help text promises.
    if (name.isEmpty())
        name = proposedFileName(diskFile);
    // The kind the check found is passed both to importWordList and to gradeWriter, so the words
    // and the KVTML learning state are stored under the same kind and name. The call asks for a
    // new list (the same flag the window sets for "neue Datei") and passes no progress callback.
    const FileType type = check.kind;
    // What another trainer learned with a KVTML list comes along with its words.
    const ImportResult result =
        importWordList(diskFile, check, type, name, true, false, {}, databasePath(), drill::gradeWriter(type, name));
    // The confirmation goes to standard output, so a script can tell it apart from refusals, which
    // fail writes to standard error.
    say(stdout, QStringLiteral("%1 als %2 „%3“ übernommen.")
                    .arg(counted(result.imported, QStringLiteral("Eintrag"), QStringLiteral("Einträge")), kindNoun(type),
                         shownName(name)));
    // Values that lost blanks at their ends are only reported, not refused; the import has already
    // succeeded at this point.
    if (result.trimmed > 0)
        say(stdout, trimmedNote(result.trimmed));
    return Ok;
}

// Writes a stored list to a disk file, with its learning state read through gradesReader. A wrong
// ending is a wrong call (exit 2) and is checked before the database is touched; an unknown list
// name is a refusal (exit 1).
int exportFile(const QString &name, const QString &diskFile)
{
    if (exportFormatOf(diskFile).isEmpty())
        return usage(QStringLiteral("Die Endung von „%1“ sagt nicht, in welchem Format geschrieben werden soll: "
                                    ".csv, .tsv oder .kvtml.")
                         .arg(shownPath(diskFile)));
    // An empty result means no list of that name is registered. The kind found here is handed to
    // both the exporter and the grades reader.
    const std::optional<FileType> type = registeredType(name);
    if (!type)
        return fail(QStringLiteral("Es gibt keine Datei „%1“.").arg(shownName(name)));
    const qint64 written = exportWordList(*type, name, diskFile, databasePath(), drill::gradesReader(*type, name));
    // The count shown is the number exportWordList reports as written.
    say(stdout, QStringLiteral("%1 aus „%2“ nach „%3“ geschrieben.")
                    .arg(counted(written, QStringLiteral("Eintrag"), QStringLiteral("Einträge")), shownName(name),
                         shownPath(diskFile)));
    return Ok;
}
} // namespace

// Returns -1 before anything is built when there is no argument beyond the program name, so the
// caller can start the windows instead. Every other path ends in Ok, fail or usage, that is 0, 1
// or 2.
int runCommandLine(int argc, char *argv[])
{
    if (argc < 2)
        return -1;
    // A QCoreApplication, not a QApplication: arguments() then yields the decoded arguments and no
    // display is needed.
    QCoreApplication app(argc, argv);
    // mid(1) drops the program path. argc of at least 2 guarantees that takeFirst finds the
    // command.
    QStringList args = app.arguments().mid(1);
    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
            say(stdout, QString::fromUtf8(HelpText));
            return Ok;
        }
        if (command == QLatin1String("--importieren")) {
            // --importieren DATEI [--name NAME]: after the file, only exactly "--name NAME" is
            // accepted.
            if (args.isEmpty())
                return usage(QStringLiteral("--importieren braucht den Namen der Datei, die übernommen werden soll."));
            const QString diskFile = args.takeFirst();
            QString name;
            if (!args.isEmpty()) {
                // For example, "a.csv --name" alone (one trailing argument) and "a.csv --name
                // Kapitel 3" without quotes (three trailing arguments) are both refused as wrong
                // calls.
                if (args.first() != QLatin1String("--name") || args.size() != 2)
                    return usage(QStringLiteral("Nach der Datei ist nur noch --name NAME erlaubt."));
                name = args.at(1);
            }
            return importFile(diskFile, name);
        }
        // The backup and class commands get the remaining arguments and check them themselves,
        // with the same exit codes.
        if (command == QLatin1String("--sicherungen"))
            return listBackupsCommand(args);
        if (command == QLatin1String("--wiederherstellen"))
            return restoreCommand(args);
        if (command == QLatin1String("--abgleichen"))
            return synchronizeCommand(args);
        if (command == QLatin1String("--austeilen"))
            return handOutCommand(args);
        if (command == QLatin1String("--klassenstand"))
            return classStateCommand(args);
        if (command == QLatin1String("--lernstand")) {
            if (args.isEmpty())
                return usage(QStringLiteral("--lernstand braucht den Namen einer Datei in Sprachwabe."));
            const QString name = args.takeFirst();
            // --lernstand NAME [--karten]: at most one further argument may follow the name, and
            // it must be --karten.
            if (args.size() > 1 || (args.size() == 1 && args.first() != QLatin1String("--karten")))
                return usage(QStringLiteral("Nach dem Namen ist nur noch --karten erlaubt."));
            // The date is taken once, so every figure in one report is judged against the same
            // day, even if the run crosses midnight.
            const QDate today = QDate::currentDate();
            if (!args.isEmpty()) {
                // With --karten, each card's line is written as soon as learningStateCards hands
                // it to the callback; false means there is no such list.
                const bool known = drill::learningStateCards(name, today, [](const QString &line) { say(stdout, line); });
                if (!known)
                    return fail(QStringLiteral("Es gibt keine Datei „%1“.").arg(shownName(name)));
                return Ok;
            }
            // Without --karten, the whole report comes back as one string, or as nothing for an
            // unknown name.
            const std::optional<QString> report = drill::learningState(name, today);
            if (!report)
                return fail(QStringLiteral("Es gibt keine Datei „%1“.").arg(shownName(name)));
            say(stdout, *report);
            return Ok;
        }
        if (command == QLatin1String("--konjugieren"))
            return conjugateCommand(args);
        if (command == QLatin1String("--exportieren")) {
            // Exactly two arguments: first the list's name in the program, then the disk file to
            // write.
            if (args.size() != 2)
                return usage(QStringLiteral("--exportieren braucht den Namen der Datei in Sprachwabe und die Datei, "
                                            "in die geschrieben wird."));
            return exportFile(args.at(0), args.at(1));
        }
    } catch (const AppError &e) {
        // The message carries the failure number, as the windows show it for database failures.
        return fail(withFailureNumber(e));
    } catch (const std::bad_alloc &) {
        // This catch must stay ahead of the std::exception one: bad_alloc derives from
        // std::exception and would otherwise never get its own message.
        return fail(QStringLiteral("Der Arbeitsspeicher reicht nicht aus."));
    } catch (const std::exception &) {
        return fail(QStringLiteral("Ein unerwarteter Fehler ist aufgetreten; es wurde nichts geändert."));
    }
    // Reached only when the command matched none of the names above; every matched branch returns
    // inside the try.
    return usage(QStringLiteral("Unbekannte Angabe „%1“.").arg(shownName(command)));
}
