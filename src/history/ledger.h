#pragma once

#include "base/lottery.h"
#include "base/text_ops.h"
#include "model/draw_rules.h"
#include "rules/forecast_rules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The forecast ledger: every forecast a forecaster appends to a kill log, kept
// typed in the history and judged from the stored draws of its own target
// periods, whatever the log's marks say.
namespace yanchuan {

// Where a forecast stands in the record. A late forecast was made when its
// (first) target's draw was stored already; a repeat names the (first)
// target an earlier forecast named. Neither counts. Forecasts kept before the
// ledger whose line names no target are only shown.
enum class Standing { Counted = 0, Repeat = 1, Late = 2, BeforeLedger = 3 };

// A forecast as a forecaster made it, to be kept.
struct NewForecast {
    std::string made; // the clock's time, YYYY-MM-DD HH:MM:SS
    PeriodKey from = 0; // the period of the row it was computed from
    std::vector<PeriodKey> targets; // as the line names them: one, or two for Pk10
    Int value = 0; // the digit killed, or the PK10 number
    std::string line; // the log line, GBK, for the record of what was shown
};

// One forecast of the ledger.
struct LedgerForecast {
    std::int64_t id = 0; // the order it was made in
    std::string made;
    PeriodKey from = 0; // 0 for one kept before the ledger
    std::vector<PeriodKey> targets; // empty for a line that named none
    Int value = 0;
    Standing standing = Standing::Counted;
    Outcome outcome = Outcome::Open;
};

// A counted forecast judged by draws that came in.
struct Judgement {
    std::int64_t id = 0;
    Outcome outcome = Outcome::Open;
};

// The record of a lottery's forecasts: the counted ones judged, held, failed
// and open, the repeats and the late ones, and the longest run of failed
// judgements in the order the forecasts were made.
struct LedgerTally {
    LotteryKind kind = LotteryKind::IndoOne;
    std::int64_t held = 0;
    std::int64_t failed = 0;
    std::int64_t open = 0;
    std::int64_t repeats = 0;
    std::int64_t late = 0;
    std::int64_t longestFailedRun = 0;

    std::int64_t Judged() const { return held + failed; }
};

// Counts forecasts into a tally, fed in the order they were made.
// Adds `by` (1, or -1 to take one back) to the count a forecast of this
// standing and outcome falls under; one from before the ledger that names no
// target falls under none.
void CountIn(LedgerTally& tally, Standing standing, Outcome outcome, std::int64_t by);

class TallyCounter final {
public:
    explicit TallyCounter(LotteryKind kind);
    void Add(Standing standing, Outcome outcome);
    LedgerTally Tally() const;

private:
    LedgerTally m_tally;
    std::int64_t m_failedRun = 0;
};

// What the history kept of a forecast line before the ledger: the targets and
// the value the line names, read back from its text; none when it names none.
struct LineForecast {
    std::vector<PeriodKey> targets;
    Int value = 0;
};
std::optional<LineForecast> ForecastOfLine(LotteryKind kind, std::string_view line);

// "record KIND judged=N held=H failed=F open=O repeats=Q late=T rate=R
// chance=C low=L high=U p=P longest_failed_run=K", the figures printed as the
// backtest prints them.
std::string FormatRecord(const LedgerTally& tally);

// One line of the `forecasts` command: made, from-period, targets, value and
// how it stands, joined by TAB.
std::string FormatForecast(LotteryKind kind, const LedgerForecast& forecast);

// The record line of a page, in GBK: "准 12  ╳ 3  未判 1  命中率 80.0% (随机 81.0%)
// 最长连错 2" for the session, and "历史 准 120  ╳ 30  未判 4  命中率 80.0%" for the
// whole history.
Text DescribeSession(const LedgerTally& tally);
Text DescribeAllTime(const LedgerTally& tally);

} // namespace yanchuan
