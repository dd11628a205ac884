/*
 * Judges a typed answer against the stored one and, when it is wrong, finds one German line naming
 * the near miss. judge() first asks exactlyRight(), which compares the raw texts and then the
 * texts with every apostrophe folded. Only after that are both texts composed (NFC), folded, and
 * trimmed or lower-cased as the tolerances say. explain() runs a fixed chain of checks on the
 * composed, folded texts and keeps the first line it gets: case, accent, blanks, article, single
 * letter. mistakeKey() maps such a line back to a short key by its opening words.
 */
#include "drill/explanation.h"

#include <QStringList>

namespace drill {
namespace {
const QChar VisibleBlank(u'\u2423');

// A letter without its accent: é → e, Ç → C. Other characters stay.
QChar baseLetter(QChar c)
{
    // Only a canonical decomposition splits a letter from its accent, so compatibility forms keep
    // their character; for é the decomposition is e followed by a combining acute, and front()
    // gives e.
    if (c.decompositionTag() != QChar::Canonical)
        return c;
    const QString d = c.decomposition();
    return d.isEmpty() ? c : d.front();
}

QString quoted(const QString &s) { return QStringLiteral("„%1“").arg(s); }

QString marked(const QString &s, qsizetype at, qsizetype length)
{
    return s.left(at) + QLatin1Char('[') + s.mid(at, length) + QLatin1Char(']') + s.mid(at + length);
}

QString caseLine(const QString &t, const QString &e)
{
    // Reached only when the folded texts differ, so equal lower-case forms mean letter case is the
    // one difference: "Maison" against "maison".
    return t.toLower() == e.toLower() ? QStringLiteral("Groß-/Kleinschreibung") : QString();
}

QString accentLine(const QString &t, const QString &e)
{
    // Each differing pair must share its base letter, or the mistake is of another kind; "ecole"
    // against "école" gives "Akzent: é statt e", the expected letter first.
    if (t.size() != e.size())
        return {};
    QStringList differences;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == e[i])
            continue;
        if (baseLetter(t[i]) != baseLetter(e[i]))
            return {};
        differences.append(QStringLiteral("%1 statt %2").arg(e[i], t[i]));
    }
    return differences.isEmpty() ? QString() : QStringLiteral("Akzent: ") + differences.join(QStringLiteral(", "));
}

// Blanks at the ends dropped and runs of blanks made one.
QString tidied(const QString &s)
{
    QString out;
    // trimmed() drops whitespace at both ends; a blank is then skipped while the output already
    // ends in one, so "a  b" becomes "a b".
    for (QChar c : s.trimmed())
        if (!(c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))))
            out += c;
    return out;
}

// The blanks that one text has and the other lacks, each made visible where it
// stands: "au revoir␣" for "au revoir " against "au revoir". Both texts are the same
// apart from blanks.
struct BlankDifference {
    QString extra;   // the typed text, its superfluous blanks visible
    QString missing; // the expected text, its missing blanks visible
    int extraCount = 0;
    int missingCount = 0;
};

BlankDifference blankDifference(const QString &t, const QString &e)
{
    BlankDifference d;
    qsizetype i = 0, j = 0;
    const QChar blank(u' ');
    // Two cursors walk the texts: equal characters advance both, a blank only in the typed text
    // counts as extra, a blank only in the expected one as missing. For "au revoir " against "au
    // revoir", nine characters match, then the trailing blank becomes ␣ with extraCount 1.
    while (i < t.size() || j < e.size()) {
        if (i < t.size() && j < e.size() && t[i] == e[j]) {
            d.extra += t[i++];
            d.missing += e[j++];
        } else if (i < t.size() && t[i] == blank) {
            d.extra += VisibleBlank;
            ++d.extraCount;
            ++i;
        } else if (j < e.size() && e[j] == blank) {
            d.missing += VisibleBlank;
            ++d.missingCount;
            ++j;
        } else {
            // Not a difference of blanks alone; cannot happen for tidied equals.
            d.extra += t.mid(i);
            d.missing += e.mid(j);
            break;
        }
    }
    return d;
}

