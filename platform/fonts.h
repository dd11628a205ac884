#pragma once
#include <QFont>
#include <QString>

// The windows name the fonts they were designed with; installFontSubstitutes maps
// those families onto free look-alikes that the program installs.
void installFontSubstitutes();

// A font by family, point size and weight, as the window tables give them.
QFont tableFont(const QString &family, double points, bool bold = false);

inline QFont comicFont(double points, bool bold = true) { return tableFont(QStringLiteral("Comic Sans MS"), points, bold); }
inline QFont sansFont(double points, bool bold = false) { return tableFont(QStringLiteral("MS Sans Serif"), points, bold); }
