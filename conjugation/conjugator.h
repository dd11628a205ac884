#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <memory>

namespace verbiste {
class FrenchVerbDictionary;
}

// The tenses the conjugation help knows, in the order a pupil meets them; the passé
// simple, which he reads rather than writes, last. The simple ones come from the
// conjugator; the passé composé and the plus-que-parfait are the auxiliary (avoir or
// être, in présent or imparfait) and the past participle, the futur composé is aller
// and the infinitive.
enum class VerbTense {
    Present,
    Imparfait,
    PasseCompose,
    PlusQueParfait,
    FuturSimple,
    FuturCompose,
    ConditionnelPresent,
    SubjonctifPresent,
    PasseSimple
};
constexpr int TenseCount = 9;
constexpr int PersonCount = 6; // je, tu, il/elle, nous, vous, ils/elles

// One verb in one tense, as a pupil writes it.
struct VerbForms {
    // The infinitive as it is written: trimmed, lower-case, reflexive pronoun
    // composed ("s'appeler", "se hâter"). Filled even for an unknown verb.
    QString infinitive;
    QString bare; // without the reflexive pronoun, as the conjugator lists it
    bool known = false;
    bool reflexive = false;
    bool aspirateH = false;
    // A compound tense with être: the participle agrees with the subject and carries
    // its mark in every person ("suis allé(e)", "sommes allé(e)s").
    bool agrees = false;
    // Per person: the accepted forms without the subject pronoun, reflexive pronoun
    // included ("m'appelle", "me suis levé(e)"), the usual one first. Empty where the
    // verb has no such form (falloir only has "il faut").
    std::array<QStringList, PersonCount> persons;
    // Forms that are right but that school books leave out (the literary "puis" of
    // pouvoir, the old "asseyerai"): the check accepts them, nothing shows them.
    std::array<QStringList, PersonCount> rare;
};

// A conjugation group as a conjugation file holds it.
struct ConjugationGroup {
    QString infinitive;
    std::array<QString, PersonCount> forms; // Je … Ils/Elles
};

// What a check found in one group.
struct GroupCheck {
    enum class Outcome { Right, Differences, Unknown, NoInfinitive };
    Outcome outcome = Outcome::Right;
    QString infinitive;       // as it stands in the group
    VerbTense tense = VerbTense::Present; // the tense the group was held against
    int forms = 0;            // the persons that have a form in that tense (6, falloir 1)
    int wrongForms = 0;       // the persons that differ from it
    QStringList differences;  // one German line per difference
};

// The French conjugator behind the conjugation help. It holds about 7,000 verbs
// and their templates, which cost some 50 ms and 14 MB to read: they are read on
// first use, once, and never before the pupil asks for them.
//
// The dictionary underneath is not safe to use from two threads; every call here
// belongs to the user-interface thread, and a call from any other thread is refused
// as if the conjugator were missing.
class Conjugator {
public:
    enum class Status { NotLoaded, Ready, Missing };

    static Conjugator &instance();

    // The folder holding the verb list and the conjugation templates. Tests point it
    // elsewhere; changing it drops a loaded dictionary.
    static QString defaultDataFolder();
    void setDataFolder(const QString &folder);
    QString dataFolder() const { return m_folder; }

    Status status() const { return m_status; }
    // Reads the lists on the first call. False: they are missing or unreadable.
    bool load();

    // The forms of a verb as the pupil typed it ("Aimer ", "s’appeler", "se laver").
    // Loads the lists if need be; an unknown verb, or a missing conjugator, gives
    // known == false.
    VerbForms conjugate(const QString &typed, VerbTense tense);

    // Compares a group with the conjugator. Nothing is changed. Forms may carry
    // their subject pronoun ("je suis") or not ("suis"); any accepted variant is
    // right; an unknown verb is unchecked, never wrong.
    GroupCheck check(const ConjugationGroup &group, VerbTense tense);
    // Holds a group against every tense and gives the check of the tense whose six
    // forms it has, or of the nearest one: the fewest persons wrong, on a tie the
    // preferred tense, then the first in order.
    GroupCheck checkEveryTense(const ConjugationGroup &group, VerbTense preferred);

    // Trimmed, blanks folded, lower-case, ’ read as '.
    static QString normalise(const QString &typed);
    // Whether a form as a group holds it begins with its subject pronoun ("je suis",
    // "j'ai", "que tu sois"); "suis" does not.
    static bool hasSubject(const QString &form, int person);
    static QString tenseName(VerbTense tense);
    // The tense a name stands for, as the window writes it or in plain letters:
    // "passé composé", "passe-compose", "PLUS_QUE_PARFAIT", or the start of one name
    // ("conditionnel"). Nothing for an unknown or ambiguous name ("futur").
    static std::optional<VerbTense> tenseFromName(const QString &name);
    // The column that holds a person, which also names it in messages ("Je", "Il/Elle").
    static QString personColumn(int person);
    // A form with its subject pronoun as the pupil reads it: "j'aime",
    // "il/elle aime", "que je sois" in the subjonctif; "je hache" before an aspirate h.
    static QString withSubject(int person, const QString &form, VerbTense tense, bool aspirateH);
    // All forms of a person for display: "je paie / paye"; where the participle agrees
    // and the pronoun says the gender, both genders: "il est allé / elle est allée".
    static QString display(const VerbForms &forms, int person, VerbTense tense);

    ~Conjugator();

private:
    Conjugator();
    Conjugator(const Conjugator &) = delete;
    Conjugator &operator=(const Conjugator &) = delete;
    bool onOwnThread() const;
    // The forms the conjugator itself gives for a mode and tense, per person; for the
    // past participle the four of masculine and feminine, singular and plural.
    std::array<QStringList, PersonCount> libraryForms(const QString &infinitive, int mode, int tense, bool aspirateH);

    QString m_folder;
    Status m_status = Status::NotLoaded;
    std::unique_ptr<verbiste::FrenchVerbDictionary> m_dictionary;
};
