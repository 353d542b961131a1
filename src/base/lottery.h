#pragma once

#include "base/gbk_texts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace yanchuan {

// The six lotteries, in the order of their pages.
enum class LotteryKind { Pk10, Chongqing, VietFive, IndoFive, VietOne, IndoOne };

inline constexpr std::array<LotteryKind, 6> kAllLotteries = {
    LotteryKind::Pk10,
    LotteryKind::Chongqing,
    LotteryKind::VietFive,
    LotteryKind::IndoFive,
    LotteryKind::VietOne,
    LotteryKind::IndoOne,
};

// The results services the draws are read from; one may serve several lotteries.
enum class SourceId { Indo, Viet, Chongqing, Pk10 };

inline constexpr std::array<SourceId, 4> kAllSources
    = {SourceId::Indo, SourceId::Viet, SourceId::Chongqing, SourceId::Pk10};

// The form of a lottery's results page, which says which reader reads it: the
// offshore services' JSON, which lists the next draw before it is drawn, or
// the Chongqing portal's or the PK10 bulletin's HTML.
enum class PageForm { OffshoreJson, ChongqingHtml, Pk10Html };

// How a lottery's forecast is made and judged: the kill of the two last digits
// for the five-digit lotteries, the places 3 to 8 over two periods for Pk10.
enum class ForecastRule { LastTwoKill, Pk10Places };

// Draws at `first`, `first + step`, ... seconds after the day's midnight.
struct DrawRun {
    int first;
    int step;
    int count;
};

// Seconds after midnight of hh:mm, and seconds in m minutes, for the draw times.
constexpr int ClockAt(int hour, int minute) { return hour * 3600 + minute * 60; }
constexpr int Minutes(int minutes) { return minutes * 60; }

// clang-format off
inline constexpr std::array<DrawRun, 1> kEveryMinute = {{{ClockAt(0, 1), Minutes(1), 1440}}};
inline constexpr std::array<DrawRun, 1> kEveryFiveMinutes = {{{ClockAt(0, 5), Minutes(5), 288}}};
// 001-023 from 00:05, 024-096 from 10:00 to 22:00, 097-120 from 22:05 to 24:00.
inline constexpr std::array<DrawRun, 3> kChongqingRuns = {{
    {ClockAt(0, 5),   Minutes(5),  23},
    {ClockAt(10, 0),  Minutes(10), 73},
    {ClockAt(22, 5),  Minutes(5),  24},
}};
// 09:07 to 23:57.
inline constexpr std::array<DrawRun, 1> kPk10Runs = {{{ClockAt(9, 7), Minutes(5), 179}}};
// clang-format on

// Everything the system knows of one lottery. A period is written as its date
// (YYYYMMDD, YYMMDD, or none where the number runs on from day to day), the
// separator, and its number within the day padded to its width.
struct Lottery {
    LotteryKind kind;
    std::string_view name; // in scripts and traces
    std::string_view caption; // GBK, on its page, its forecasts and its results page
    int dateDigits;
    std::string_view separator;
    int periodWidth;
    int lastOfDay; // the day's last period number; 0 where the number runs on
    int numbers; // of a draw: five digits, or Pk10's ten places
    int lowest; // a number's least value: 0 for a digit, 1 for a place
    int numberWidth; // of a number's cell: "7", or Pk10's "07"
    // The draw time of a row's last column, as its reader cuts it from the
    // page (Y, M, D, h and m each one digit of the year, month, day, hour and
    // minute; the rest as it stands); empty where the row has none.
    std::string_view drawTime;
    std::span<const DrawRun> draws; // the draw times of a day
    SourceId source;
    std::string_view path; // of its results page on the source's host
    PageForm page;
    ForecastRule rule;
};

