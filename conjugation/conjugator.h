#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace verbiste {
class FrenchVerbDictionary;
}

// The simple tenses the conjugation help knows, présent first.
enum class VerbTense { Present, Imparfait, FuturSimple, PasseSimple, ConditionnelPresent, SubjonctifPresent };
constexpr int TenseCount = 6;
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
    // Per person: the accepted forms without the subject pronoun, reflexive pronoun
    // included ("m'appelle"), the usual one first. Empty where the verb has no such
    // form (falloir only has "il faut").
    std::array<QStringList, PersonCount> persons;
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

    // Trimmed, blanks folded, lower-case, ’ read as '.
    static QString normalise(const QString &typed);
    static QString tenseName(VerbTense tense);
    // The column that holds a person, which also names it in messages ("Je", "Il/Elle").
    static QString personColumn(int person);
    // A form with its subject pronoun as the pupil reads it: "j'aime",
    // "il/elle aime", "que je sois" in the subjonctif; "je hache" before an aspirate h.
    static QString withSubject(int person, const QString &form, VerbTense tense, bool aspirateH);
    // All forms of a person for display: "je paie / paye".
    static QString display(const VerbForms &forms, int person, VerbTense tense);

    ~Conjugator();

private:
    Conjugator();
    Conjugator(const Conjugator &) = delete;
    Conjugator &operator=(const Conjugator &) = delete;
    bool onOwnThread() const;

    QString m_folder;
    Status m_status = Status::NotLoaded;
    std::unique_ptr<verbiste::FrenchVerbDictionary> m_dictionary;
};
