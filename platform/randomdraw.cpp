#include "platform/randomdraw.h"

#include <QTime>
#include <algorithm>
#include <bit>
#include <cstdint>

namespace {
RandomDraw::Clock &clockOverride()
{
    static RandomDraw::Clock c;
    return c;
}
} // namespace

double RandomDraw::timeOfDay()
{
    if (clockOverride())
        return clockOverride()();
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

RandomDraw::RandomDraw(Clock clock) : m_clock(clock ? std::move(clock) : Clock(timeOfDay)) {}

void RandomDraw::seedFromTimeOfDay()
{
    // Every bit of the time counts: seeds a millisecond apart start far apart.
    const auto bits = std::bit_cast<std::uint64_t>(m_clock());
    std::seed_seq seq{std::uint32_t(bits), std::uint32_t(bits >> 32)};
    m_generator.seed(seq);
}

double RandomDraw::nextFraction()
{
    // 53 random bits make a double in [0, 1) with every value equally likely.
    return double(m_generator() >> 11) * 0x1.0p-53;
}

int RandomDraw::drawRow(int count)
{
    seedFromTimeOfDay();
    const int k = int(count * nextFraction());
    return std::clamp(k, 0, count - 1);
}

void RandomDrawTesting::setClock(RandomDraw::Clock secondsSinceMidnight)
{
    clockOverride() = std::move(secondsSinceMidnight);
}
