#pragma once
#include <QImage>
#include <QString>

// The program's credits as the credits window scrolls them: coloured lines on a
// black ground, 206 × 774 pixels. Black is what lets the background show through,
// so nothing of the credits themselves is pure black.
QImage creditsPicture();

// The same credits as plain text, one line per line, for screen readers.
QString creditsText();
