#include "drill/pronouns.h"

namespace drill {
namespace {
// Before a vowel or a mute h "je" becomes "j'". An h may also be aspirate ("je
// hache"), which no list of ours can tell: before an h both are taken.
bool startsWithVowel(const QString &form)
{
    if (form.isEmpty())
        return false;
    const QChar first = form.front().toLower();
    const QChar base = first.decompositionTag() == QChar::Canonical ? first.decomposition().front() : first;
    return QStringLiteral("aeiouy").contains(base);
}

bool startsWithH(const QString &form) { return !form.isEmpty() && form.front().toLower() == QLatin1Char('h'); }

// Whether a pronoun the pupil wrote fits the form after it.
bool fitsForm(const QString &pronoun, const QString &form)
{
    if (startsWithH(form))
        return true;
    if (pronoun == QLatin1String("j'"))
        return startsWithVowel(form);
    if (pronoun == QLatin1String("je "))
        return !startsWithVowel(form);
    return true;
}
} // namespace

const QStringList &subjectPronouns(int person)
{
    // Longer ones first, so that "ils " is not read as "il" and "il/elle " not as "il".
    static const QStringList persons[6] = {
        {QStringLiteral("je "), QStringLiteral("j'")},
        {QStringLiteral("tu ")},
        {QStringLiteral("il/elle/on "), QStringLiteral("il/elle "), QStringLiteral("elle "), QStringLiteral("il "),
         QStringLiteral("on ")},
        {QStringLiteral("nous ")},
        {QStringLiteral("vous ")},
        {QStringLiteral("ils/elles "), QStringLiteral("elles "), QStringLiteral("ils ")},
    };
    static const QStringList none;
    return person >= 0 && person < 6 ? persons[person] : none;
}

SubjectSplit splitSubject(const QString &text, int person, bool reflexive)
{
    const QString folded = foldApostrophes(text);
    for (const QString &p : subjectPronouns(person))
        if (folded.startsWith(p, Qt::CaseInsensitive) && folded.size() > p.size()) {
            if (reflexive && (person == 3 || person == 4) && !folded.mid(p.size()).startsWith(p, Qt::CaseInsensitive))
                break;
            return {folded.left(p.size()), folded.mid(p.size())};
        }
    return {QString(), folded};
}

bool isReflexive(const QString &infinitive)
{
    const QString folded = foldApostrophes(infinitive.trimmed()).toLower();
    return folded.startsWith(QLatin1String("se ")) || folded.startsWith(QLatin1String("s'"));
}

QString pronounLine() { return QStringLiteral("Das Pronomen kannst du schreiben oder weglassen."); }

FormJudgement judgeForm(const QString &typed, const QString &expected, int person, const Tolerances &tolerances,
                        bool reflexive)
{
    const Judgement whole = judge(typed, expected, tolerances);
    if (whole.exact)
        return {whole, false};
    const SubjectSplit t = splitSubject(typed, person, reflexive), e = splitSubject(expected, person, reflexive);
    if (t.pronoun.isEmpty() && e.pronoun.isEmpty())
        return {whole, false};
    const Judgement form = judge(t.form, e.form, tolerances);
    // A pronoun written by the pupil must be his person's and fit the form; where
    // the list has one too, "j'" and "je " are not the same.
    const QString typedPronoun = t.pronoun.toLower();
    const bool pronounFits = t.pronoun.isEmpty() || (fitsForm(typedPronoun, e.form) && (e.pronoun.isEmpty() || person != 0
                                                                                          || typedPronoun == e.pronoun.toLower()));
    // "Je suis": the pronoun's letter case counts as the form's does.
    const bool pronounCase = t.pronoun != typedPronoun && e.pronoun != t.pronoun;
    if (form.right && pronounFits && pronounCase) {
        const QString line = QStringLiteral("Groß-/Kleinschreibung");
        return tolerances.letterCase ? FormJudgement{{true, false, line}, true} : FormJudgement{{false, false, line}, false};
    }
    if (form.right && pronounFits)
        return {{true, form.exact, form.line}, true};
    if (typedPronoun == QLatin1String("je ") && startsWithVowel(e.form) && form.right)
        return {{false, false, QStringLiteral("Vor einem Vokal: j' statt je")}, false};
    // Wrong: what is almost right about the form itself says more than the whole.
    if (pronounFits && !form.line.isEmpty())
        return {{false, false, form.line}, false};
    return {whole, false};
}

} // namespace drill
