#pragma once
#include <QString>

class QLabel;

// A label that shows a value (a word asked, a count, a percentage, a date) is heard
// by a screen reader as "what: value" ("Deutsche Vokabel: das Haus", "Richtig: 2"),
// always with the value the label shows at that moment. The label's own accessible
// name stays empty, so that every change of its text is announced as a change of
// its name.
void exposeValue(QLabel *label, const QString &what);

// What a value label says it shows; empty for any other label.
QString valueCaption(const QLabel *label);

// A caption as a screen reader should say it: without the access key's "&" ("&&"
// stands for one "&").
QString withoutAccessKey(const QString &caption);
