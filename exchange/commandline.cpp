#include "exchange/commandline.h"
#include "drill/lernkartei.h"
#include "platform/apperror.h"
#include "store/exchange.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {
enum Exit { Ok = 0, Failed = 1, Usage = 2 };

const char *const HelpText =
    "Aufruf:\n"
    "  sprachwabe                                   startet den Vokabeltrainer\n"
    "  sprachwabe --importieren DATEI [--name NAME] übernimmt eine Wortliste als neue Datei\n"
    "  sprachwabe --exportieren NAME DATEI          schreibt die Datei NAME in DATEI\n"
    "  sprachwabe --lernstand NAME                  zeigt den Stand der Lernkartei der Datei NAME\n"
    "  sprachwabe --help                            zeigt diese Hilfe\n"
    "\n"
    "Importieren: CSV (Trennzeichen ; oder ,), Text mit Tabulatoren (.tsv, .txt) oder KVTML.\n"
    "  Zwei Spalten ergeben eine Vokabeldatei (Französisch, Deutsch), acht Spalten eine\n"
    "  Konjugationsdatei (Infinitiv, Übersetzung, je, tu, il/elle, nous, vous, ils/elles).\n"
    "  Ohne --name wird der Name aus dem Dateinamen gebildet. Zu lange Werte, leere und\n"
    "  fehlerhafte Zeilen werden mit ihrer Zeilennummer gemeldet; dann wird nichts übernommen.\n"
    "Exportieren: das Format richtet sich nach der Endung: .csv, .tsv oder .kvtml.\n";

void say(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

int fail(const QString &message)
{
    say(stderr, QStringLiteral("sprachwabe: ") + message);
    return Failed;
}

int usage(const QString &message)
{
    say(stderr, QStringLiteral("sprachwabe: ") + message + QStringLiteral("\nMehr mit: sprachwabe --help"));
    return Usage;
}

QString kindNoun(FileType type)
{
    return type == FileType::Vocabulary ? QStringLiteral("Vokabeldatei") : QStringLiteral("Konjugationsdatei");
}

int importFile(const QString &diskFile, QString name)
{
    QFile file(diskFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2").arg(diskFile, file.errorString()));
    const QByteArray content = file.readAll();
    const wordlists::Table table = wordlists::read(content);

    std::optional<wordlists::Kind> kind = table.headerKind;
    if (!kind) {
        const int fields = int(table.rows.first().size());
        if (fields == 2)
            kind = wordlists::Kind::Vocabulary;
        else if (fields == 8)
            kind = wordlists::Kind::Conjugation;
        else
            return fail(QStringLiteral("Die Datei hat %1 Spalten. Eine Vokabelliste hat zwei Spalten, eine "
                                       "Konjugationsliste acht.")
                            .arg(fields));
    }
    const QVector<int> mapping = wordlists::defaultMapping(table, *kind);
    const auto problems = wordlists::check(table, *kind, mapping);
    if (!problems.isEmpty()) {
        QStringList lines;
        for (const auto &p : problems)
            lines.append(QStringLiteral("  ") + p.text);
        return fail(QStringLiteral("Nichts übernommen. Diese Zeilen passen nicht:\n") + lines.join(QLatin1Char('\n')));
    }
    QVector<QStringList> rows;
    rows.reserve(table.rows.size());
    for (const QStringList &fields : table.rows)
        rows.append(wordlists::mapRow(fields, mapping));
    if (name.isEmpty())
        name = proposedFileName(diskFile);
    const FileType type = fileTypeOf(*kind);
    importRows(type, name, true, rows);
    if (table.format == wordlists::Format::Kvtml)
        drill::importGrades(type, name, rows, wordlists::readKvtmlGrades(content));
    say(stdout, QStringLiteral("%1 Einträge als %2 „%3“ übernommen.").arg(rows.size()).arg(kindNoun(type), name));
    return Ok;
}

int exportFile(const QString &name, const QString &diskFile)
{
    const QString suffix = QFileInfo(diskFile).suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("tsv") && suffix != QLatin1String("kvtml"))
        return usage(QStringLiteral("Die Endung von „%1“ sagt nicht, in welchem Format geschrieben werden soll: "
                                    ".csv, .tsv oder .kvtml.")
                         .arg(diskFile));
    const std::optional<FileType> type = registeredType(name);
    if (!type)
        return fail(QStringLiteral("Es gibt keine Datei „%1“.").arg(name));
    const QVector<QStringList> rows = exportRows(*type, name);
    const wordlists::Kind kind = listKindOf(*type);
    const QByteArray bytes = suffix == QLatin1String("csv")   ? wordlists::writeCsv(kind, rows)
                             : suffix == QLatin1String("tsv") ? wordlists::writeTsv(rows)
                                                              : wordlists::writeKvtml(kind, name, rows, drill::gradesOf(*type, name, rows));
    // Written whole or not at all: a half-written list is worse than none.
    QSaveFile out(diskFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(QStringLiteral("„%1“ kann nicht geschrieben werden: %2").arg(diskFile, out.errorString()));
    say(stdout, QStringLiteral("%1 Einträge aus „%2“ nach „%3“ geschrieben.").arg(rows.size()).arg(name, diskFile));
    return Ok;
}
} // namespace

int runCommandLine(int argc, char *argv[])
{
    if (argc < 2)
        return -1;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
            say(stdout, QString::fromUtf8(HelpText));
            return Ok;
        }
        if (command == QLatin1String("--importieren")) {
            if (args.isEmpty())
                return usage(QStringLiteral("--importieren braucht den Namen der Datei, die übernommen werden soll."));
            const QString diskFile = args.takeFirst();
            QString name;
            if (!args.isEmpty()) {
                if (args.first() != QLatin1String("--name") || args.size() != 2)
                    return usage(QStringLiteral("Nach der Datei ist nur noch --name NAME erlaubt."));
                name = args.at(1);
            }
            return importFile(diskFile, name);
        }
        if (command == QLatin1String("--lernstand")) {
            if (args.size() != 1)
                return usage(QStringLiteral("--lernstand braucht den Namen einer Datei in Sprachwabe."));
            const std::optional<QString> report = drill::learningStateReport(args.at(0), QDate::currentDate());
            if (!report)
                return fail(QStringLiteral("Es gibt keine Datei „%1“.").arg(args.at(0)));
            say(stdout, *report);
            return Ok;
        }
        if (command == QLatin1String("--exportieren")) {
            if (args.size() != 2)
                return usage(QStringLiteral("--exportieren braucht den Namen der Datei in Sprachwabe und die Datei, "
                                            "in die geschrieben wird."));
            return exportFile(args.at(0), args.at(1));
        }
    } catch (const AppError &e) {
        return fail(e.description());
    } catch (const std::exception &e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
    return usage(QStringLiteral("Unbekannte Angabe „%1“.").arg(command));
}
