#pragma once
#include <QString>

// Right ÷ asked as a percentage with one decimal and the user's decimal separator:
// "66,7%" for 2 of 3 on a German system. Keeps the quotient in PercentValue.
// asked must be at least 1.
QString GetPercentText(long long right, long long asked);
