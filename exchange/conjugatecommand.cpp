/*
 * Parses the --konjugieren arguments into a verb and an optional tense, loads the shared
 * Conjugator and prints the forms of each wanted tense. tenseList names every tense for the error
 * message about an unknown tense; lines turns one tense's forms into one display line per person.
 */
#include "exchange/conjugatecommand.h"
#include "conjugation/conjugator.h"
#include "exchange/commandoutput.h"
#include "store/statements.h"

#include <optional>

using namespace commandline;

namespace {
QString tenseList()
{
    QStringList names;
    for (int t = 0; t < TenseCount; ++t)
        names << Conjugator::tenseName(VerbTense(t));
    return names.join(QStringLiteral(", "));
}

QStringList lines(const VerbForms &forms, VerbTense tense)
{
    QStringList out;
    for (int p = 0; p < PersonCount; ++p)
        out << Conjugator::display(forms, p, tense);
    return out;
}
} // namespace

int conjugateCommand(const QStringList &args)
{
    // A reflexive verb may come quoted ("se lever") or as two words (se lever).
    QStringList words;
    std::optional<VerbTense> only;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--zeitform")) {
            // A second --zeitform, or one with nothing after it, is a wrong call.
            if (only || i + 1 >= args.size())
                return usage(QStringLiteral("Nach --zeitform steht genau eine Zeitform, zum Beispiel „passé composé“."));
            only = Conjugator::tenseFromName(args.at(++i));
            if (!only)
                return usage(QStringLiteral("Die Zeitform „%1“ kenne ich nicht. Es gibt: %2.")
                                 .arg(shownName(args.at(i)), tenseList()));
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("Nach --konjugieren VERB ist nur noch --zeitform ZEITFORM erlaubt."));
        } else {
            words << arg;
        }
    }
    // simplified trims the ends and collapses runs of blanks, so "se   lever" and the two words se
    // lever ask for the same verb.
    const QString verb = words.join(u' ').simplified();
    if (verb.isEmpty())
        return usage(QStringLiteral("--konjugieren braucht ein französisches Verb im Infinitiv, zum Beispiel „aller“."));

    Conjugator &conjugator = Conjugator::instance();
    if (!conjugator.load())
        return fail(QStringLiteral("Der Konjugator ist nicht installiert; ohne ihn kann ich nicht konjugieren."));
    QStringList out;
    for (int t = 0; t < TenseCount; ++t) {
        const VerbTense tense = VerbTense(t);
        if (only && tense != *only)
            continue;
        const VerbForms forms = conjugator.conjugate(verb, tense);
        // An unknown verb is found on the first tense conjugated. Nothing has been printed by
        // then, since output is collected and only written at the end.
        if (!forms.known)
            return fail(QStringLiteral("Das Verb „%1“ kenne ich nicht.").arg(shownName(verb)));
        if (!only) {
            // A blank line separates one tense's block from the previous one; the first block gets
            // none.
            if (!out.isEmpty())
                out << QString();
            out << Conjugator::tenseName(tense);
        }
        out << lines(forms, tense);
    }
    say(stdout, out.join(u'\n'));
    return Ok;
}
