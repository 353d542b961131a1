/*
 * Turns a system-clock instant into local calendar fields, truncated to the whole second.
 */
#include "readers/clock.h"

#include <ctime>

namespace yanchuan {

DateTime LocalDateTime(std::chrono::system_clock::time_point t)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm local {};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, so both are shifted to calendar numbers.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

DateTime SystemClock::CurrentTime() const { return LocalDateTime(std::chrono::system_clock::now()); }

} // namespace yanchuan
