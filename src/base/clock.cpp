/*
 * Converts between wall-clock points, local dates and times, a zone-free count of calendar seconds
 * and "YYYY-MM-DD HH:MM:SS" text. The local conversions go through localtime_r and mktime, so they
 * follow the machine's time zone and summer time. The calendar-second arithmetic uses
 * std::chrono's civil calendar and ignores both.
 */
#include "base/clock.h"

#include <ctime>

namespace yanchuan {

DateTime LocalDateTime(WallTime t)
{
    // Flooring rather than truncating keeps a point before 1970 in its own second: -0.5 s floors
    // to -1 s.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm local {};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

WallTime WallTimeOf(const DateTime& local)
{
    std::tm fields {};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1; // whichever of summer and winter time holds then
    // mktime normalises fields that are out of range, so minute 60 gives the start of the next
    // hour.
    return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

std::int64_t CalendarSeconds(const DateTime& t)
{
    using namespace std::chrono;
    const sys_days date
        = year_month_day {year {t.year}, month {static_cast<unsigned>(t.month)}, day {static_cast<unsigned>(t.day)}};
    // Worked example: 1970-01-02 01:00:05 gives 1 × 86400 + 3600 + 5 = 90005.
    return date.time_since_epoch().count() * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime CalendarDateTime(std::int64_t seconds)
{
    using namespace std::chrono;
    // The division is floored, so negative counts land on the day before: -1 gives days -1 and
    // second 86399, which is 1969-12-31 23:59:59.
    const std::int64_t days = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
    const std::int64_t second = seconds - days * kSecondsPerDay;
    const year_month_day date {sys_days {std::chrono::days {days}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
        static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(second / 3600),
        static_cast<int>(second % 3600 / 60), static_cast<int>(second % 60)};
}

Text DateTimeText(const DateTime& t)
{
    return JoinTexts(IntToText(t.year), "-", TwoDigits(t.month), "-", TwoDigits(t.day), " ",
        JoinTexts(TwoDigits(t.hour), ":", TwoDigits(t.minute), ":", TwoDigits(t.second)));
}

std::optional<DateTime> ParseDateTime(std::string_view text, std::string_view separators)
{
    // Each 'd' is a digit, '_' is any one of `separators`, and the rest must match literally, so a
    // DateTimeText with a four-digit year reads back.
    constexpr std::string_view kShape = "dddd-dd-dd_dd:dd:dd";
    if (text.size() != kShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const char c = text[i];
        const bool fits = kShape[i] == 'd' ? c >= '0' && c <= '9'
            : kShape[i] == '_'             ? separators.find(c) != std::string_view::npos
                                           : c == kShape[i];
        if (!fits) {
            return std::nullopt;
        }
    }
    const auto field = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (const char c : text.substr(at, length)) {
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const DateTime dt {field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)};
    using namespace std::chrono;
    const year_month_day date {
        year {dt.year}, month {static_cast<unsigned>(dt.month)}, day {static_cast<unsigned>(dt.day)}};
    // date.ok() rejects month 0 or 13 and days the month lacks, such as 2023-02-29.
    if (!date.ok() || dt.hour > 23 || dt.minute > 59 || dt.second > 59) {
        return std::nullopt;
    }
    return dt;
}

DateTime SystemClock::CurrentTime() const { return LocalDateTime(Now()); }

} // namespace yanchuan
