#include "conjugation/conjugator.h"
#include "store/names.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <verbiste/FrenchVerbDictionary.h>

#include <exception>

namespace {
using verbiste::FrenchVerbDictionary;

const QString ConjugationFile = QStringLiteral("conjugation-fr.xml");
const QString VerbFile = QStringLiteral("verbs-fr.xml");

struct ModeAndTense {
    Mode mode;
    Tense tense;
};
ModeAndTense libraryTense(VerbTense tense)
{
    switch (tense) {
    case VerbTense::Present: return {INDICATIVE_MODE, PRESENT_TENSE};
    case VerbTense::Imparfait: return {INDICATIVE_MODE, IMPERFECT_TENSE};
    case VerbTense::FuturSimple: return {INDICATIVE_MODE, FUTURE_TENSE};
    case VerbTense::PasseSimple: return {INDICATIVE_MODE, PAST_TENSE};
    case VerbTense::ConditionnelPresent: return {CONDITIONAL_MODE, PRESENT_TENSE};
    case VerbTense::SubjonctifPresent: return {SUBJUNCTIVE_MODE, PRESENT_TENSE};
    }
    return {INDICATIVE_MODE, PRESENT_TENSE};
}

// A word that begins with a vowel sound takes the elided pronoun: j'aime, m'appelle,
// qu'il. A mute h counts as a vowel, an aspirate h does not (je hache, se hâter).
bool startsWithVowelSound(const QString &word, bool aspirateH)
{
    if (word.isEmpty())
        return false;
    const QChar c = word.at(0).toLower();
    if (c == u'h')
        return !aspirateH;
    static const QString vowels = QStringLiteral("aeiouyàâäéèêëîïôöùûüÿæœ");
    return vowels.contains(c);
}

// Puts a pronoun (or que) before the rest, elided where French elides it.
QString join(const QString &word, const QString &rest, bool aspirateH)
{
    static const QStringList elidable = {QStringLiteral("je"), QStringLiteral("me"), QStringLiteral("te"),
                                         QStringLiteral("se"), QStringLiteral("que")};
    if (elidable.contains(word) && startsWithVowelSound(rest, aspirateH))
        return word.chopped(1) + u'\'' + rest;
    return word + u' ' + rest;
}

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
    for (int p = 0; p < PersonCount; ++p)
        if ((p == 2) == forms.persons[p].isEmpty())
            return false;
    return true;
}

QString foldApostrophes(QString text)
{
    text.replace(u'’', u'\'');
    text.replace(u'‘', u'\'');
    return text;
}

QString quoted(const QString &text) { return u'„' + text + u'“'; }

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

QString inStyle(const Style &style, const QString &form, bool aspirateH)
{
    QString out = style.subject.isEmpty() ? form : join(style.subject, form, aspirateH);
    return style.que ? join(QStringLiteral("que"), out, aspirateH) : out;
}
} // namespace

Conjugator &Conjugator::instance()
{
    static Conjugator conjugator;
    return conjugator;
}

Conjugator::Conjugator() : m_folder(defaultDataFolder()) {}

Conjugator::~Conjugator() = default;

QString Conjugator::defaultDataFolder()
{
    // The build takes the folder from the library's own prefix.
    return QStringLiteral(SPRACHWABE_CONJUGATOR_DATA_DIR);
}

void Conjugator::setDataFolder(const QString &folder)
{
    m_folder = folder;
    m_dictionary.reset();
    m_status = Status::NotLoaded;
}

bool Conjugator::onOwnThread() const
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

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

QString Conjugator::normalise(const QString &typed) { return foldApostrophes(typed).simplified().toLower(); }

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
        const std::string infinitive = bare.toStdString();
        out.aspirateH = m_dictionary->isVerbStartingWithAspirateH(infinitive);
        if (out.reflexive)
            out.infinitive = join(QStringLiteral("se"), bare, out.aspirateH);
        const std::set<std::string> &templates = m_dictionary->getVerbTemplateSet(infinitive);
        if (templates.empty())
            return out;
        const ModeAndTense mt = libraryTense(tense);
        for (const std::string &name : templates) {
            const TemplateSpec *pattern = m_dictionary->getTemplate(name);
            if (!pattern)
                continue;
            std::vector<std::vector<std::string>> persons;
            m_dictionary->generateTense(FrenchVerbDictionary::getRadical(infinitive, name), *pattern, mt.mode, mt.tense,
                                        persons, false, out.aspirateH, false);
            for (int p = 0; p < PersonCount && p < int(persons.size()); ++p)
                for (const std::string &variant : persons[size_t(p)]) {
                    if (variant.empty())
                        continue;
                    QString form = QString::fromStdString(variant);
                    if (out.reflexive)
                        form = join(reflexivePronoun(p), form, out.aspirateH);
                    if (!out.persons[size_t(p)].contains(form))
                        out.persons[size_t(p)].append(form);
                }
        }
        out.known = true;
    } catch (const std::exception &) {
        // A template the library cannot apply: the verb stays unknown rather than guessed.
        out.known = false;
        out.persons = {};
    }
    return out;
}

