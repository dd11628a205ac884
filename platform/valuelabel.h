#pragma once
#include <QString>

class QLabel;

// A label that shows a value (a word asked, a count, a percentage, a date) is heard
// by a screen reader as "what: value" ("Deutsche Vokabel: das Haus", "Richtig: 2"),
// with the value the label shows. Whoever changes such a label's text calls
// refreshValueName afterwards (the helpers that fill labels do).
void exposeValue(QLabel *label, const QString &what);

// Gives a value label the accessible name for the text it shows now; nothing for
// any other label.
void refreshValueName(QLabel *label);

// What a value label says it shows; empty for any other label.
QString valueCaption(const QLabel *label);

// A caption as a screen reader should say it: without the access key's "&" ("&&"
// stands for one "&").
QString withoutAccessKey(const QString &caption);
