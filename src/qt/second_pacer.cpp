#include "qt/second_pacer.h"

namespace yanchuan {

namespace {

// A timer fires a little late rather than early; the margin keeps an early one
// from landing in the second before.
constexpr std::chrono::milliseconds kMargin {2};

std::int64_t SecondOf(SecondPacer::TimePoint t)
{
    return std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
}

SecondPacer::TimePoint StartOf(std::int64_t second) { return SecondPacer::TimePoint(std::chrono::seconds(second)); }

} // namespace

std::chrono::milliseconds SecondPacer::DelayToNextSecond(TimePoint now)
{
    const auto sinceSecond = now - std::chrono::floor<std::chrono::seconds>(now);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(1) - sinceSecond) + kMargin;
}

std::optional<SecondPacer::TimePoint> SecondPacer::TakeSecond(TimePoint now)
{
    std::int64_t second = SecondOf(now);
    if (second <= m_lastSecond) {
        // This second has had its tick; an early callback may still be meant
        // for the next one.
        if (SecondOf(now + kEarlyTolerance) <= m_lastSecond) {
            return std::nullopt;
        }
        second = m_lastSecond + 1;
    }
    m_lastSecond = second;
    return StartOf(second);
}

SecondPacer::Step SecondPacer::OnTimer(TimePoint now)
{
    const std::optional<TimePoint> second = TakeSecond(now);
    // Armed for just after the boundary of the second after the one ticked,
    // which for an early callback is more than a second away.
    const TimePoint next = StartOf(m_lastSecond + 1);
    const auto untilNext = next > now ? next - now : TimePoint::duration::zero();
    return {second, std::chrono::ceil<std::chrono::milliseconds>(untilNext) + kMargin};
}

} // namespace yanchuan
