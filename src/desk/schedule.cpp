/*
 * Holds the auto-run schedule as five wall-clock rules and answers questions about it: which rules
 * fire at a reading of the clock, which operations a tick runs, and when a lottery is next read.
 * RuleFires is the one test. FiringRules and ScheduledOperations filter the table through it in
 * the table's order. NextScheduledRead walks forward minute by minute, asking ReadSecondInMinute
 * for the earliest rule second that reads the lottery.
 */
#include "desk/schedule.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>

namespace yanchuan {

namespace {

// Sets bits first through last inclusive: Hours(10, 21) marks the twelve hours from 10 to 21.
constexpr std::uint32_t Hours(int first, int last)
{
    std::uint32_t mask = 0;
    for (int h = first; h <= last; ++h) {
        mask |= 1u << h;
    }
    return mask;
}

// The list form covers hours that wrap past midnight, such as rule D's 22, 23, 0 and 1.
constexpr std::uint32_t Hours(std::initializer_list<int> hours)
{
    std::uint32_t mask = 0;
    for (const int h : hours) {
        mask |= 1u << h;
    }
    return mask;
}

using enum LotteryKind;
constexpr auto Read = Operation::Verb::Read;
constexpr auto Analyse = Operation::Verb::Analyse;

// An empty minute string fires every minute. Rule C's "1" fires at minutes 01, 11, 21 and so on,
// at second 05. The trailing count says how many operation slots are used.
constexpr std::array<ScheduleRule, 5> kAutoRunSchedule = {{
    // hours            minute  second  operations, in order
    {Hours(0, 23), "", "05", {{{Read, IndoOne}, {Analyse, IndoOne}, {Read, VietOne}, {Analyse, VietOne}}}, 4}, // A
    {Hours(0, 23), "05", "16", {{{Read, IndoFive}, {Analyse, IndoFive}, {Read, VietFive}, {Analyse, VietFive}}},
        4}, // B
    {Hours(10, 21), "1", "05", {{{Read, Chongqing}, {Analyse, Chongqing}}}, 2}, // C
    {Hours({22, 23, 0, 1}), "16", "05", {{{Read, Chongqing}, {Analyse, Chongqing}}}, 2}, // D
    {Hours(9, 23), "27", "45", {{{Read, Pk10}}}, 1}, // E
}};

constexpr std::array<std::string_view, 6> kReadNames
    = {"ReadPk10", "ReadChongqing", "ReadVietFive", "ReadIndoFive", "ReadVietOne", "ReadIndoOne"};
constexpr std::array<std::string_view, 6> kAnalyseNames = {"AnalysePk10", "AnalyseLastTwo(Chongqing)",
    "AnalyseLastTwo(VietFive)", "AnalyseLastTwo(IndoFive)", "AnalyseLastTwo(VietOne)", "AnalyseLastTwo(IndoOne)"};

// Every rule runs at least once a day; a day and a bit more covers a change
// of the clock to or from summer time.
constexpr int kSearchMinutes = 26 * 60;

bool ReadsLottery(const ScheduleRule& rule, LotteryKind kind)
{
    return std::ranges::find(rule.Operations(), Operation {Read, kind}) != rule.Operations().end();
}

// A rule's second is two ASCII digits: "16" gives 1*10 + 6 = 16.
int SecondOfRule(const ScheduleRule& rule) { return (rule.second[0] - '0') * 10 + (rule.second[1] - '0'); }

// The earliest second of this minute, not before `fromSecond`, at which a rule reads the lottery.
std::optional<int> ReadSecondInMinute(LotteryKind kind, DateTime minute, int fromSecond)
{
    std::optional<int> earliest;
    for (const ScheduleRule& rule : kAutoRunSchedule) {
        // Each rule is tried at its own second within this minute, so RuleFires checks the hour,
        // the minute digit and the second together.
        minute.second = SecondOfRule(rule);
        if (minute.second >= fromSecond && ReadsLottery(rule, kind) && RuleFires(rule, minute)
            && (!earliest || minute.second < *earliest)) {
            earliest = minute.second;
        }
    }
    return earliest;
}

} // namespace

std::string_view OperationName(const Operation& operation)
{
    const auto& names = operation.verb == Operation::Verb::Read ? kReadNames : kAnalyseNames;
    return names[IndexOf(operation.kind)];
}

std::span<const ScheduleRule> AutoRunSchedule() { return kAutoRunSchedule; }

Text ClockText(const DateTime& now)
{
    return JoinTexts(TwoDigits(HourOf(now)), ":", TwoDigits(MinuteOf(now)), ":", TwoDigits(SecondOf(now)));
}

bool RuleFires(const ScheduleRule& rule, const DateTime& now)
{
    const Text MM = TwoDigits(MinuteOf(now));
    const Text SS = TwoDigits(SecondOf(now));
    // Only the minute's last digit is matched, so rule E's "27" fires at minutes ending in 2 or 7,
    // such as 12 and 17.
    const Text m = RightText(MM, 1);
    const int hour = HourOf(now);
    // A reading outside 0 to 23 fires nothing, and the mask is never shifted by such an hour.
    const bool inHours = hour >= 0 && hour < 24 && (rule.hours >> hour & 1u) != 0;
    const bool onMinute = rule.minuteDigits.empty() || rule.minuteDigits.find(m) != std::string_view::npos;
    return inHours && onMinute && SameText(SS, rule.second);
}

std::vector<const ScheduleRule*> FiringRules(const DateTime& now)
{
    std::vector<const ScheduleRule*> firing;
    for (const ScheduleRule& rule : AutoRunSchedule()) {
        if (RuleFires(rule, now)) {
            firing.push_back(&rule);
        }
    }
    return firing;
}

std::vector<Operation> ScheduledOperations(const DateTime& now)
{
    std::vector<Operation> operations;
    for (const ScheduleRule* rule : FiringRules(now)) {
        operations.insert(operations.end(), rule->Operations().begin(), rule->Operations().end());
    }
    return operations;
}

std::optional<ScheduledRead> NextScheduledRead(LotteryKind kind, const DateTime& now)
{
    using std::chrono::minutes;
    DateTime minuteStart = now;
    // The search steps from the start of this minute. Only the first minute excludes seconds
    // before now.
    minuteStart.second = 0;
    const WallTime start = WallTimeOf(minuteStart);
    const WallTime from = WallTimeOf(now);
    for (int m = 0; m < kSearchMinutes; ++m) {
        const DateTime minute = LocalDateTime(start + minutes(m));
        // At 10:11:20, VietOne's rule A second 05 has already passed, so minute 11 gives nothing.
        // Minute 12 gives 10:12:05, 45 seconds ahead.
        if (const auto second = ReadSecondInMinute(kind, minute, m == 0 ? now.second : 0)) {
            DateTime at = minute;
            at.second = *second;
            const auto left = std::chrono::duration_cast<std::chrono::seconds>(WallTimeOf(at) - from);
            return ScheduledRead {at, left.count()};
        }
    }
    // Reached only when no rule reads the lottery within the 26 hours searched.
    return std::nullopt;
}

} // namespace yanchuan
