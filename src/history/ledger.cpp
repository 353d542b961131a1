/*
 * Reads a kill log's forecast lines back into target periods and a value, counts forecasts into a
 * LedgerTally, and prints tallies and forecasts. A TallyCounter is fed forecasts in the order they
 * were made. Each one goes through CountIn, and the counter also tracks the current run of failed
 * judgements. FormatRecord and FormatForecast write the ASCII lines of the script commands.
 * DescribeSession and DescribeAllTime build the GBK record line of a page from Counts and Percent.
 */
#include "history/ledger.h"

#include "base/gbk_texts.h"
#include "history/backtest.h"

#include <algorithm>
#include <charconv>

namespace yanchuan {

namespace {

// A Pk10 tally opens with its own hit mark; every other kind opens with the last-two held mark.
std::string_view HitSign(LotteryKind kind) { return kind == LotteryKind::Pk10 ? gbk::kPk10HitSign : gbk::kLastTwoHeld; }

// With a decimal point whatever the C locale says: a front end may set it.
Text Percent(double rate)
{
    char buffer[32];
    // One fixed decimal of the percentage: 0.8 becomes "80.0", then "80.0%". If to_chars fails,
    // the text is "-".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rate * 100, std::chars_format::fixed, 1);
    return error == std::errc() ? JoinTexts(std::string_view(buffer, end - buffer), "%") : Text("-");
}

Text RateText(const LedgerTally& tally)
{
    // Only held and failed forecasts enter the rate; open ones do not. With held 12 and failed 3,
    // the rate is 12/15 = 0.8, giving "80.0%". With neither, the text is "-" and nothing is
    // divided by zero.
    return tally.Judged() == 0 ? Text("-")
                               : Percent(static_cast<double>(tally.held) / static_cast<double>(tally.Judged()));
}

// The figures both record lines begin with.
Text Counts(const LedgerTally& tally)
{
    return JoinTexts(HitSign(tally.kind), " ", IntToText(tally.held), "  ", gbk::kLastTwoFailed, " ",
        IntToText(tally.failed), "  ", gbk::kRecordNotJudged, " ", IntToText(tally.open), "  ", gbk::kRecordHitRate,
        " ", RateText(tally));
}

// The number a text begins with: its digits, up to the first other byte.
std::optional<Int> NumberAt(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    Int value = 0;
    // No leading digit gives none, as in " 5" or "". So do more than nine digits. "05 " gives 5,
    // and "3,3" gives 3.
    if (digits == 0 || digits > 9 || std::from_chars(text.data(), text.data() + digits, value).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Every count starts at zero, from LedgerTally's defaults.
TallyCounter::TallyCounter(LotteryKind kind) { m_tally.kind = kind; }

void CountIn(LedgerTally& tally, Standing standing, Outcome outcome, std::int64_t by)
{
    // The standing decides first. Repeats and late forecasts are counted whatever their outcome.
    // One kept before the ledger is counted nowhere. Only Counted ones reach held, failed or open.
    switch (standing) {
    case Standing::Repeat:
        tally.repeats += by;
        return;
    case Standing::Late:
        tally.late += by;
        return;
    case Standing::BeforeLedger:
        return;
    case Standing::Counted:
        break;
    }
    (outcome == Outcome::Held ? tally.held : outcome == Outcome::Failed ? tally.failed : tally.open) += by;
}

void TallyCounter::Add(Standing standing, Outcome outcome)
{
    CountIn(m_tally, standing, outcome, 1);
    // Repeats, late, before-ledger and open forecasts neither extend nor break the failed run.
    if (standing != Standing::Counted || outcome == Outcome::Open) {
        return;
    }
    // The runs of failed judgements, in the order the forecasts were made.
    m_failedRun = outcome == Outcome::Failed ? m_failedRun + 1 : 0;
    // Failed, failed, held, failed gives runs of 1, 2, 0, 1, so the longest is 2.
    m_tally.longestFailedRun = std::max(m_tally.longestFailedRun, m_failedRun);
}

// A copy is returned, so the record can be read at any point while the counter is still being fed.
LedgerTally TallyCounter::Tally() const { return m_tally; }

std::optional<LineForecast> ForecastOfLine(LotteryKind kind, std::string_view line)
{
    LineForecast forecast;
    if (RuleOf(kind) == ForecastRule::Pk10Places) {
        // "第100001--100002期3--8名：05 "
        if (!line.starts_with(gbk::kPk10LineStart)) {
            return std::nullopt;
        }
        line.remove_prefix(gbk::kPk10LineStart.size());
        const std::size_t dashes = line.find("--");
        const std::size_t end = line.find(gbk::kPk10PeriodsEnd);
        // Either mark missing, or the end mark standing before the dashes, rejects the line.
        if (dashes == std::string_view::npos || end == std::string_view::npos || end < dashes) {
            return std::nullopt;
        }
        // The two periods are taken in the order they are written, before the dashes and then up
        // to the end mark. If either does not parse, the whole line is rejected.
        for (const std::string_view period : {line.substr(0, dashes), line.substr(dashes + 2, end - dashes - 2)}) {
            const std::optional<PeriodKey> key = PeriodKeyOf(kind, period);
            if (!key) {
                return std::nullopt;
            }
            forecast.targets.push_back(*key);
        }
        // The value is read from the digits right after the end mark.
        line.remove_prefix(end + gbk::kPk10PeriodsEnd.size());
    } else {
        // The lottery's name, then "20260311-0005期后二杀：3,3". No byte of a GBK
        // name is an ASCII digit or dash, so the period is the run of them
        // before the kill.
        const std::size_t kill = line.find(gbk::kLastTwoKill);
        if (kill == std::string_view::npos) {
            return std::nullopt;
        }
        std::size_t start = kill;
        // This walks back over digits and dashes from the kill mark. For "...20260311-0005"
        // followed by the kill mark, start lands on the first '2'.
        while (start > 0 && ((line[start - 1] >= '0' && line[start - 1] <= '9') || line[start - 1] == '-')) {
            --start;
        }
        const std::optional<PeriodKey> key = PeriodKeyOf(kind, line.substr(start, kill - start));
        if (!key) {
            return std::nullopt;
        }
        forecast.targets.push_back(*key);
        line.remove_prefix(kill + gbk::kLastTwoKill.size());
    }
    // Even when the targets parsed, a line whose value part starts with no digit gives none.
    const std::optional<Int> value = NumberAt(line);
    if (!value) {
        return std::nullopt;
    }
    forecast.value = *value;
    return forecast;
}

std::string FormatRecord(const LedgerTally& tally)
{
    // Judged is held plus failed. RateFields gets the held count, that judged count and the kind's
    // chance, so open forecasts stay out of the rate figures.
    return std::string("record ")
        .append(KindName(tally.kind))
        .append(" judged=")
        .append(std::to_string(tally.Judged()))
        .append(" held=")
        .append(std::to_string(tally.held))
        .append(" failed=")
        .append(std::to_string(tally.failed))
        .append(" open=")
        .append(std::to_string(tally.open))
        .append(" repeats=")
        .append(std::to_string(tally.repeats))
        .append(" late=")
        .append(std::to_string(tally.late))
        .append(" ")
        .append(RateFields(tally.held, tally.Judged(), ChanceOf(tally.kind)))
        .append(" longest_failed_run=")
        .append(std::to_string(tally.longestFailedRun));
}

std::string FormatForecast(LotteryKind kind, const LedgerForecast& forecast)
{
    std::string word;
    // Only a Counted forecast shows its outcome; every other standing shows the standing itself.
    switch (forecast.standing) {
    case Standing::Repeat:
        word = "repeat";
        break;
    case Standing::Late:
        word = "late";
        break;
    case Standing::BeforeLedger:
        word = "before-ledger";
        break;
    case Standing::Counted:
        word = forecast.outcome == Outcome::Held ? "held" : forecast.outcome == Outcome::Failed ? "failed" : "open";
        break;
    }
    if (forecast.targets.empty()) {
        // A line that named no target has no from, targets or value, so each of the three is
        // printed as "-".
        return forecast.made + "\t-\t-\t-\t" + word;
    }
    std::string targets;
    for (const PeriodKey target : forecast.targets) {
        // Targets are joined by commas, so a Pk10 forecast prints both of its periods.
        targets.append(targets.empty() ? "" : ",").append(PeriodText(kind, target));
    }
    // A forecast kept before the ledger does not say which row it came from.
    const std::string from = forecast.from == 0 ? "-" : PeriodText(kind, forecast.from);
    return forecast.made + "\t" + from + "\t" + targets + "\t" + std::to_string(forecast.value) + "\t" + word;
}

Text DescribeSession(const LedgerTally& tally)
{
    // The session line adds the kind's chance and the longest failed run after the counts.
    return JoinTexts(Counts(tally), " (", gbk::kRecordChance, " ", Percent(ChanceOf(tally.kind)), ")  ",
        gbk::kRecordLongestMisses, " ", IntToText(tally.longestFailedRun));
}

// The all-time line has a leading mark and the counts, with no chance and no longest run.
Text DescribeAllTime(const LedgerTally& tally) { return JoinTexts(gbk::kRecordAllTime, " ", Counts(tally)); }

} // namespace yanchuan
