#include "base/clock.h"

#include <ctime>

namespace yanchuan {

DateTime LocalDateTime(WallTime t)
{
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
    return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

DateTime SystemClock::CurrentTime() const { return LocalDateTime(Now()); }

} // namespace yanchuan