GroupCheck Conjugator::check(const ConjugationGroup &group, VerbTense tense)
{
    GroupCheck result;
    result.infinitive = group.infinitive;
    if (normalise(group.infinitive).isEmpty()) {
        result.outcome = GroupCheck::Outcome::NoInfinitive;
        return result;
    }
    const VerbForms expected = conjugate(group.infinitive, tense);
    if (!expected.known) {
        result.outcome = GroupCheck::Outcome::Unknown;
        return result;
    }
    if (foldApostrophes(group.infinitive) != expected.infinitive)
        result.differences << QStringLiteral("Infinitiv: %1 – üblich ist %2")
                                  .arg(quoted(group.infinitive), quoted(expected.infinitive));

    const bool aspirate = expected.aspirateH && !expected.reflexive;
    for (int p = 0; p < PersonCount; ++p) {
        const QString typed = foldApostrophes(group.forms[size_t(p)]);
        const QStringList &forms = expected.persons[size_t(p)];
        const QString person = personColumn(p);
        if (forms.isEmpty()) {
            if (!typed.isEmpty())
                result.differences << QStringLiteral("%1: %2 – hier ist keine Form üblich").arg(person, quoted(typed));
            continue;
        }
        if (typed.isEmpty()) {
            result.differences << QStringLiteral("%1: leer – üblich ist %2").arg(person, quotedList(forms));
            continue;
        }
        bool right = false;
        for (const QString &form : forms) {
            right = typed == form;
            for (const QString &s : subjects(p)) {
                const QString withPronoun = join(s, form, aspirate);
                right = right || typed == withPronoun;
                if (tense == VerbTense::SubjonctifPresent)
                    right = right || typed == join(QStringLiteral("que"), withPronoun, aspirate);
            }
            if (right)
                break;
        }
        if (right)
            continue;
        // Suggest the form the way the pupil writes it, with or without the pronoun.
        const Style style = styleOf(typed, p);
        QStringList suggestions;
        for (const QString &form : forms)
            suggestions << inStyle(style, form, aspirate);
        result.differences << QStringLiteral("%1: %2 – üblich ist %3").arg(person, quoted(typed), quotedList(suggestions));
    }
    result.outcome = result.differences.isEmpty() ? GroupCheck::Outcome::Right : GroupCheck::Outcome::Differences;
    return result;
}

QString Conjugator::tenseName(VerbTense tense)
{
    switch (tense) {
    case VerbTense::Present: return QStringLiteral("présent");
    case VerbTense::Imparfait: return QStringLiteral("imparfait");
    case VerbTense::FuturSimple: return QStringLiteral("futur simple");
    case VerbTense::PasseSimple: return QStringLiteral("passé simple");
    case VerbTense::ConditionnelPresent: return QStringLiteral("conditionnel présent");
    case VerbTense::SubjonctifPresent: return QStringLiteral("subjonctif présent");
    }
    return {};
}

QString Conjugator::personColumn(int person)
{
    return names::Persons.value(person);
}

QString Conjugator::withSubject(int person, const QString &form, VerbTense tense, bool aspirateH)
{
    const QString text = join(subjects(person).first(), form, aspirateH);
    return tense == VerbTense::SubjonctifPresent ? join(QStringLiteral("que"), text, aspirateH) : text;
}

QString Conjugator::display(const VerbForms &forms, int person, VerbTense tense)
{
    const QStringList &variants = forms.persons[size_t(person)];
    const bool aspirate = forms.aspirateH && !forms.reflexive;
    if (variants.isEmpty())
        return withSubject(person, QStringLiteral("–"), tense, false);
    QString text = impersonal(forms) ? join(QStringLiteral("il"), variants.first(), aspirate)
                                     : withSubject(person, variants.first(), tense, aspirate);
    if (impersonal(forms) && tense == VerbTense::SubjonctifPresent)
        text = join(QStringLiteral("que"), text, aspirate);
    for (int i = 1; i < variants.size(); ++i)
        text += QStringLiteral(" / ") + variants.at(i);
    return text;
}
