#pragma once
#include <QString>

namespace drill {

// Right ÷ asked as a percentage with one decimal and the user's decimal separator,
// half rounded up: "66,7%" for 2 of 3 on a German system. asked must be at least 1.
QString percentText(long long right, long long asked);

// The running score of one drill: answers (or groups) asked, right and wrong.
struct Score {
    long long asked = 0;
    long long right = 0;
    long long wrong = 0;

    // The percentage right as the score row shows it: "100%" before the first
    // answer, then percentText of right and asked ("66,7%").
    QString percent() const;

    bool operator==(const Score &) const = default;
};

} // namespace drill
