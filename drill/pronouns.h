#pragma once
#include "drill/explanation.h"

#include <QString>
#include <QStringList>

// The subject pronoun of a conjugated form. The Lernkartei shows each person with its
// pronouns beside the box ("je/j'", "il/elle/on"), so a form is right with or
// without the pronoun, whichever way the list stores it.
namespace drill {

// The pronouns of a person (0 je … 5 ils/elles) as they stand before a form,
// with their blank or apostrophe: "je ", "j'", "il ", "elle ", "on ", "il/elle ".
const QStringList &subjectPronouns(int person);

struct SubjectSplit {
    QString pronoun; // as written, with its blank or apostrophe; empty without one
    QString form;    // the rest
};
// A form split after its leading subject pronoun, as written in any letter case
// (every apostrophe is the typewriter one in the result). For a reflexive verb "nous" and
// "vous" alone are its own pronoun ("nous lavons"); the subject is the first of two.
SubjectSplit splitSubject(const QString &text, int person, bool reflexive = false);

// Whether an infinitive is that of a reflexive verb ("se laver", "s'appeler").
bool isReflexive(const QString &infinitive);

// What the Lernkartei tells when a form was taken with or without its pronoun.
QString pronounLine();

struct FormJudgement {
    Judgement judgement;
    bool pronounLeftOpen = false; // right because the pronoun may stand or not (say so)
};

// Judges one person's form as judge() does, except that the subject pronoun may
// stand or be left out, both ways: "suis" for "je suis" and "je suis" for "suis".
// A pronoun the pupil writes must fit the form ("j'ai", not "je ai") and his
// person; where both sides carry one, any pronoun of the person's label is right.
FormJudgement judgeForm(const QString &typed, const QString &expected, int person,
                        const Tolerances &tolerances = {}, bool reflexive = false);

} // namespace drill
