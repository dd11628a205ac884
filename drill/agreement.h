#pragma once
#include <QString>
#include <QStringList>

// A past participle that agrees with its subject, written as school books write it:
// "allé(e)" for je, tu and il/elle, "allé(e)s" for nous and ils/elles, "allé(e)(s)"
// for vous. A participle that ends in s keeps it in the masculine plural, so its
// plural mark is "assis(es)".
namespace drill {

// The persons of a conjugation group, 0 (je) to 5 (ils/elles); AnyPerson where no
// person is asked (a word of a vocabulary list).
constexpr int AnyPerson = -1;

// The participle with the mark that fits the person: markedParticiple("allé", 3) is
// "allé(e)s".
QString markedParticiple(const QString &participle, int person);

// Every marked participle in the text written out for one gender and number:
// agreed("est allé(e)", true, false) is "est allée".
QString agreed(const QString &marked, bool feminine, bool plural);

// The forms an expected answer stands for where they fit the person, the expected
// text itself first ("suis allé(e)" for je: itself, "suis allé", "suis allée").
// A subject that names the gender keeps only its own ("elle est allé(e)": "elle est
// allée"). Without a mark: the text alone.
QStringList agreementForms(const QString &expected, int person = AnyPerson);

// True when the typed answer is one of agreementForms(expected, person): with or
// without the mark, exact in every other letter.
bool matchesAgreement(const QString &typed, const QString &expected, int person = AnyPerson);

} // namespace drill