// clang-format off
inline constexpr std::array<Lottery, 6> kLotteries = {{
    // kind                  name         caption              date  sep  width  last   nums low wide  draw time           draw times          source              path                          page                     forecast
    {LotteryKind::Pk10,      "Pk10",      gbk::kPk10Name,      0,    "",  6,      0,    10,  1,   2,    "YYYY-MM-DD hh:mm", kPk10Runs,          SourceId::Pk10,      "/bulletin/trax.html",        PageForm::Pk10Html,      ForecastRule::Pk10Places},
    {LotteryKind::Chongqing, "Chongqing", gbk::kChongqingName, 6,    "",  3,    120,    5,   0,   1,    "MM-DD hh:mm",      kChongqingRuns,     SourceId::Chongqing, "/Game/GetNum.aspx?iType=3",  PageForm::ChongqingHtml, ForecastRule::LastTwoKill},
    {LotteryKind::VietFive,  "VietFive",  gbk::kVietFiveName,  8,    "-", 3,    288,    5,   0,   1,    "",                 kEveryFiveMinutes,  SourceId::Viet,      "/others/draw.php",           PageForm::OffshoreJson,  ForecastRule::LastTwoKill},
    {LotteryKind::IndoFive,  "IndoFive",  gbk::kIndoFiveName,  8,    "-", 3,    288,    5,   0,   1,    "",                 kEveryFiveMinutes,  SourceId::Indo,      "/others/draw.php",           PageForm::OffshoreJson,  ForecastRule::LastTwoKill},
    {LotteryKind::VietOne,   "VietOne",   gbk::kVietOneName,   8,    "-", 4,   1440,    5,   0,   1,    "",                 kEveryMinute,       SourceId::Viet,      "/others/draw_ffc.php",       PageForm::OffshoreJson,  ForecastRule::LastTwoKill},
    {LotteryKind::IndoOne,   "IndoOne",   gbk::kIndoOneName,   8,    "-", 4,   1440,    5,   0,   1,    "",                 kEveryMinute,       SourceId::Indo,      "/others/draw_ffc.php",       PageForm::OffshoreJson,  ForecastRule::LastTwoKill},
}};
// clang-format on

constexpr std::size_t IndexOf(LotteryKind kind) { return static_cast<std::size_t>(kind); }

constexpr const Lottery& LotteryOf(LotteryKind kind) { return kLotteries[IndexOf(kind)]; }

constexpr int DrawsPerDay(LotteryKind kind)
{
    int count = 0;
    for (const DrawRun& run : LotteryOf(kind).draws) {
        count += run.count;
    }
    return count;
}

// Seconds after its day's midnight at which the day's n-th draw (from 1) is
// made; a number past the day's last gives the day's end.
constexpr int DrawOffset(LotteryKind kind, int n)
{
    int before = 0;
    for (const DrawRun& run : LotteryOf(kind).draws) {
        if (n <= before + run.count) {
            return run.first + run.step * (n - before - 1);
        }
        before += run.count;
    }
    return ClockAt(24, 0);
}

// The number of the day's last draw made at or before `second` after its
// midnight; 0 when none is.
constexpr int LastDrawBy(LotteryKind kind, std::int64_t second)
{
    int before = 0;
    int last = 0;
    for (const DrawRun& run : LotteryOf(kind).draws) {
        if (second >= run.first) {
            const std::int64_t steps = (second - run.first) / run.step;
            last = before + static_cast<int>(steps < run.count - 1 ? steps : run.count - 1) + 1;
        }
        before += run.count;
    }
    return last;
}

namespace detail {

constexpr bool DescriptionHolds()
{
    for (std::size_t i = 0; i < kLotteries.size(); ++i) {
        const Lottery& lottery = kLotteries[i];
        if (lottery.kind != kAllLotteries[i]) {
            return false;
        }
        // A day's draws fall within the day, in order, and a day-bound period
        // number counts exactly the day's draws.
        int last = 0;
        for (const DrawRun& run : lottery.draws) {
            if (run.first <= last || run.step <= 0 || run.first + run.step * (run.count - 1) > ClockAt(24, 0)) {
                return false;
            }
            last = run.first + run.step * (run.count - 1);
        }
        if (lottery.lastOfDay != 0 && lottery.lastOfDay != DrawsPerDay(lottery.kind)) {
            return false;
        }
    }
    return true;
}

} // namespace detail

static_assert(detail::DescriptionHolds(), "LotteryOf indexes the table by LotteryKind; the draw times fit the day");
static_assert(DrawsPerDay(LotteryKind::Pk10) == 179 && DrawsPerDay(LotteryKind::Chongqing) == 120);

constexpr ForecastRule RuleOf(LotteryKind kind) { return LotteryOf(kind).rule; }

// The lottery's name in scripts and traces: "Pk10", "Chongqing", ...
constexpr std::string_view KindName(LotteryKind kind) { return LotteryOf(kind).name; }

constexpr std::optional<LotteryKind> KindFromName(std::string_view name)
{
    for (const Lottery& lottery : kLotteries) {
        if (lottery.name == name) {
            return lottery.kind;
        }
    }
    return std::nullopt;
}

// The results service a lottery's draws come from.
constexpr SourceId SourceOf(LotteryKind kind) { return LotteryOf(kind).source; }

} // namespace yanchuan
