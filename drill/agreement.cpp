#include "drill/agreement.h"

#include <QRegularExpression>

namespace drill {
namespace {

// The gender and number a written-out participle takes.
struct Agreement {
    bool feminine;
    bool plural;
};
constexpr Agreement AllAgreements[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// A word with its mark: "allé(e)", "allé(e)s", "allé(e)(s)" or "assis(es)". The longer
// marks are tried first, so that "allé(e)s" is never read as "allé(e)" and an s.
const QRegularExpression &markPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(\\p{L}+)(\\(e\\)\\(s\\)|\\(e\\)s|\\(es\\)|\\(e\\))(?![\\p{L}(])"));
    return pattern;
}

bool keepsItsS(const QString &participle)
{
    return participle.endsWith(u's') || participle.endsWith(u'x');
}

QString written(const QString &participle, Agreement a)
{
    QString out = participle;
    if (a.feminine)
        out += u'e';
    if (a.plural && (a.feminine || !keepsItsS(participle)))
        out += u's';
    return out;
}

// Which numbers a mark stands for: "(e)" the singular, "(e)s" and "(es)" the plural,
// "(e)(s)" both.
bool markStandsFor(const QString &mark, Agreement a)
{
    if (mark == QLatin1String("(e)(s)"))
        return true;
    return a.plural == (mark != QLatin1String("(e)"));
}

bool personTakes(int person, Agreement a)
{
    switch (person) {
    case 0:
    case 1:
    case 2: return !a.plural;
    case 3:
    case 5: return a.plural;
    default: return true; // vous is one person or several; no person: either
    }
}

// A subject in front of the form that names the gender: il, ils, elle, elles, also
// after "que".
bool subjectAllows(const QString &text, Agreement a)
{
    QString rest = text;
    if (rest.startsWith(QLatin1String("que ")))
        rest = rest.mid(4);
    else if (rest.startsWith(QLatin1String("qu'")) || rest.startsWith(QStringLiteral("qu’")))
        rest = rest.mid(3);
    if (rest.startsWith(QLatin1String("il ")) || rest.startsWith(QLatin1String("ils ")))
        return !a.feminine;
    if (rest.startsWith(QLatin1String("elle ")) || rest.startsWith(QLatin1String("elles ")))
        return a.feminine;
    return true;
}

template<typename Fits>
QString writtenOut(const QString &marked, Agreement a, Fits fits, bool *allFit)
{
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &m : markPattern().globalMatch(marked)) {
        if (!fits(m.captured(2), a))
            *allFit = false;
        out += QStringView(marked).mid(last, m.capturedStart() - last);
        out += written(m.captured(1), a);
        last = m.capturedEnd();
    }
    out += QStringView(marked).mid(last);
    return out;
}

} // namespace

QString markedParticiple(const QString &participle, int person)
{
    switch (person) {
    case 0:
    case 1:
    case 2: return participle + QStringLiteral("(e)");
    case 3:
    case 5: return participle + (keepsItsS(participle) ? QStringLiteral("(es)") : QStringLiteral("(e)s"));
    default: return participle + QStringLiteral("(e)(s)");
    }
}

QString agreed(const QString &marked, bool feminine, bool plural)
{
    bool unused = true;
    return writtenOut(marked, {feminine, plural}, [](const QString &, Agreement) { return true; }, &unused);
}

QStringList agreementForms(const QString &expected, int person)
{
    QStringList forms{expected};
    if (!markPattern().match(expected).hasMatch())
        return forms;
    for (const Agreement a : AllAgreements) {
        if (!personTakes(person, a))
            continue;
        bool fits = true;
        const QString form = writtenOut(expected, a, markStandsFor, &fits);
        if (fits && subjectAllows(form, a) && !forms.contains(form))
            forms.append(form);
    }
    return forms;
}

bool matchesAgreement(const QString &typed, const QString &expected, int person)
{
    return agreementForms(expected, person).contains(typed);
}

} // namespace drill