QString blankLine(const QString &t, const QString &e)
{
    // Only texts that are equal after tidying differ in blanks alone; any other pair gets no blank
    // line.
    if (tidied(t) != tidied(e))
        return {};
    const BlankDifference d = blankDifference(t, e);
    // More extra than missing blanks shows the typed text; a tie or more missing ones shows the
    // expected text.
    if (d.extraCount > d.missingCount)
        return QStringLiteral("Leerzeichen zu viel: ") + quoted(d.extra);
    return QStringLiteral("Leerzeichen fehlt: richtig ist ") + quoted(d.missing);
}

struct Split {
    QString article; // as written, with its blank or apostrophe
    QString rest;
};

Split splitArticle(const QString &s)
{
    // Longer articles first, so that "les" is not read as "le".
    static const QStringList articles = {
        QStringLiteral("les "), QStringLiteral("le "),  QStringLiteral("la "),  QStringLiteral("l'"),
        QStringLiteral("une "), QStringLiteral("un "),  QStringLiteral("der "),
        QStringLiteral("die "), QStringLiteral("das "), QStringLiteral("eine "), QStringLiteral("ein ")};
    for (const QString &a : articles)
        if (s.startsWith(a, Qt::CaseInsensitive) && s.size() > a.size())
            return {s.left(a.size()), s.mid(a.size())};
    return {QString(), s};
}

QString articleLine(const QString &t, const QString &e)
{
    const Split st = splitArticle(t), se = splitArticle(e);
    // The article is the difference only when the words after it agree: "le maison" against "la
    // maison" leaves "maison" on both sides and gives "Falscher Artikel: la statt le".
    if (st.rest != se.rest)
        return {};
    const QString ta = st.article.trimmed(), ea = se.article.trimmed();
    if (ta.isEmpty() && !ea.isEmpty())
        return QStringLiteral("Artikel fehlt: ") + ea;
    if (!ta.isEmpty() && ea.isEmpty())
        return QStringLiteral("Artikel zu viel: ") + ta;
    if (!ta.isEmpty() && ta != ea)
        return QStringLiteral("Falscher Artikel: %1 statt %2").arg(ea, ta);
    return {};
}

QString letterLine(const QString &t, const QString &e)
{
    qsizetype i = 0;
    // i becomes the length of the common start. For "mason" against "maison", i is 2 and "son"
    // equals "son" one place on, giving "Ein Buchstabe fehlt: ma[i]son".
    while (i < t.size() && i < e.size() && t[i] == e[i])
        ++i;
    if (t.size() + 1 == e.size() && t.mid(i) == e.mid(i + 1))
        return QStringLiteral("Ein Buchstabe fehlt: ") + marked(e, i, 1);
    if (t.size() == e.size() + 1 && t.mid(i + 1) == e.mid(i))
        return QStringLiteral("Ein Buchstabe zu viel: ") + marked(t, i, 1);
    // From here both texts have the same length and differ at i.
    if (t.size() != e.size() || i == t.size())
        return {};
    if (t.mid(i + 1) == e.mid(i + 1))
        return QStringLiteral("Falscher Buchstabe: %1 statt %2").arg(marked(t, i, 1), marked(e, i, 1));
    // Two neighbours swapped: "maisno" against "maison" has i = 4 with n and o crossed, giving
    // "mais[no] statt mais[on]".
    if (i + 1 < t.size() && t[i] == e[i + 1] && t[i + 1] == e[i] && t.mid(i + 2) == e.mid(i + 2))
        return QStringLiteral("Buchstaben vertauscht: %1 statt %2").arg(marked(t, i, 2), marked(e, i, 2));
    return {};
}

// A combining accent as the pupil knows it from the keyboard.
QString spacingAccent(QChar mark)
{
    switch (mark.unicode()) {
    case 0x0300: return QStringLiteral("`");
    case 0x0301: return QStringLiteral("´");
    case 0x0302: return QStringLiteral("^");
    case 0x0308: return QStringLiteral("¨");
    case 0x0327: return QStringLiteral("¸");
    default: return QStringLiteral("◌") + mark;
    }
}

