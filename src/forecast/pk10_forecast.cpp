/*
 * Judges the PK10 kill log's last forecast against the current draw row, then appends the next
 * forecast. The period in column 1 gates all of it. The last log line's period mark and trailing
 * number decide hit or miss against places 3 to 8. Pk10Number over those places then gives the
 * two-digit number that is logged for the next two periods.
 */
#include "forecast/pk10_forecast.h"

#include "base/gbk_texts.h"
#include "rules/forecast_rules.h"

#include <array>

namespace yanchuan {

std::optional<MadeForecast> AnalysePk10(const DrawTable& table, KillLog& log, const ForecastContext& context)
{
    context.events.ProcessEvents();
    const Int r = table.CurrentRow();
    const Int P = AsInteger(ToNumber(table.CellText(r, 1)));
    // A period of 0 means the row has not been read, so nothing is judged or logged.
    if (P == 0) {
        AskToReadFirst(LotteryKind::Pk10, log, context);
        return std::nullopt;
    }

    // Places 3 to 8 stand in columns 4 to 9.
    std::array<Int, 6> place {};
    for (Int i = 0; i < 6; ++i) {
        place[i] = AsInteger(ToNumber(table.CellText(r, 4 + i)));
    }

    const Text& L = log.KillLogText();
    if (!SameText(L, "")) {
        const Int q = log.LastPeriodMark();
        // The six characters just before the period mark are taken as the period of the open
        // forecast.
        const Int R = AsInteger(ToNumber(MidText(L, q - 6, 6)));
        // The forecast number is the log's last three characters with spaces removed, for example
        // "07 " gives "07".
        const Text h = ReplaceText(RightText(L, 3), " ", "");
        const double p = static_cast<double>(P);
        // A hit or miss is judged only while the forecast's period is P, P+1 or P+2; otherwise the
        // open line is just ended.
        if (R == p || R == p + 1 || R == p + 2) {
            Text g;
            for (Int i = 0; i < 6; ++i) {
                g += JoinTexts(table.CellText(r, 4 + i), " ");
            }
            log.AppendKillLogText(FindText(g, h) == -1 ? gbk::kPk10Miss : gbk::kPk10Hit);
        } else {
            log.AppendKillLogText("\r\n");
        }
    }

    const Int U = Pk10Number(place);
    // Zero-pads to two digits and adds a space: U=7 gives "07" and then "07 ".
    const Text f = JoinTexts(RightText(JoinTexts("0", IntToText(U)), 2), " ");

    // For P=100 the periods logged are 101 and 102.
    const double next = static_cast<double>(P) + 1;
    const Text first = RealToText(next);
    const Text second = RealToText(next + 1);
    log.AppendKillLogText(JoinTexts(gbk::kPk10LineStart, first, "--", second, gbk::kPk10PeriodsEnd, f));
    return MadeForecast {r, {first, second}, U};
}

} // namespace yanchuan
