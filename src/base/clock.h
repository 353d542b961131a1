#pragma once

#include "base/text_ops.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

// The local wall clock, read to the second, behind an interface so that the
// schedule and the forecasts can be driven by a clock that a test sets.
namespace yanchuan {

// A local (not UTC) date and time with whole-second resolution.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

inline int YearOf(const DateTime& dt) { return dt.year; }
inline int MonthOf(const DateTime& dt) { return dt.month; }
inline int DayOf(const DateTime& dt) { return dt.day; }
inline int HourOf(const DateTime& dt) { return dt.hour; }
inline int MinuteOf(const DateTime& dt) { return dt.minute; }
inline int SecondOf(const DateTime& dt) { return dt.second; }

// A time or date field as two decimal digits, with a leading zero where needed.
inline Text TwoDigits(int value) { return RightText(JoinTexts("0", IntToText(value)), 2); }

using WallTime = std::chrono::system_clock::time_point;

// The local date and time of a point on the precise wall clock, to the second.
DateTime LocalDateTime(WallTime t);
// The point on the wall clock where a local date and time begins.
WallTime WallTimeOf(const DateTime& local);

// A date and time counted as seconds since 1970-01-01 00:00 of the same
// calendar, every day 86,400 of them (no time zone, no summer time), and back:
// the arithmetic of timetables, where a draw at 10:00 is 10:00 every day.
inline constexpr std::int64_t kSecondsPerDay = 86400;
std::int64_t CalendarSeconds(const DateTime& t);
DateTime CalendarDateTime(std::int64_t seconds);

// "YYYY-MM-DD HH:MM:SS", as ParseDateTime reads it.
Text DateTimeText(const DateTime& t);

// "YYYY-MM-DD HH:MM:SS" as a real date and time, with one of `separators`
// between the date and the time; nothing for any other text.
std::optional<DateTime> ParseDateTime(std::string_view text, std::string_view separators = " ");

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime CurrentTime() const = 0;
    // The precise wall-clock time, which the one-second ticker aligns on.
    virtual WallTime Now() const = 0;
};

// The machine's local time, from the precise wall clock that the one-second
// ticker aligns on: the coarse clock behind time() lags it by up to a
// scheduler tick, and would label a tick just after a boundary with the second
// before.
class SystemClock final : public Clock {
public:
    DateTime CurrentTime() const override;
    WallTime Now() const override { return std::chrono::system_clock::now(); }
};

// A clock that stands where it was set.
class FixedClock final : public Clock {
public:
    explicit FixedClock(DateTime now = {})
        : m_now(now)
    { }
    DateTime CurrentTime() const override { return m_now; }
    WallTime Now() const override { return WallTimeOf(m_now); }
    void Set(const DateTime& now) { m_now = now; }

private:
    DateTime m_now;
};

} // namespace yanchuan
