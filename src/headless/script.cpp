/*
 * Runs a line-oriented script against a Desk. Run reads lines, drops a trailing CR and passes each
 * to RunLine, which splits it into words, skips blank and '#' lines, finds the command by its
 * first word, checks the word count and calls the handler through a member pointer. Each handler
 * parses its own arguments, then either drives the desk (hosts, clock, reads, clicks, typing,
 * pauses) or prints the desk's state to out, escaped according to m_raw. The runner is the desk's
 * listener for its whole lifetime, so the desk's reports and operation traces come here. A failed
 * history query is reported on err and the script goes on; only an invalid line or a failed write
 * stops Run.
 */
#include "headless/script.h"

#include "codec/gbk_codec.h"
#include "headless/escape.h"
#include "history/backtest.h"
#include "history/ledger.h"
#include "history/randomness.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace yanchuan {

namespace {

// Splits on runs of spaces and tabs, so leading, trailing or repeated separators give no empty
// words: "  read\t Pk10 " gives "read" and "Pk10". The views point into `line`, which must outlive
// them.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The whole text must be consumed, so "12x", "" and out-of-range values all give nothing. A
// leading '-' parses for signed types, which is why callers check for negatives.
template <typename Number> std::optional<Number> ParseNumber(std::string_view text)
{
    Number value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void ScriptEvents::Pause(std::chrono::milliseconds duration)
{
    // A zero or negative duration returns at once without sleeping.
    if (duration.count() > 0) {
        std::this_thread::sleep_for(duration);
    }
}

ScriptRunner::ScriptRunner(Desk& desk, ScriptClock& clock, std::ostream& out, std::ostream& err, bool raw)
    : StderrReports(err)
    , m_desk(desk)
    , m_clock(clock)
    , m_out(out)
    , m_raw(raw)
{
    // Registers before any command runs, so every desk report and operation start reaches this
    // runner and its StderrReports base.
    m_desk.SetListener(this);
}

// Unregisters so the desk keeps no pointer to a destroyed runner.
ScriptRunner::~ScriptRunner() { m_desk.SetListener(nullptr); }

void ScriptRunner::OperationStarted(const Operation& operation)
{
    // Traces go to out rather than err, so they appear in order with the commands' own output.
    if (m_trace) {
        m_out << "> " << OperationName(operation) << '\n';
    }
}

const std::vector<ScriptRunner::Command>& ScriptRunner::Commands()
{
    // Word counts include the command's name, so "history Pk10 5" is 3 words, inside 2 to 3.
    // `type` has no upper bound because its text may hold spaces.
    constexpr std::size_t kAnyNumber = SIZE_MAX;
    // Built once on the first call. Lookup takes the first entry whose name matches.
    static const std::vector<Command> commands = {
        {"source", "source SOURCE HOST", 3, 3, &ScriptRunner::Source},
        {"now", "now YYYY-MM-DD HH:MM:SS", 3, 3, &ScriptRunner::Now},
        {"read", "read KIND", 2, 2, &ScriptRunner::Read},
        {"analyse", "analyse KIND", 2, 2, &ScriptRunner::Analyse},
        {"table", "table KIND", 2, 2, &ScriptRunner::PrintTable},
        {"cursor", "cursor KIND", 2, 2, &ScriptRunner::PrintCursor},
        {"log", "log KIND", 2, 2, &ScriptRunner::PrintLog},
        {"history", "history KIND [N]", 2, 3, &ScriptRunner::PrintHistory},
        {"backtest", "backtest KIND", 2, 2, &ScriptRunner::PrintBacktest},
        {"record", "record KIND", 2, 2, &ScriptRunner::PrintRecord},
        {"forecasts", "forecasts KIND [N]", 2, 3, &ScriptRunner::PrintForecasts},
        {"randomness", "randomness KIND N", 3, 3, &ScriptRunner::PrintRandomness},
        {"click", "click KIND ROW COL", 4, 4, &ScriptRunner::Click},
        {"type", "type KIND TEXT", 2, kAnyNumber, &ScriptRunner::Type},
        {"tick", "tick", 1, 1, &ScriptRunner::Tick},
        {"pause", "pause MS", 2, 2, &ScriptRunner::Pause},
        {"clock", "clock", 1, 1, &ScriptRunner::PrintClock},
        {"trace", "trace on|off", 2, 2, &ScriptRunner::Trace},
    };
    return commands;
}

std::optional<std::string> ScriptRunner::RunLine(std::string_view text)
{
    // Line holds views into `text`, which must stay alive while the handler runs. Type uses
    // Line::text to recover the spaces that splitting removes.
    const Line line {text, SplitWords(text)};
    // Only a first word that starts with '#' marks a comment. In "read Pk10 # note", '#' is just a
    // third word, so the line fails the usage check.
    if (line.words.empty() || line.words.front().starts_with('#')) {
        return std::nullopt;
    }
    const std::string_view name = line.words.front();
    for (const Command& command : Commands()) {
        if (command.name == name) {
            // This check runs before dispatch, so a handler can index words up to minWords - 1
            // without checking bounds.
            if (line.words.size() < command.minWords || line.words.size() > command.maxWords) {
                return "usage: " + std::string(command.usage);
            }
            return (this->*command.run)(line);
        }
    }
    // An unknown name also ends the script, because Run stops at the first error.
    return "unknown command " + Quoted(name);
}

std::string ScriptRunner::Quoted(std::string_view word) const { return "'" + EscapeScriptText(word, m_raw) + "'"; }

// Needs at least two words, which every caller's minimum word count guarantees. On error `kind` is
// left unchanged.
ScriptRunner::Error ScriptRunner::KindOf(const Line& line, LotteryKind& kind) const
{
    const auto parsed = KindFromName(line.words[1]);
    if (!parsed) {
        return "unknown lottery " + Quoted(line.words[1])
            + " (one of Pk10, Chongqing, VietFive, IndoFive, VietOne, IndoOne)";
    }
    kind = *parsed;
    return std::nullopt;
}

// With no third word, `count` stays empty and the callers pass it on unchanged. A word such as
// "-1" parses but is rejected here.
ScriptRunner::Error ScriptRunner::KindAndCount(
    const Line& line, std::string_view what, LotteryKind& kind, std::optional<std::int64_t>& count) const
{
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    if (line.words.size() == 3) {
        count = ParseNumber<std::int64_t>(line.words[2]);
        if (!count || *count < 0) {
            return "bad number " + Quoted(line.words[2]) + " (how many " + std::string(what) + ", 0 or more)";
        }
    }
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::Source(const Line& line)
{
    const auto source = SourceFromKey(line.words[1]);
    if (!source) {
        return "unknown source " + Quoted(line.words[1]) + " (one of indo, viet, chongqing, pk10)";
    }
    // Both words are checked before SetHost, so a bad host leaves the desk's host for that source
    // unchanged.
    if (const auto problem = HostProblem(line.words[2])) {
        return "bad host " + Quoted(line.words[2]) + ": " + std::string(*problem);
    }
    m_desk.SetHost(*source, std::string(line.words[2]));
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::Now(const Line& line)
{
    // The date and the time arrive as two words, because splitting broke them at the space. They
    // are rejoined with a single space, so extra spaces between them in the script do no harm.
    const std::string text = std::string(line.words[1]) + " " + std::string(line.words[2]);
    const auto now = ParseDateTime(text);
    if (!now) {
        return "bad time " + Quoted(text) + " (YYYY-MM-DD HH:MM:SS)";
    }
    // From here on the script clock stays at this time instead of reading the system clock.
    m_clock.Set(*now);
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::Read(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    m_desk.Read(kind);
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::Analyse(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    m_desk.Analyse(kind);
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::Click(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    const auto row = ParseNumber<Int>(line.words[2]);
    const auto column = ParseNumber<Int>(line.words[3]);
    if (!row || !column) {
        // Names the first word that failed: the row's word if the row did not parse, otherwise the
        // column's. Negative numbers parse, and their range is left to ClickCell.
        return "bad number " + Quoted(row ? line.words[3] : line.words[2]);
    }
    m_desk.ClickCell(kind, *row, *column);
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::Type(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    // TEXT is the rest of the line after the one space that follows KIND.
    const std::size_t kindEnd
        = static_cast<std::size_t>(line.words[1].data() - line.text.data()) + line.words[1].size();
    // Skips exactly one character after KIND, whether space or tab, and keeps everything after it.
    // "type Pk10  ab" gives " ab" with its leading space, and both "type Pk10" and "type Pk10 "
    // give empty text.
    const std::string_view text = kindEnd < line.text.size() ? line.text.substr(kindEnd + 1) : std::string_view();
    std::string error;
    // On failure `error` describes the bad text and the log is not edited.
    const auto gbk = UnescapeText(text, m_raw, error);
    if (!gbk) {
        return error;
    }
    m_desk.EditLog(kind, *gbk);
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::Tick(const Line&)
{
    m_desk.ClockTick();
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::Pause(const Line& line)
{
    // A read waits this long before each new fetch of a page that still shows
    // a pending draw, maybe many times over: more than a minute is a slip of
    // the keyboard that would leave the script hanging.
    constexpr int kMaxPauseMs = 60000;
    // Zero is allowed. Values beyond int fail to parse and so give the same message as
    // out-of-range ones.
    const auto ms = ParseNumber<int>(line.words[1]);
    if (!ms || *ms < 0 || *ms > kMaxPauseMs) {
        return "bad number " + Quoted(line.words[1]) + " (milliseconds, 0 to " + std::to_string(kMaxPauseMs) + ")";
    }
    // Stored on the desk for its later reads rather than waited out here.
    m_desk.SetPendingPause(std::chrono::milliseconds(*ms));
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::Trace(const Line& line)
{
    // Matches lowercase only, so "ON" is a usage error.
    if (line.words[1] != "on" && line.words[1] != "off") {
        return std::string("usage: trace on|off");
    }
    m_trace = line.words[1] == "on";
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::PrintTable(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    const DrawTable& table = m_desk.Table(kind);
    // One output line per row, cells separated by tabs. A table with no rows prints nothing.
    for (Int r = 0; r < table.RowCount(); ++r) {
        for (Int c = 0; c < table.ColumnCount(); ++c) {
            m_out << (c > 0 ? "\t" : "") << EscapeText(table.CellText(r, c), m_raw);
        }
        m_out << '\n';
    }
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::PrintCursor(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    const DrawTable& table = m_desk.Table(kind);
    // Row and column, separated by a space, on one line.
    m_out << table.CurrentRow() << ' ' << table.CurrentColumn() << '\n';
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::PrintLog(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    m_out << EscapeText(m_desk.Log(kind).KillLogText(), m_raw) << '\n';
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::PrintClock(const Line&)
{
    m_out << EscapeText(m_desk.ClockLabel(), m_raw) << '\n';
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::PrintHistory(const Line& line)
{
    LotteryKind kind {};
    std::optional<std::int64_t> count;
    if (auto error = KindAndCount(line, "draws", kind, count)) {
        return error;
    }
    HistoryStore* history = m_desk.History();
    // With no history store this prints nothing and the line still succeeds.
    if (!history) {
        return std::nullopt;
    }
    const DbResult<std::vector<HistoryDraw>> draws = history->Newest(kind, count);
    if (!draws.Ok()) {
        // A store error goes to err and still counts as success, so the script goes on.
        m_err << "history: " << draws.Error().message << '\n';
        return std::nullopt;
    }
    for (const HistoryDraw& draw : draws.Value()) {
        const std::vector<std::string> cells = DrawCells(kind, draw);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            m_out << (i > 0 ? "\t" : "") << EscapeText(cells[i], m_raw);
        }
        m_out << '\n';
    }
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::PrintBacktest(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    std::vector<HistoryDraw> draws;
    // Without a store, `draws` stays empty, nothing is judged, and FormatBacktest prints judged=0
    // with "-" for its rate fields.
    if (HistoryStore* history = m_desk.History()) {
        DbResult<std::vector<HistoryDraw>> stored = history->InPeriodOrder(kind);
        if (!stored.Ok()) {
            m_err << "history: " << stored.Error().message << '\n';
            return std::nullopt;
        }
        draws = std::move(stored).Value();
    }
    m_out << FormatBacktest(Backtest(kind, draws)) << '\n';
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::PrintRecord(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    LedgerTally tally;
    // Set before the store is asked, so that even with no store the printed record names the
    // lottery.
    tally.kind = kind;
    if (HistoryStore* history = m_desk.History()) {
        DbResult<LedgerTally> walked = history->Tally(kind);
        if (!walked.Ok()) {
            m_err << "history: " << walked.Error().message << '\n';
            return std::nullopt;
        }
        tally = walked.Value();
    }
    m_out << FormatRecord(tally) << '\n';
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::PrintForecasts(const Line& line)
{
    LotteryKind kind {};
    std::optional<std::int64_t> count;
    if (auto error = KindAndCount(line, "forecasts", kind, count)) {
        return error;
    }
    HistoryStore* history = m_desk.History();
    if (!history) {
        return std::nullopt;
    }
    const DbResult<std::vector<LedgerForecast>> forecasts = history->NewestForecasts(kind, count);
    if (!forecasts.Ok()) {
        m_err << "history: " << forecasts.Error().message << '\n';
        return std::nullopt;
    }
    for (const LedgerForecast& forecast : forecasts.Value()) {
        m_out << FormatForecast(kind, forecast) << '\n';
    }
    return std::nullopt;
}

ScriptRunner::Error ScriptRunner::PrintRandomness(const Line& line)
{
    LotteryKind kind {};
    if (auto error = KindOf(line, kind)) {
        return error;
    }
    // Unlike `history`, the count is required here, as the command's minimum of 3 words enforces.
    const auto count = ParseNumber<std::int64_t>(line.words[2]);
    if (!count || *count < 0) {
        return "bad number " + Quoted(line.words[2]) + " (how many draws, 0 or more)";
    }
    std::vector<HistoryDraw> draws;
    if (HistoryStore* history = m_desk.History()) {
        DbResult<std::vector<HistoryDraw>> newest = history->Newest(kind, *count);
        if (!newest.Ok()) {
            m_err << "history: " << newest.Error().message << '\n';
            return std::nullopt;
        }
        // Copies the draws in the reverse of the order Newest returned them before running the
        // checks.
        draws.assign(newest.Value().rbegin(), newest.Value().rend());
    }
    m_out << FormatRandomness(kind, RandomnessChecks(kind, draws));
    return std::nullopt;
}

int ScriptRunner::Run(std::istream& in)
{
    std::string line;
    // Counts every line, blank and comment lines included, so error numbers match the script
    // file's lines.
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops one CR so that CR LF scripts parse like LF ones.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto error = RunLine(line);
        // Whoever feeds the script a line at a time sees each line's output
        // before sending the next.
        m_out.flush();
        // Checked before the line's own error, so when output is lost the exit status is 1 even if
        // the line was also invalid.
        if (!m_out) {
            m_err << "yanchuan-headless: cannot write to standard output: " << std::strerror(errno) << std::endl;
            return 1;
        }
        if (error) {
            // std::endl flushes err, so the message is out before the exit status is returned.
            m_err << "error: line " << number << ": " << *error << std::endl;
            return 2;
        }
    }
    // Reached only when input runs out with every line valid and every write successful.
    return 0;
}

} // namespace yanchuan
