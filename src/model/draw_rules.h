#pragma once

#include "base/lottery.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Which rows of a draw table are draws worth keeping, and where each stands
// among its lottery's draws. A row is its cells from column 1 on, GBK texts.
namespace yanchuan {

// Where a draw stands among its lottery's draws, so that keys of one lottery
// sort in period order. The five digit lotteries: the date as YYYYMMDD times
// 10,000 plus the number within the day (a Chongqing YYMMDD counts as 20YY);
// Pk10: the period number itself.
using PeriodKey = std::int64_t;

// One well-formed draw, in the form the history keeps: everything its row
// held, since the period text and the number cells follow from these.
struct HistoryDraw {
    PeriodKey key = 0;
    // The five digits, or the numbers of places 1 to 10; the rest are 0.
    std::array<std::uint8_t, 10> numbers {};
    // Chongqing's column 7 or Pk10's column 12, the draw time as it stood
    // (empty, or of the form the page gives); empty for the rest.
    std::string kept;

    friend bool operator==(const HistoryDraw&, const HistoryDraw&) = default;
};

// A row's verdict: the draw it holds, or why it holds none.
struct RowCheck {
    HistoryDraw draw;
    std::string problem; // empty when the row is a well-formed draw

    bool WellFormed() const { return problem.empty(); }
};

RowCheck CheckDrawRow(LotteryKind kind, std::span<const std::string> cells);

// The draws of the rows that are well-formed, in their order; the others are
// left out.
std::vector<HistoryDraw> WellFormedDraws(LotteryKind kind, std::span<const std::vector<std::string>> rows);

// The key of a period written as column 1 of a well-formed row; none for
// any other text.
std::optional<PeriodKey> PeriodKeyOf(LotteryKind kind, std::string_view column1);

// How many numbers a draw has: 5, or 10 for Pk10.
std::size_t NumberCount(LotteryKind kind);

// The key of the period after this one: the next number within the day, or
// period 1 of the next day after the day's last.
PeriodKey NextPeriod(LotteryKind kind, PeriodKey key);

// A period's place in its lottery's whole sequence of periods, so that the
// periods between two keys are a subtraction: consecutive periods have
// consecutive places, across the day's end too. Pk10's running number is its
// own place; a dated period counts the days since 1970-01-01 times the
// periods of a day, plus its number within the day less one.
std::int64_t PeriodPlace(LotteryKind kind, PeriodKey key);
// The period at that place: PeriodAt(kind, PeriodPlace(kind, key)) == key.
PeriodKey PeriodAt(LotteryKind kind, std::int64_t place);

// The row's texts again, from the draw: column 1's period, the number cells
// ("7", or "07" for Pk10), and the kept column where the lottery has one.
std::string PeriodText(LotteryKind kind, PeriodKey key);
std::vector<std::string> DrawCells(LotteryKind kind, const HistoryDraw& draw);
// The number cells joined by commas: "2,8,1,4,6" or "03,07,10,01,05,09,02,06,08,04".
std::string NumbersText(LotteryKind kind, const HistoryDraw& draw);

} // namespace yanchuan
