#include "draw_book.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <numeric>
#include <span>

namespace yanchuan::drawsim {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// SplitMix64's finaliser: every input bit moves every output bit.
std::uint64_t Mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A SplitMix64 stream whose start is the key of one draw.
class DrawGenerator {
public:
    DrawGenerator(std::uint64_t seed, LotteryKind kind, std::int64_t day, int period)
        : m_state(Mix(Mix(Mix(seed ^ kKindKeys[IndexOf(kind)]) ^ static_cast<std::uint64_t>(day))
            ^ static_cast<std::uint64_t>(period)))
    { }

    int Below(int n)
    {
        m_state += 0x9E3779B97F4A7C15ULL;
        return static_cast<int>(Mix(m_state) % static_cast<std::uint64_t>(n));
    }

private:
    // One arbitrary constant per lottery, so that no two lotteries share draws.
    static constexpr std::array<std::uint64_t, 6> kKindKeys = {0x50B7F2A1C3D4E5F6ULL, 0x3C1A9E7D5B2F4860ULL,
        0x7E6D5C4B3A291807ULL, 0x1F2E3D4C5B6A7988ULL, 0x6A5B4C3D2E1F0A9BULL, 0x2D4C6B8A9F1E3D5CULL};

    std::uint64_t m_state;
};

std::vector<int> DrawNumbers(std::uint64_t seed, LotteryKind kind, std::int64_t day, int period)
{
    DrawGenerator generator(seed, kind, day, period);
    if (kind == LotteryKind::Pk10) {
        std::vector<int> places(10);
        std::iota(places.begin(), places.end(), 1);
        for (int i = 9; i > 0; --i) {
            std::swap(places[static_cast<std::size_t>(i)], places[static_cast<std::size_t>(generator.Below(i + 1))]);
        }
        return places;
    }
    std::vector<int> digits(5);
    for (int& digit : digits) {
        digit = generator.Below(10);
    }
    return digits;
}

} // namespace

SimTime ToSimTime(const DateTime& time) { return CalendarSeconds(time); }

DateTime ToDateTime(SimTime time) { return CalendarDateTime(time); }

Draw DrawBook::At(LotteryKind kind, std::int64_t day, int period) const
{
    return Draw {
        kind, day, period, day * kSecondsPerDay + DrawOffset(kind, period), DrawNumbers(m_seed, kind, day, period)};
}

Draw DrawBook::Latest(LotteryKind kind, SimTime now) const
{
    const std::int64_t day = FloorDiv(now, kSecondsPerDay);
    const int period = LastDrawBy(kind, now - day * kSecondsPerDay);
    // Before the day's first draw the newest is the previous day's last, which
    // may itself fall on this day's 00:00.
    return period > 0 ? At(kind, day, period) : At(kind, day - 1, DrawsPerDay(kind));
}

Draw DrawBook::Previous(const Draw& draw) const
{
    return draw.period > 1 ? At(draw.kind, draw.day, draw.period - 1)
                           : At(draw.kind, draw.day - 1, DrawsPerDay(draw.kind));
}

std::vector<Draw> DrawBook::History(LotteryKind kind, SimTime now, int count) const
{
    std::vector<Draw> draws;
    if (count <= 0) {
        return draws;
    }
    draws.push_back(Latest(kind, now));
    while (static_cast<int>(draws.size()) < count) {
        draws.push_back(Previous(draws.back()));
    }
    return draws;
}

int Pk10Serial(std::int64_t day, int period)
{
    // 2020-01-01's first draw is 100000; past 999999 the count wraps to 100000,
    // so that the number always has the six digits the reader cuts.
    constexpr std::int64_t kEpochDay = 18262;
    constexpr std::int64_t kSpan = 900000;
    const std::int64_t index = (day - kEpochDay) * DrawsPerDay(LotteryKind::Pk10) + period - 1;
    return static_cast<int>(100000 + (index % kSpan + kSpan) % kSpan);
}

} // namespace yanchuan::drawsim
