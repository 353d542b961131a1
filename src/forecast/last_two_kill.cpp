/*
 * Makes the five digit lotteries' last-two kill forecast. A profile table supplies each lottery's
 * period shape, caption and mark indent. AnalyseLastTwo reads the table's current row and judges
 * the log's open forecast against that row's last two digits. It then appends a line naming the
 * next period and the digit to kill.
 */
#include "forecast/last_two_kill.h"

#include "base/gbk_texts.h"
#include "base/lottery.h"
#include "rules/forecast_rules.h"

#include <array>
#include <string>

namespace yanchuan {

namespace {

// The lottery's period shape and caption as its description gives them; the
// year's digits follow the date's, and the hit mark's indent is the log's own.
constexpr LastTwoProfile ProfileOf(LotteryKind kind, int markIndent)
{
    const Lottery& lottery = LotteryOf(kind);
    // The year's digit count is the date width minus four: an eight-digit date gives four year
    // digits, and a six-digit date gives two.
    return {kind, lottery.caption, lottery.dateDigits, lottery.separator, lottery.periodWidth, lottery.lastOfDay,
        lottery.dateDigits - 4, markIndent};
}

constexpr std::array<LastTwoProfile, 5> kProfiles = {{
    //        kind                  indent
    ProfileOf(LotteryKind::IndoOne, 2),
    ProfileOf(LotteryKind::VietOne, 2),
    ProfileOf(LotteryKind::VietFive, 2),
    ProfileOf(LotteryKind::IndoFive, 2),
    ProfileOf(LotteryKind::Chongqing, 1),
}};

Text Mark(const LastTwoProfile& profile, std::string_view sign)
{
    return JoinTexts(std::string(static_cast<std::size_t>(profile.markIndent), ' '), sign, "\r\n");
}

} // namespace

const LastTwoProfile& LastTwoProfileOf(LotteryKind kind)
{
    for (const LastTwoProfile& profile : kProfiles) {
        if (profile.kind == kind) {
            return profile;
        }
    }
    // A kind with no profile, such as Pk10, gets the first one, IndoOne's.
    return kProfiles.front();
}

std::optional<MadeForecast> AnalyseLastTwo(
    const LastTwoProfile& P, const DrawTable& table, KillLog& log, const ForecastContext& context)
{
    const Int W = P.periodWidth;
    const std::string zeros(static_cast<std::size_t>(W - 1), '0');

    context.events.ProcessEvents();
    const Int r = table.CurrentRow();
    const Text& c = table.CellText(r, 1);
    const Text date = LeftText(c, P.dateWidth);
    const Int e = AsInteger(ToNumber(RightText(c, W)));
    // A period that reads as zero is taken as a row no read has filled.
    if (e == 0) {
        AskToReadFirst(P.kind, log, context);
        return std::nullopt;
    }

    std::array<Int, 5> d {};
    for (Int i = 0; i < 5; ++i) {
        d[i] = AsInteger(ToNumber(table.CellText(r, 2 + i)));
    }
    const Int kill = LastTwoKillDigit(d);
    const Text f = IntToText(kill);

    const Text& L = log.KillLogText();
    if (!L.empty()) {
        const Int p = log.LastPeriodMark();
        // The open forecast's period is the W characters just before the log's last period mark.
        // Its killed digit is the log's final character.
        const Int prev = AsInteger(ToNumber(MidText(L, p - W, W)));
        const Text last = RightText(L, 1);
        // A row from another period closes the line bare. Otherwise the forecast failed if its
        // digit is the row's fourth or fifth digit.
        if (e != prev) {
            log.AppendKillLogText("\r\n");
        } else if (SameText(last, IntToText(d[3])) || SameText(last, IntToText(d[4]))) {
            log.AppendKillLogText(Mark(P, gbk::kLastTwoFailed));
        } else {
            log.AppendKillLogText(Mark(P, gbk::kLastTwoHeld));
        }
    }

    Text D;
    Text N;
    // After the day's last period, the target is period 1 under the clock's date.
    if (e == P.lastPeriodOfDay) {
        // One reading of the clock, so that the date cannot straddle midnight.
        const DateTime today = context.clock.CurrentTime();
        const Text year = IntToText(YearOf(today));
        D = JoinTexts(
            P.yearDigits == 2 ? RightText(year, 2) : year, TwoDigits(MonthOf(today)), TwoDigits(DayOf(today)));
        N = RightText(JoinTexts(zeros, "1"), W);
    } else {
        D = date;
        // Otherwise the row's date is kept: with W of 3, period 42 gives "0043", trimmed to "043".
        N = RightText(JoinTexts(zeros, RealToText(static_cast<double>(e) + 1)), W);
    }
    const Text target = JoinTexts(D, P.periodSeparator, N);
    log.AppendKillLogText(JoinTexts(P.title, target, gbk::kLastTwoKill, f, ",", f));
    return MadeForecast {r, {target}, kill};
}

} // namespace yanchuan
