#pragma once

#include "base/clock.h"
#include "base/events.h"
#include "desk/desk.h"
#include "headless/reports.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yanchuan {

// The script's clock: it stands where the last `now` put it, and reads the real
// local time before the first `now`.
class ScriptClock final : public Clock {
public:
    DateTime CurrentTime() const override { return m_now ? *m_now : SystemClock().CurrentTime(); }
    WallTime Now() const override { return m_now ? WallTimeOf(*m_now) : SystemClock().Now(); }
    void Set(const DateTime& now) { m_now = now; }

private:
    std::optional<DateTime> m_now;
};

// Nothing is waiting in a script; a pause is a real wait, so that a local
// server's pending draw can come out meanwhile.
class ScriptEvents final : public EventPump {
public:
    void ProcessEvents() override { }
    void Pause(std::chrono::milliseconds duration) override;
};

// Runs the commands of a yanchuan-headless script on a desk, one line at a time.
class ScriptRunner final : public StderrReports {
public:
    ScriptRunner(Desk& desk, ScriptClock& clock, std::ostream& out, std::ostream& err, bool raw);
    ~ScriptRunner() override;
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs one line. A line that is not a valid command runs nothing and gives
    // what is wrong with it.
    std::optional<std::string> RunLine(std::string_view line);

    // Runs every line in order; stops at the first invalid one with
    // "error: line N: ..." on err, or when out can no longer be written.
    // Returns the exit status: 0, 2 for an invalid line, 1 for output lost.
    int Run(std::istream& in);

    void OperationStarted(const Operation& operation) override;

private:
    using Error = std::optional<std::string>;

    // One line of a script: its text and its words, the first the command's name.
    struct Line {
        std::string_view text;
        std::vector<std::string_view> words;
    };

    // A command: its name, its usage, how many words it takes with its name,
    // and what it does; the table of them is the script language.
    struct Command {
        std::string_view name;
        std::string_view usage;
        std::size_t minWords;
        std::size_t maxWords;
        Error (ScriptRunner::*run)(const Line& line);
    };
    static const std::vector<Command>& Commands();

    Error Source(const Line& line);
    Error Now(const Line& line);
    Error Read(const Line& line);
    Error Analyse(const Line& line);
    Error Click(const Line& line);
    Error Type(const Line& line);
    Error Tick(const Line& line);
    Error Pause(const Line& line);
    Error Trace(const Line& line);
    Error PrintTable(const Line& line);
    Error PrintCursor(const Line& line);
    Error PrintLog(const Line& line);
    Error PrintClock(const Line& line);
    // `history KIND [N]` and `backtest KIND`, over the desk's history; without
    // one there are no stored draws.
    Error PrintHistory(const Line& line);
    Error PrintBacktest(const Line& line);
    Error PrintRecord(const Line& line);
    Error PrintForecasts(const Line& line);
    Error PrintRandomness(const Line& line);

    // The word quoted for a message, escaped as the script's own encoding is.
    std::string Quoted(std::string_view word) const;
    // The lottery named by the line's second word, or why there is none.
    Error KindOf(const Line& line, LotteryKind& kind) const;
    // "KIND [N]": the lottery and, when the line gives one, how many of
    // `what` (0 or more), or why the line gives neither rightly.
    Error KindAndCount(
        const Line& line, std::string_view what, LotteryKind& kind, std::optional<std::int64_t>& count) const;

    Desk& m_desk;
    ScriptClock& m_clock;
    std::ostream& m_out;
    bool m_raw;
    bool m_trace = false;
};

} // namespace yanchuan
