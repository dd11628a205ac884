/*
 * Conjugates French verbs in the school tenses with the verbiste FrenchVerbDictionary, and checks
 * groups a pupil typed against those forms. The Conjugator is a single shared instance that loads
 * the two XML lists from its data folder on first need, only on the application thread, and
 * remembers whether that worked until setDataFolder clears it. conjugate takes the simple tenses
 * straight from the library and builds the compound ones from an auxiliary's présent or imparfait
 * plus the past participle, adding reflexive pronouns with elision. check compares each person
 * against those forms, accepting a bare form, one with a subject pronoun, or one with que in the
 * subjonctif. checkEveryTense then looks for the tense with the fewest wrong forms, and display
 * and tenseName format forms and tenses for the window.
 */
#include "conjugation/conjugator.h"
#include "drill/agreement.h"
#include "store/names.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <verbiste/FrenchVerbDictionary.h>

#include <exception>

namespace {
using verbiste::FrenchVerbDictionary;

// Both lists must exist as files in the data folder; load treats either one missing as the
// conjugator not being installed.
const QString ConjugationFile = QStringLiteral("conjugation-fr.xml");
const QString VerbFile = QStringLiteral("verbs-fr.xml");

struct ModeAndTense {
    Mode mode;
    Tense tense;
};
// The simple tenses as the library names them.
std::optional<ModeAndTense> libraryTense(VerbTense tense)
{
    // Returning nullopt for the three compound tenses is what sends conjugate down its compound
    // path, and it also decides at the end of conjugate whether reflexive pronouns still have to
    // be added.
    switch (tense) {
    case VerbTense::Present: return ModeAndTense{INDICATIVE_MODE, PRESENT_TENSE};
    case VerbTense::Imparfait: return ModeAndTense{INDICATIVE_MODE, IMPERFECT_TENSE};
    case VerbTense::FuturSimple: return ModeAndTense{INDICATIVE_MODE, FUTURE_TENSE};
    case VerbTense::PasseSimple: return ModeAndTense{INDICATIVE_MODE, PAST_TENSE};
    case VerbTense::ConditionnelPresent: return ModeAndTense{CONDITIONAL_MODE, PRESENT_TENSE};
    case VerbTense::SubjonctifPresent: return ModeAndTense{SUBJUNCTIVE_MODE, PRESENT_TENSE};
    case VerbTense::PasseCompose:
    case VerbTense::PlusQueParfait:
    case VerbTense::FuturCompose: break;
    }
    return std::nullopt;
}

// The verbs of motion and change that form their compound tenses with être, and their
// compounds. Every reflexive verb does too; that needs no list. Where one of these
// also takes an object (monter la valise), school books still teach it with être first.
const QSet<QString> &verbsWithEtre()
{
    // Built once on first call. conjugate looks it up with the bare infinitive, the part after
    // "se", so a reflexive verb needs no entry here.
    static const QSet<QString> verbs = {
        QStringLiteral("aller"),      QStringLiteral("venir"),       QStringLiteral("revenir"),
        QStringLiteral("devenir"),    QStringLiteral("redevenir"),   QStringLiteral("parvenir"),
        QStringLiteral("survenir"),   QStringLiteral("intervenir"),  QStringLiteral("advenir"),
        QStringLiteral("provenir"),   QStringLiteral("arriver"),     QStringLiteral("partir"),
        QStringLiteral("repartir"),   QStringLiteral("entrer"),      QStringLiteral("rentrer"),
        QStringLiteral("sortir"),     QStringLiteral("ressortir"),   QStringLiteral("monter"),
        QStringLiteral("remonter"),   QStringLiteral("descendre"),   QStringLiteral("redescendre"),
        QStringLiteral("naître"),     QStringLiteral("renaître"),    QStringLiteral("mourir"),
        QStringLiteral("décéder"),    QStringLiteral("rester"),      QStringLiteral("tomber"),
        QStringLiteral("retomber"),   QStringLiteral("retourner"),   QStringLiteral("passer"),
    };
    return verbs;
}

// Forms the conjugator knows that school grammars call literary or old, by verb: a
// pupil who writes one is right, but none is shown to him as the form to learn.
bool isRareForm(const QString &infinitive, const QString &form)
{
    // Each pattern is matched against a single form of that verb: "^puis$" hits only the whole
    // form, while the asseoir patterns hit every form that begins that way. The infinitive has to
    // match exactly, as conjugate passes it in its normalised, lower-case and bare form.
    static const struct {
        QString infinitive;
        QRegularExpression form;
    } rare[] = {
        {QStringLiteral("pouvoir"), QRegularExpression(QStringLiteral("^puis$"))},
        {QStringLiteral("asseoir"), QRegularExpression(QStringLiteral("^asseyer"))},
        {QStringLiteral("rasseoir"), QRegularExpression(QStringLiteral("^rasseyer"))},
    };
    for (const auto &r : rare)
        if (r.infinitive == infinitive && r.form.match(form).hasMatch())
            return true;
    return false;
}

// Lower case, accents and the marks between words taken away, blanks folded: how a
// tense name is compared.
QString plainName(const QString &name)
{
    // Decomposing to form D splits "é" into "e" plus a non-spacing accent, and dropping those
    // marks leaves the plain letter. For example "Plus-que-parfait" becomes "plus que parfait".
    QString out;
    for (const QChar c : name.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    out.replace(u'-', u' ').replace(u'_', u' ');
    return out.simplified().toLower();
}

// A word that begins with a vowel sound takes the elided pronoun: j'aime, m'appelle,
// qu'il. A mute h counts as a vowel, an aspirate h does not (je hache, se hâter).
bool startsWithVowelSound(const QString &word, bool aspirateH)
{
    // An empty word gets no elision, so join keeps the full pronoun and a blank.
    if (word.isEmpty())
        return false;
    // Only the first letter decides, lower-cased so that a capital vowel also elides.
    const QChar c = word.at(0).toLower();
    if (c == u'h')
        return !aspirateH;
    // y counts as a vowel here, so "je" before "y" becomes "j'y".
    static const QString vowels = QStringLiteral("aeiouyàâäéèêëîïôöùûüÿæœ");
    return vowels.contains(c);
}

// Puts a pronoun (or que) before the rest, elided where French elides it.
QString join(const QString &word, const QString &rest, bool aspirateH)
{
    // Elision drops the last letter and adds an apostrophe, which works because every word in this
    // list ends in e. For example "je" + "aime" gives "j'aime" and "que" + "il aille" gives "qu'il
    // aille". Any other word, such as "nous", is joined with a blank.
    static const QStringList elidable = {QStringLiteral("je"), QStringLiteral("me"), QStringLiteral("te"),
                                         QStringLiteral("se"), QStringLiteral("que")};
    if (elidable.contains(word) && startsWithVowelSound(rest, aspirateH))
        return word.chopped(1) + u'\'' + rest;
    return word + u' ' + rest;
}

// Callers pass a person from 0 to PersonCount − 1; the index is not checked here. The third
// persons both take "se".
const QString &reflexivePronoun(int person)
{
    static const QString pronouns[PersonCount] = {QStringLiteral("me"),   QStringLiteral("te"),
                                                  QStringLiteral("se"),   QStringLiteral("nous"),
                                                  QStringLiteral("vous"), QStringLiteral("se")};
    return pronouns[person];
}

// The subject pronouns a pupil may write in front of a form, the one shown first.
const QStringList &subjects(int person)
{
    // withSubject shows the first entry, while styleOf and check accept any entry, so "elle", "on"
    // and "il/elle/on" all count for the third person singular.
    static const QStringList s[PersonCount] = {
        {QStringLiteral("je")},
        {QStringLiteral("tu")},
        {QStringLiteral("il/elle"), QStringLiteral("il"), QStringLiteral("elle"), QStringLiteral("on"),
         QStringLiteral("il/elle/on")},
        {QStringLiteral("nous")},
        {QStringLiteral("vous")},
        {QStringLiteral("ils/elles"), QStringLiteral("ils"), QStringLiteral("elles")},
    };
    return s[person];
}

// Only the third person singular: il faut, il pleut.
bool impersonal(const VerbForms &forms)
{
    // True only when person index 2 has forms and every other person is empty. A missing third
    // person, or any other person that has a form, returns false.
    for (int p = 0; p < PersonCount; ++p)
        if ((p == 2) == forms.persons[p].isEmpty())
            return false;
    return true;
}

// Curly single quotes become the straight apostrophe that join writes, so "j’aime" typed on
// another keyboard compares equal to "j'aime".
QString foldApostrophes(QString text)
{
    text.replace(u'’', u'\'');
    text.replace(u'‘', u'\'');
    return text;
}

QString quoted(const QString &text) { return u'„' + text + u'“'; }

// For example ["va", "vas"] becomes „va“ oder „vas“.
QString quotedList(const QStringList &forms)
{
    QStringList q;
    for (const QString &f : forms)
        q << quoted(f);
    return q.join(QStringLiteral(" oder "));
}

// How the pupil wrote a form: with "que", with a subject pronoun, or bare.
struct Style {
    bool que = false;
    QString subject;
};
// Expects text already lower-cased. The character at index 2 tells "qu'" (cut 3) from "que " (cut
// 4): "qu'il aille" leaves "il aille". The longest subject that is followed by a blank is kept,
// and "j'" counts as the subject "je".
Style styleOf(QString typed, int person)
{
    Style style;
    if (typed.startsWith(QStringLiteral("que ")) || typed.startsWith(QStringLiteral("qu'"))) {
        style.que = true;
        typed = typed.mid(typed.at(2) == u'\'' ? 3 : 4);
    }
    QString longest;
    for (const QString &s : subjects(person))
        if (s.size() > longest.size()
            && (typed.startsWith(s + u' ') || (s == QStringLiteral("je") && typed.startsWith(QStringLiteral("j'")))))
            longest = s;
    style.subject = longest;
    return style;
}

// The subject goes on first and que on top, each elided where needed: {que, "je"} with "aille"
// gives "j'aille", then "que j'aille".
QString inStyle(const Style &style, const QString &form, bool aspirateH)
{
    QString out = style.subject.isEmpty() ? form : join(style.subject, form, aspirateH);
    return style.que ? join(QStringLiteral("que"), out, aspirateH) : out;
}
} // namespace

// A function-local static, created on first call and shared by every caller; it has no lock, which
// is why load checks the thread.
Conjugator &Conjugator::instance()
{
    static Conjugator conjugator;
    return conjugator;
}

// Only the folder is set here; nothing is read until load.
Conjugator::Conjugator() : m_folder(defaultDataFolder()) {}

Conjugator::~Conjugator() = default;

QString Conjugator::defaultDataFolder()
{
    // The build takes the folder from the library's own prefix.
    return QStringLiteral(SPRACHWABE_CONJUGATOR_DATA_DIR);
}

// Dropping the dictionary and going back to NotLoaded makes the next load read the lists from the
// new folder, even after an earlier Missing.
void Conjugator::setDataFolder(const QString &folder)
{
    m_folder = folder;
    m_dictionary.reset();
    m_status = Status::NotLoaded;
}

// Also true before a QCoreApplication exists, so the conjugator can be used without one.
bool Conjugator::onOwnThread() const
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// The result is cached: once Ready or Missing, later calls return at once without touching the
// files. A call from another thread returns false and leaves the status unchanged.
bool Conjugator::load()
{
    if (!onOwnThread())
        return false;
    if (m_status != Status::NotLoaded)
        return m_status == Status::Ready;
    const QString conjugations = m_folder + u'/' + ConjugationFile;
    const QString verbs = m_folder + u'/' + VerbFile;
    // Missing lists are the usual case of a conjugator that is not installed; asking
    // the parser for them would only print its complaints.
    if (!QFileInfo(conjugations).isFile() || !QFileInfo(verbs).isFile()) {
        m_status = Status::Missing;
        return false;
    }
    // The library reports unreadable lists by throwing, which is why the construction sits in a
    // try block.
    try {
        m_dictionary = std::make_unique<FrenchVerbDictionary>(QFile::encodeName(conjugations).toStdString(),
                                                              QFile::encodeName(verbs).toStdString(), false,
                                                              FrenchVerbDictionary::FRENCH);
        m_status = Status::Ready;
    } catch (const std::exception &) {
        // Unreadable or damaged lists: the conjugator counts as not installed.
        m_dictionary.reset();
        m_status = Status::Missing;
    }
    return m_status == Status::Ready;
}

// For example "  J’AIME " becomes "j'aime": apostrophes folded, blanks collapsed and trimmed, then
// lower case.
QString Conjugator::normalise(const QString &typed) { return foldApostrophes(typed).simplified().toLower(); }

// A person out of range has no subject. For example "que tu ailles" for person 1 loses "que " and
// then matches "tu ", so the answer is true.
bool Conjugator::hasSubject(const QString &form, int person)
{
    if (person < 0 || person >= PersonCount)
        return false;
    return !styleOf(normalise(form), person).subject.isEmpty();
}

// Needs a loaded dictionary, as it is dereferenced without a check. The forms of every template
// the verb has are merged per person, in order of first appearance, with duplicates and empty
// variants dropped. Persons past PersonCount are ignored.
std::array<QStringList, PersonCount> Conjugator::libraryForms(const QString &infinitive, int mode, int tense,
                                                             bool aspirateH)
{
    std::array<QStringList, PersonCount> out;
    const std::string verb = infinitive.toStdString();
    // A verb can have several templates, and each one adds its own variants to the result.
    for (const std::string &name : m_dictionary->getVerbTemplateSet(verb)) {
        const TemplateSpec *pattern = m_dictionary->getTemplate(name);
        if (!pattern)
            continue;
        std::vector<std::vector<std::string>> persons;
        m_dictionary->generateTense(FrenchVerbDictionary::getRadical(verb, name), *pattern, Mode(mode), Tense(tense),
                                    persons, false, aspirateH, false);
        for (int p = 0; p < PersonCount && p < int(persons.size()); ++p)
            for (const std::string &variant : persons[size_t(p)]) {
                const QString form = QString::fromStdString(variant);
                if (!form.isEmpty() && !out[size_t(p)].contains(form))
                    out[size_t(p)].append(form);
            }
    }
    return out;
}

// A leading "se " or "s'" marks the verb reflexive and is stripped to give the bare verb. known is
// set only when loading worked, the verb has a template and no step threw; otherwise the forms
// stay empty.
VerbForms Conjugator::conjugate(const QString &typed, VerbTense tense)
{
    VerbForms out;
    QString bare = normalise(typed);
    if (bare.startsWith(QStringLiteral("se "))) {
        out.reflexive = true;
        bare = bare.mid(3);
    } else if (bare.startsWith(QStringLiteral("s'"))) {
        out.reflexive = true;
        bare = bare.mid(2).trimmed();
    }
    out.infinitive = bare;
    out.bare = bare;
    if (bare.isEmpty() || !load())
        return out;

    try {
        // Asked before the infinitive is rebuilt, so join can choose between "se " and "s'":
        // "s'appeler" but "se hâter".
        out.aspirateH = m_dictionary->isVerbStartingWithAspirateH(bare.toStdString());
        if (out.reflexive)
            out.infinitive = join(QStringLiteral("se"), bare, out.aspirateH);
        if (m_dictionary->getVerbTemplateSet(bare.toStdString()).empty())
            return out;

        if (const std::optional<ModeAndTense> simple = libraryTense(tense)) {
            out.persons = libraryForms(bare, simple->mode, simple->tense, out.aspirateH);
            for (int p = 0; p < PersonCount; ++p) {
                QStringList &forms = out.persons[size_t(p)];
                // Walks back from the last form down to index 1, so the first form stays in
                // persons even if it is rare. prepend keeps the moved forms in their order. For
                // example pouvoir présent je ["peux", "puis"] leaves "peux" and moves "puis" to
                // rare.
                for (qsizetype i = forms.size() - 1; i > 0; --i) // the usual form is never rare
                    if (isRareForm(bare, forms.at(i)))
                        out.rare[size_t(p)].prepend(forms.takeAt(i));
            }
        } else {
            // A compound tense has a form wherever the verb has one in the présent
            // (falloir: "il a fallu", "il va falloir").
            const auto present = libraryForms(bare, INDICATIVE_MODE, PRESENT_TENSE, out.aspirateH);
            // The futur composé takes aller's first présent form plus the infinitive, with the
            // reflexive pronoun before the infinitive: "je vais me lever". It is aller's présent,
            // not the verb's own, because the pronoun is joined with aspirate h off.
            if (tense == VerbTense::FuturCompose) {
                const auto aller = libraryForms(QStringLiteral("aller"), INDICATIVE_MODE, PRESENT_TENSE, false);
                for (int p = 0; p < PersonCount; ++p)
                    if (!present[size_t(p)].isEmpty() && !aller[size_t(p)].isEmpty())
                        out.persons[size_t(p)] << aller[size_t(p)].first() + u' '
                                                          + (out.reflexive ? join(reflexivePronoun(p), bare, out.aspirateH)
                                                                           : bare);
            } else {
                // agrees both picks être over avoir and decides whether the participle carries
                // agreement marks.
                out.agrees = out.reflexive || verbsWithEtre().contains(bare);
                // The passé composé uses the auxiliary's présent and the plus-que-parfait its
                // imparfait.
                const auto auxiliary =
                    libraryForms(out.agrees ? QStringLiteral("être") : QStringLiteral("avoir"), INDICATIVE_MODE,
                                 tense == VerbTense::PasseCompose ? PRESENT_TENSE : IMPERFECT_TENSE, false);
                // The masculine singular; agreement is written as a mark.
                const QStringList participles = libraryForms(bare, PARTICIPLE_MODE, PAST_TENSE, out.aspirateH)[0];
                for (int p = 0; p < PersonCount; ++p) {
                    // A person with no présent form (the impersonal verbs) or no auxiliary form
                    // stays empty.
                    if (present[size_t(p)].isEmpty() || auxiliary[size_t(p)].isEmpty())
                        continue;
                    for (const QString &participle : participles) {
                        const QString form = auxiliary[size_t(p)].first() + u' '
                                             + (out.agrees ? drill::markedParticiple(participle, p) : participle);
                        // The pronoun is joined to the auxiliary, not to the verb, so the verb's
                        // aspirate h does not count here: "se" + "est levé" gives "s'est levé".
                        out.persons[size_t(p)] << (out.reflexive ? join(reflexivePronoun(p), form, false) : form);
                    }
                }
            }
        }
        // Only the simple tenses still need the pronoun, because both compound paths added it
        // above. It goes on after the rare forms were split off, so both lists get it.
        if (out.reflexive && libraryTense(tense))
            for (int p = 0; p < PersonCount; ++p) {
                for (QString &form : out.persons[size_t(p)])
                    form = join(reflexivePronoun(p), form, out.aspirateH);
                for (QString &form : out.rare[size_t(p)])
                    form = join(reflexivePronoun(p), form, out.aspirateH);
            }
        out.known = true;
    } catch (const std::exception &) {
        // A template the library cannot apply: the verb stays unknown rather than guessed.
        out.known = false;
        out.persons = {};
        out.rare = {};
    }
    return out;
}

// An infinitive that is blank after normalising, or a verb the conjugator does not know, ends the
// check before any person is compared.
GroupCheck Conjugator::check(const ConjugationGroup &group, VerbTense tense)
{
    GroupCheck result;
    result.infinitive = group.infinitive;
    result.tense = tense;
    if (normalise(group.infinitive).isEmpty()) {
        result.outcome = GroupCheck::Outcome::NoInfinitive;
        return result;
    }
    const VerbForms expected = conjugate(group.infinitive, tense);
    if (!expected.known) {
        result.outcome = GroupCheck::Outcome::Unknown;
        return result;
    }
    // expected.infinitive is normalised, so "Aller" or "se  lever" also gets this note. It makes
    // the outcome Differences but adds nothing to wrongForms.
    if (foldApostrophes(group.infinitive) != expected.infinitive)
        result.differences << QStringLiteral("Infinitiv: %1 – üblich ist %2")
                                  .arg(quoted(group.infinitive), quoted(expected.infinitive));

    // For a reflexive verb the subject stands before the reflexive pronoun rather than the verb,
    // so the verb's aspirate h does not apply.
    const bool aspirate = expected.aspirateH && !expected.reflexive;
    const bool subjunctive = tense == VerbTense::SubjonctifPresent;
    for (int p = 0; p < PersonCount; ++p) {
        const QString typed = foldApostrophes(group.forms[size_t(p)]);
        const QStringList &forms = expected.persons[size_t(p)];
        const QString person = personColumn(p);
        // forms counts the persons where a form is expected, whether or not the pupil's form was
        // right.
        if (!forms.isEmpty())
            ++result.forms;
        // A form typed where the tense has none counts as wrong, just as an empty box does where a
        // form is expected.
        if (forms.isEmpty()) {
            if (!typed.isEmpty()) {
                ++result.wrongForms;
                result.differences << QStringLiteral("%1: %2 – hier ist keine Form üblich").arg(person, quoted(typed));
            }
            continue;
        }
        if (typed.isEmpty()) {
            ++result.wrongForms;
            result.differences << QStringLiteral("%1: leer – üblich ist %2").arg(person, quotedList(forms));
            continue;
        }
        // A participle with its agreement mark stands for each form it marks that
        // fits the person and the subject: "elle est allée" for "est allé(e)".
        bool right = false;
        // Rare forms are accepted here but never put among the suggestions below. Each candidate
        // is tried bare, after every subject of the person, and in the subjonctif also after que.
        for (const QString &form : forms + expected.rare[size_t(p)]) {
            right = drill::matchesAgreement(typed, form, p);
            for (const QString &s : subjects(p)) {
                const QString withPronoun = join(s, form, aspirate);
                right = right || drill::matchesAgreement(typed, withPronoun, p);
                if (subjunctive)
                    right = right || drill::matchesAgreement(typed, join(QStringLiteral("que"), withPronoun, aspirate), p);
            }
            if (right)
                break;
        }
        if (right)
            continue;
        ++result.wrongForms;
        // Suggest the form the way the pupil writes it, with or without the pronoun,
        // and agreeing with "il" or "elle" where he wrote one.
        const Style style = styleOf(typed, p);
        // Only person 5 is plural; the agreed suggestion for person 2 stays singular.
        const bool plural = p == 5;
        QStringList suggestions;
        for (const QString &form : forms) {
            QString suggestion = inStyle(style, form, aspirate);
            // Agreement is spelt out only after a gendered subject: "il"/"ils" masculine,
            // "elle"/"elles" feminine. After "il/elle" or no subject the suggestion keeps the
            // marked participle.
            if (expected.agrees && (style.subject == QLatin1String("il") || style.subject == QLatin1String("ils")))
                suggestion = drill::agreed(suggestion, false, plural);
            else if (expected.agrees
                     && (style.subject == QLatin1String("elle") || style.subject == QLatin1String("elles")))
                suggestion = drill::agreed(suggestion, true, plural);
            suggestions << suggestion;
        }
        result.differences << QStringLiteral("%1: %2 – üblich ist %3").arg(person, quoted(typed), quotedList(suggestions));
    }
    // Any note, the infinitive note included, makes the outcome Differences.
    result.outcome = result.differences.isEmpty() ? GroupCheck::Outcome::Right : GroupCheck::Outcome::Differences;
    return result;
}

// The preferred tense is returned unless it has wrong forms, so a group that is right or only has
// an infinitive note stays in that tense. Otherwise each other tense is tried and replaces the
// best so far only with strictly fewer wrong forms, so ties keep the earlier one. For example
// présent with 3 wrong and imparfait with 0 gives the imparfait, and the search stops there.
GroupCheck Conjugator::checkEveryTense(const ConjugationGroup &group, VerbTense preferred)
{
    GroupCheck nearest = check(group, preferred);
    if (nearest.outcome != GroupCheck::Outcome::Differences || nearest.wrongForms == 0)
        return nearest;
    for (int t = 0; t < TenseCount; ++t) {
        if (VerbTense(t) == preferred)
            continue;
        GroupCheck other = check(group, VerbTense(t));
        if (other.wrongForms < nearest.wrongForms) {
            nearest = std::move(other);
            if (nearest.wrongForms == 0)
                break;
        }
    }
    return nearest;
}

// These names are also what tenseFromName compares against.
QString Conjugator::tenseName(VerbTense tense)
{
    switch (tense) {
    case VerbTense::Present: return QStringLiteral("présent");
    case VerbTense::Imparfait: return QStringLiteral("imparfait");
    case VerbTense::PasseCompose: return QStringLiteral("passé composé");
    case VerbTense::PlusQueParfait: return QStringLiteral("plus-que-parfait");
    case VerbTense::FuturSimple: return QStringLiteral("futur simple");
    case VerbTense::FuturCompose: return QStringLiteral("futur composé");
    case VerbTense::ConditionnelPresent: return QStringLiteral("conditionnel présent");
    case VerbTense::SubjonctifPresent: return QStringLiteral("subjonctif présent");
    case VerbTense::PasseSimple: return QStringLiteral("passé simple");
    }
    return {};
}

// An exact match after plainName wins at once; otherwise the name must be the start of exactly one
// tense. "plus" finds the plus-que-parfait, while "futur" or "passe" start two names each and give
// nullopt.
std::optional<VerbTense> Conjugator::tenseFromName(const QString &name)
{
    const QString wanted = plainName(name);
    if (wanted.isEmpty())
        return std::nullopt;
    std::optional<VerbTense> found;
    int starts = 0;
    for (int t = 0; t < TenseCount; ++t) {
        const QString known = plainName(tenseName(VerbTense(t)));
        if (known == wanted)
            return VerbTense(t);
        if (known.startsWith(wanted)) {
            found = VerbTense(t);
            ++starts;
        }
    }
    return starts == 1 ? found : std::nullopt;
}

QString Conjugator::personColumn(int person)
{
    return names::Persons.value(person);
}

// Uses the first subject, with que added in the subjonctif: person 0 with "aime" gives "j'aime",
// then "que j'aime".
QString Conjugator::withSubject(int person, const QString &form, VerbTense tense, bool aspirateH)
{
    const QString text = join(subjects(person).first(), form, aspirateH);
    return tense == VerbTense::SubjonctifPresent ? join(QStringLiteral("que"), text, aspirateH) : text;
}

// A person with no form shows its subject and a dash. Agreeing third persons show each gender in
// full: "il est allé / elle est allée". An impersonal verb shows "il" instead of "il/elle": "il
// faut", "qu'il faille". Further variants follow the first after " / ", without a subject.
QString Conjugator::display(const VerbForms &forms, int person, VerbTense tense)
{
    const QStringList &variants = forms.persons[size_t(person)];
    const bool aspirate = forms.aspirateH && !forms.reflexive;
    if (variants.isEmpty())
        return withSubject(person, QStringLiteral("–"), tense, false);
    // The third persons say the gender with the pronoun, so the participle is written
    // out for each: "il est allé / elle est allée".
    if (forms.agrees && (person == 2 || person == 5)) {
        const bool plural = person == 5;
        QStringList both;
        for (const QString &form : variants)
            both << join(plural ? QStringLiteral("ils") : QStringLiteral("il"), drill::agreed(form, false, plural), false)
                        + QStringLiteral(" / ")
                        + join(plural ? QStringLiteral("elles") : QStringLiteral("elle"), drill::agreed(form, true, plural),
                               false);
        return both.join(QStringLiteral(" / "));
    }
    QString text = impersonal(forms) ? join(QStringLiteral("il"), variants.first(), aspirate)
                                     : withSubject(person, variants.first(), tense, aspirate);
    if (impersonal(forms) && tense == VerbTense::SubjonctifPresent)
        text = join(QStringLiteral("que"), text, aspirate);
    for (int i = 1; i < variants.size(); ++i)
        text += QStringLiteral(" / ") + variants.at(i);
    return text;
}
