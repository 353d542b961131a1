#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace yanchuan {

// Keeps a one-second clock on the wall-clock second. Each timer callback asks
// which second it ticks, if any, and when the next callback is due (just after
// the next second boundary). Every second gets exactly one tick while the
// callbacks come within a few tens of milliseconds of their time: a callback
// a little early for a second whose predecessor has had its tick ticks that
// second, a late one ticks the second it falls in, and a second that has had
// its tick is never run again.
class SecondPacer final {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // How far ahead of a boundary a callback may come and still tick the
    // second that begins there.
    static constexpr std::chrono::milliseconds kEarlyTolerance {40};

    struct Step {
        std::optional<TimePoint> second; // the start of the second to tick
        std::chrono::milliseconds delay; // until the next callback
    };

    Step OnTimer(TimePoint now);

    // How long to wait from `now` until just after the next second starts.
    static std::chrono::milliseconds DelayToNextSecond(TimePoint now);

private:
    std::optional<TimePoint> TakeSecond(TimePoint now);

    std::int64_t m_lastSecond = INT64_MIN;
};

} // namespace yanchuan
