#pragma once

#include "base/clock.h"
#include "base/lottery.h"
#include "model/draw_rules.h"
#include "readers/page_fetch.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The draw clock and the alerts a user who leaves the program open all day
// relies on: a draw that is late, a draw that was never read, and a results
// service that keeps failing. Each is told once when it begins and once when
// it ends, never again while it lasts.
namespace yanchuan {

// The least and most a number of the settings may be.
struct SettingRange {
    int least;
    int most;
};

struct AlertSettings {
    // How long after its draw time a period may stay unread before it is late.
    int graceSeconds = 90;
    static constexpr SettingRange kGraceRange {10, 3600};
    // How many fetches of a service in a row must fail before it is failing.
    int failuresInARow = 3;
    static constexpr SettingRange kFailuresRange {1, 100};
    bool late = true;
    bool missed = true;
    bool failing = true;
    // Whether the window sounds an alert; the core only keeps it.
    bool sound = true;

    friend bool operator==(const AlertSettings&, const AlertSettings&) = default;
};

struct Alert {
    enum class Kind { Late, Missed, Failing, Normal };

    Kind kind = Kind::Normal;
    // A lottery's alert (late, missed, its normal) or a service's (failing, its normal).
    std::optional<LotteryKind> lottery;
    std::optional<SourceId> source;
    // Late, missed: the period as column 1 of its row shows it.
    std::string period;
    // Failing: the failures in a row that made it so.
    int failures = 0;
    // When the condition began: the late period's draw time, the read that
    // found the miss, the first failure of the run. For a normal, now.
    DateTime since;
    // Words that may follow: how many more were missed, how the last fetch failed.
    std::string detail;
    // Missed: how many periods after this one were missed too.
    int more = 0;
};

// The alert as live mode writes it after "alert ": "IndoOne late 20261211-0611",
// "indo failing 3", "IndoOne normal", and any words after a TAB.
std::string AlertText(const Alert& alert);

// The draw clock: each lottery's draws numbered from 1970-01-01's first, so
// that the draws between two moments are a difference. The draw time is local.
std::int64_t DueDraw(LotteryKind kind, const DateTime& now);
DateTime DrawTimeOf(LotteryKind kind, std::int64_t draw);
// For a five digit lottery this is its period's place in the model's period
// sequence (PeriodPlace, PeriodAt).

// What the source panel shows of a results service.
struct SourceState {
    int failuresInARow = 0;
    std::optional<DateTime> lastSuccess;
    std::optional<FetchOutcome> lastOutcome;
    // The last fetch that failed, kept after later successes.
    std::optional<FetchOutcome> lastFailure;
    // The time each of the last fetches took, newest last.
    std::deque<std::chrono::milliseconds> latencies;
};

class AlertWatch final {
public:
    using Raise = std::function<void(const Alert&)>;

    explicit AlertWatch(Raise raise, AlertSettings settings = {});

    const AlertSettings& Settings() const { return m_settings; }
    // A kind turned off ends its alerts under way, each with its normal.
    void SetSettings(const AlertSettings& settings, const DateTime& now);

    // A read of the lottery ended: `rows` are the table's draw rows (from
    // column 1 on) when it took a page's draws, nothing when it kept them.
    void ReadEnded(LotteryKind kind, const std::vector<HistoryDraw>* draws, const DateTime& now);
    void FetchEnded(SourceId source, const FetchOutcome& outcome, const DateTime& now);
    void Tick(const DateTime& now);

    // The lottery's alert under way: late or missed.
    const std::optional<Alert>& Active(LotteryKind kind) const { return m_lotteries[IndexOf(kind)].active; }
    const SourceState& Source(SourceId source) const { return m_sources[static_cast<std::size_t>(source)]; }
    // The failing alert of the service under way.
    const std::optional<Alert>& Failing(SourceId source) const { return m_failing[static_cast<std::size_t>(source)]; }

    // How many fetch times the source panel is given.
    static constexpr std::size_t kLatencies = 5;

private:
    struct Watched {
        // A lottery is judged once a read of it has ended: before, nothing
        // says what it shows.
        bool judged = false;
        std::optional<std::int64_t> newestDraw;
        std::int64_t newestKey = 0;
        std::optional<Alert> active;
    };

    std::string PeriodOf(LotteryKind kind, std::int64_t draw) const;
    void Evaluate(LotteryKind kind, const DateTime& now);
    void Begin(LotteryKind kind, Alert alert);
    void End(LotteryKind kind, const DateTime& now);

    Raise m_raise;
    AlertSettings m_settings;
    std::array<Watched, 6> m_lotteries {};
    std::array<SourceState, 4> m_sources {};
    std::array<std::optional<Alert>, 4> m_failing {};
    std::array<std::optional<DateTime>, 4> m_firstFailure {};
};

} // namespace yanchuan
