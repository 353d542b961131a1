#include "model/draw_rules.h"

#include <algorithm>
#include <chrono>

namespace yanchuan {

namespace {

// Columns 1 to the last of the lottery's draw row: the period, the numbers
// and, where the page gives one, the draw time.
std::size_t CellCount(const Lottery& lottery)
{
    return 1 + static_cast<std::size_t>(lottery.numbers) + (lottery.drawTime.empty() ? 0 : 1);
}

// The periods of the lottery's day, 0 where the number runs on from day to
// day: all the period sequence needs to know of a lottery.
int PeriodsOfDay(LotteryKind kind) { return LotteryOf(kind).lastOfDay; }

constexpr PeriodKey kDayScale = 10000;
// A Chongqing YYMMDD is a date of this century.
constexpr PeriodKey kCentury = 20000000;

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a text of digits only.
PeriodKey DigitsValue(std::string_view digits)
{
    PeriodKey value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string Padded(PeriodKey value, int width)
{
    std::string text = std::to_string(value);
    if (text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

std::chrono::year_month_day DateOf(PeriodKey yyyymmdd)
{
    using namespace std::chrono;
    return year_month_day {year {static_cast<int>(yyyymmdd / 10000)},
        month {static_cast<unsigned>(yyyymmdd / 100 % 100)}, day {static_cast<unsigned>(yyyymmdd % 100)}};
}

std::string ColumnProblem(std::size_t column, std::string_view what)
{
    return "column " + std::to_string(column) + " is not " + std::string(what);
}

// Column 1 of a five digit lottery, or why it is none of its periods.
std::string CheckDatedPeriod(const Lottery& shape, std::string_view text, PeriodKey& key)
{
    const std::size_t date = static_cast<std::size_t>(shape.dateDigits);
    const std::size_t number = static_cast<std::size_t>(shape.periodWidth);
    if (text.size() != date + shape.separator.size() + number
        || text.substr(date, shape.separator.size()) != shape.separator || !AllDigits(text.substr(0, date))
        || !AllDigits(text.substr(date + shape.separator.size()))) {
        const std::string form
            = std::string(shape.dateDigits == 8 ? "YYYYMMDD" : "YYMMDD").append(shape.separator).append(number, 'N');
        return ColumnProblem(1, "a period " + form);
    }
    const PeriodKey day = DigitsValue(text.substr(0, date)) + (shape.dateDigits == 6 ? kCentury : 0);
    if (!DateOf(day).ok()) {
        return "column 1's date is not a calendar date";
    }
    const PeriodKey n = DigitsValue(text.substr(text.size() - number));
    if (n < 1 || n > shape.lastOfDay) {
        return "column 1's number within the day is not 1 to " + std::to_string(shape.lastOfDay);
    }
    key = day * kDayScale + n;
    return {};
}

// Column 1, or why it is none of the lottery's periods: Pk10's a running
// number, the others' a date and the number within the day.
std::string CheckPeriod(LotteryKind kind, std::string_view text, PeriodKey& key)
{
    const Lottery& lottery = LotteryOf(kind);
    if (kind != LotteryKind::Pk10) {
        return CheckDatedPeriod(lottery, text, key);
    }
    const std::size_t width = static_cast<std::size_t>(lottery.periodWidth);
    if (text.size() != width || !AllDigits(text)) {
        return ColumnProblem(1, "a period of " + std::to_string(width) + " digits");
    }
    key = DigitsValue(text);
    return {};
}

std::string CheckDigits(std::span<const std::string> cells, HistoryDraw& draw)
{
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string& cell = cells[1 + i];
        if (cell.size() != 1 || !AllDigits(cell)) {
            return ColumnProblem(2 + i, "one digit");
        }
        draw.numbers[i] = static_cast<std::uint8_t>(cell[0] - '0');
    }
    return {};
}

std::string CheckPlaces(std::span<const std::string> cells, HistoryDraw& draw)
{
    std::array<bool, 11> seen {};
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string& cell = cells[1 + i];
        const PeriodKey value = cell.size() == 2 && AllDigits(cell) ? DigitsValue(cell) : 0;
        if (value < 1 || value > 10) {
            return ColumnProblem(2 + i, "a number 01 to 10");
        }
        if (seen[static_cast<std::size_t>(value)]) {
            return "column " + std::to_string(2 + i) + " repeats an earlier number";
        }
        seen[static_cast<std::size_t>(value)] = true;
        draw.numbers[i] = static_cast<std::uint8_t>(value);
    }
    return {};
}

// The last column's draw time, or why it is none. It is kept as the row shows
// it, so it must be a time of the form the page gives, not any bytes a page
// or a file put there. An empty cell is a row whose page held no time for the
// draw, which says nothing against its numbers.
std::string CheckDrawTime(const Lottery& lottery, std::string_view text)
{
    const std::string problem = ColumnProblem(CellCount(lottery), "a draw time " + std::string(lottery.drawTime));
    if (text.empty()) {
        return {};
    }
    if (text.size() != lottery.drawTime.size()) {
        return problem;
    }
    // Without a year, the date is taken in a leap year, so that February 29 passes.
    int year = 2000;
    std::array<int, 5> fields {}; // month, day, hour, minute, and the year's digits
    constexpr std::string_view kLetters = "MDhmY";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t field = kLetters.find(lottery.drawTime[i]);
        if (field == std::string_view::npos) {
            if (text[i] != lottery.drawTime[i]) {
                return problem;
            }
            continue;
        }
        if (text[i] < '0' || text[i] > '9') {
            return problem;
        }
        fields[field] = fields[field] * 10 + (text[i] - '0');
    }
    if (lottery.drawTime.find('Y') != std::string_view::npos) {
        year = fields[4];
    }
    using namespace std::chrono;
    const year_month_day date {
        std::chrono::year {year}, month {static_cast<unsigned>(fields[0])}, day {static_cast<unsigned>(fields[1])}};
    if (!date.ok() || fields[2] > 23 || fields[3] > 59) {
        return problem;
    }
    return {};
}

} // namespace

std::size_t NumberCount(LotteryKind kind) { return static_cast<std::size_t>(LotteryOf(kind).numbers); }

RowCheck CheckDrawRow(LotteryKind kind, std::span<const std::string> cells)
{
    const Lottery& lottery = LotteryOf(kind);
    RowCheck check;
    if (cells.size() != CellCount(lottery)) {
        check.problem = std::to_string(cells.size()) + " cells instead of " + std::to_string(CellCount(lottery));
        return check;
    }
    check.problem = CheckPeriod(kind, cells[0], check.draw.key);
    if (check.problem.empty()) {
        check.problem = kind == LotteryKind::Pk10 ? CheckPlaces(cells, check.draw) : CheckDigits(cells, check.draw);
    }
    if (check.problem.empty() && !lottery.drawTime.empty()) {
        check.problem = CheckDrawTime(lottery, cells.back());
        if (check.problem.empty()) {
            check.draw.kept = cells.back();
        }
    }
    return check;
}

std::vector<HistoryDraw> WellFormedDraws(LotteryKind kind, std::span<const std::vector<std::string>> rows)
{
    std::vector<HistoryDraw> draws;
    for (const std::vector<std::string>& row : rows) {
        RowCheck check = CheckDrawRow(kind, row);
        if (check.WellFormed()) {
            draws.push_back(std::move(check.draw));
        }
    }
    return draws;
}

std::optional<PeriodKey> PeriodKeyOf(LotteryKind kind, std::string_view column1)
{
    PeriodKey key = 0;
    if (!CheckPeriod(kind, column1, key).empty()) {
        return std::nullopt;
    }
    return key;
}

PeriodKey NextPeriod(LotteryKind kind, PeriodKey key)
{
    // Within the day a step of the key: the backtest takes one a draw.
    const int perDay = PeriodsOfDay(kind);
    if (perDay == 0 || key % kDayScale < perDay) {
        return key + 1;
    }
    return PeriodAt(kind, PeriodPlace(kind, key) + 1);
}

std::int64_t PeriodPlace(LotteryKind kind, PeriodKey key)
{
    const int perDay = PeriodsOfDay(kind);
    if (perDay == 0) {
        return key;
    }
    using namespace std::chrono;
    const std::int64_t dayCount = sys_days {DateOf(key / kDayScale)}.time_since_epoch().count();
    return dayCount * perDay + key % kDayScale - 1;
}

PeriodKey PeriodAt(LotteryKind kind, std::int64_t place)
{
    const int perDay = PeriodsOfDay(kind);
    if (perDay == 0) {
        return place;
    }
    using namespace std::chrono;
    // Every period a history keeps is of this century, so the place is positive.
    const std::int64_t dayCount = place / perDay;
    const year_month_day date {sys_days {days {dayCount}}};
    const PeriodKey yyyymmdd = static_cast<int>(date.year()) * 10000 + static_cast<unsigned>(date.month()) * 100
        + static_cast<unsigned>(date.day());
    return yyyymmdd * kDayScale + place % perDay + 1;
}

std::string PeriodText(LotteryKind kind, PeriodKey key)
{
    const Lottery& shape = LotteryOf(kind);
    if (shape.dateDigits == 0) {
        return Padded(key, shape.periodWidth);
    }
    const PeriodKey date = key / kDayScale - (shape.dateDigits == 6 ? kCentury : 0);
    return Padded(date, shape.dateDigits).append(shape.separator).append(Padded(key % kDayScale, shape.periodWidth));
}

std::vector<std::string> DrawCells(LotteryKind kind, const HistoryDraw& draw)
{
    const Lottery& lottery = LotteryOf(kind);
    std::vector<std::string> cells;
    cells.reserve(CellCount(lottery));
    cells.push_back(PeriodText(kind, draw.key));
    for (std::size_t i = 0; i < NumberCount(kind); ++i) {
        cells.push_back(Padded(draw.numbers[i], lottery.numberWidth));
    }
    if (!lottery.drawTime.empty()) {
        cells.push_back(draw.kept);
    }
    return cells;
}

std::string NumbersText(LotteryKind kind, const HistoryDraw& draw)
{
    const std::vector<std::string> cells = DrawCells(kind, draw);
    std::string text;
    for (std::size_t i = 1; i <= NumberCount(kind); ++i) {
        text.append(i > 1 ? "," : "").append(cells[i]);
    }
    return text;
}

} // namespace yanchuan