// "é statt e + ´" for each letter whose accent was typed apart.
QString combinedAccents(const QString &typed)
{
    QStringList found;
    // Starts at 1 because a combining mark needs a letter before it; the pair composed to NFC
    // shows the letter that was meant. The raw typed text is read, since its composed form would
    // hide the marks.
    for (qsizetype i = 1; i < typed.size(); ++i)
        if (typed[i].isMark()) {
            const QString pair = typed.mid(i - 1, 2);
            found.append(QStringLiteral("%1 statt %2 + %3").arg(pair.normalized(QString::NormalizationForm_C), typed.at(i - 1),
                                                                  spacingAccent(typed[i])));
        }
    return found.join(QStringLiteral(", "));
}

bool accentsMissingOnly(const QString &t, const QString &e)
{
    // Each typed character must be the expected one or its base letter, so a missing accent passes
    // but è for é does not: the base of é is e, not è.
    if (t.size() != e.size())
        return false;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] != e[i] && t[i] != baseLetter(e[i]))
            return false;
    return true;
}
} // namespace

QString foldApostrophes(QString text)
{
    for (const char16_t other : {u'\u2019', u'\u2018', u'\u02BC'})
        text.replace(QChar(other), QLatin1Char('\''));
    return text;
}

bool exactlyRight(const QString &typed, const QString &expected)
{
    // The raw comparison comes first so a right answer costs no folded copies.
    return typed == expected || foldApostrophes(typed) == foldApostrophes(expected);
}

QString explain(const QString &typed, const QString &expected)
{
    if (exactlyRight(typed, expected))
        return {};
    const QString t = foldApostrophes(typed.normalized(QString::NormalizationForm_C));
    const QString e = foldApostrophes(expected.normalized(QString::NormalizationForm_C));
    // Looks the same, is not the same: an accent typed as a character of its own
    // after its letter.
    if (t == e)
        return QStringLiteral("Akzent als eigenes Zeichen getippt: %1").arg(combinedAccents(typed));
    // The order decides which line wins: a difference in case alone never reaches the letter
    // check.
    for (auto line : {caseLine, accentLine, blankLine, articleLine, letterLine}) {
        const QString found = line(t, e);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString mistakeKey(const QString &line)
{
    // The first words of each line explain() writes, and the key of its kind.
    static const std::pair<const char *, const char *> kinds[] = {
        {"Groß-/Kleinschreibung", "grossklein"}, {"Akzent", "akzent"},
        {"Leerzeichen", "leerzeichen"},          {"Apostroph", "apostroph"},
        {"Artikel", "artikel"},                  {"Falscher Artikel", "artikel"},
        {"Ein Buchstabe fehlt", "fehlt"},        {"Ein Buchstabe zu viel", "zuviel"},
        {"Falscher Buchstabe", "falsch"},        {"Buchstaben vertauscht", "vertauscht"}};
    // Lines are matched by their start in table order; "Akzent als eigenes Zeichen getippt" and
    // "Artikel fehlt" land on "akzent" and "artikel" through their first words.
    for (const auto &[start, key] : kinds)
        if (line.startsWith(QString::fromUtf8(start)))
            return QString::fromLatin1(key);
    return QStringLiteral("sonst");
}

Judgement judge(const QString &typed, const QString &expected, const Tolerances &tolerances)
{
    if (exactlyRight(typed, expected))
        return {true, true, QString()};
    QString t = foldApostrophes(typed.normalized(QString::NormalizationForm_C));
    QString e = foldApostrophes(expected.normalized(QString::NormalizationForm_C));
    // The tolerances apply after composing and folding, so "Ecole " with outer blanks and letter
    // case allowed becomes "ecole".
    if (tolerances.outerBlanks) {
        t = t.trimmed();
        e = e.trimmed();
    }
    if (tolerances.letterCase) {
        t = t.toLower();
        e = e.toLower();
    }
    const bool accepted = t == e || (tolerances.missingAccents && accentsMissingOnly(t, e));
    // The explanation is built from the untouched texts, so an answer accepted by a tolerance
    // still carries its line, and exact stays false.
    return {accepted, false, explain(typed, expected)};
}

} // namespace drill
