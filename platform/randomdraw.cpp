#include "platform/randomdraw.h"

#include <QTime>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>

namespace {
std::mt19937_64 &generator()
{
    static std::mt19937_64 g;
    return g;
}

std::function<double()> &clockOverride()
{
    static std::function<double()> c;
    return c;
}

double secondsSinceMidnight()
{
    if (clockOverride())
        return clockOverride()();
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}
} // namespace

namespace RandomDraw {

void seedFromTimeOfDay()
{
    // Every bit of the time counts: seeds a millisecond apart start far apart.
    const auto bits = std::bit_cast<std::uint64_t>(secondsSinceMidnight());
    std::seed_seq seq{std::uint32_t(bits), std::uint32_t(bits >> 32)};
    generator().seed(seq);
}

double nextFraction()
{
    // 53 random bits make a double in [0, 1) with every value equally likely.
    return double(generator()() >> 11) * 0x1.0p-53;
}

int drawRow(int count)
{
    seedFromTimeOfDay();
    const int k = int(count * nextFraction());
    return std::clamp(k, 0, count - 1);
}

void setClock(std::function<double()> secondsSinceMidnight) { clockOverride() = std::move(secondsSinceMidnight); }

} // namespace RandomDraw
