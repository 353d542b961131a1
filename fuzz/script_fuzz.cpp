/*
 * Runs a fuzz input through a headless ScriptRunner over one Desk, a line at a time, and checks
 * the desk after each line. The bytes before the first zero byte are the script; the bytes after
 * it, when there is one, are the only page, so every fetch gets it. Each lottery's table frame is
 * taken once before the loop, and each kill log's text again before each line, for the checks
 * after it.
 */
#include "base/gbk_texts.h"
#include "fuzz_support.h"
#include "headless/script.h"

#include <array>
#include <sstream>

// The headless script interpreter on arbitrary script bytes, a line at a time.
// What follows the input's first zero byte is the page every fetch gets.
namespace {

using namespace yanchuan;
using fuzz::Require;

// The first run of characters that are neither space nor tab; empty when the line holds none, so "
// read IndoOne" gives "read".
std::string_view FirstWord(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t end = line.find_first_of(" \t", start);
    // With no separator after the word, npos as the length takes the rest of the line.
    return line.substr(start, end == std::string_view::npos ? end : end - start);
}

std::string_view SecondWord(std::string_view line)
{
    const std::string_view first = FirstWord(line);
    if (first.empty()) {
        return {};
    }
    // The offset just past the first word, from the pointers, because FirstWord returns a view
    // into the same line.
    const std::size_t after = static_cast<std::size_t>(first.data() - line.data()) + first.size();
    return FirstWord(line.substr(after));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = fuzz::AsView(data, size);
    const std::size_t scriptEnd = input.find('\0');
    const std::string_view script = input.substr(0, scriptEnd);
    std::vector<std::string_view> pages;
    if (scriptEnd != std::string_view::npos) {
        pages.push_back(input.substr(scriptEnd + 1));
    }

    fuzz::PageSequence fetch(std::move(pages));
    ScriptClock clock;
    // Where the real clock would stand otherwise: a run must not depend on the day.
    clock.Set(DateTime {2026, 12, 11, 10, 11, 5});
    NoEvents events;
    Desk desk(fetch, clock, events);
    desk.OnMainWindowCreated();
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(desk, clock, out, err, false);

    std::array<std::vector<Text>, 6> frames;
    for (const LotteryKind kind : kAllLotteries) {
        frames[IndexOf(kind)] = fuzz::FrameOf(desk.Table(kind));
    }

    for (std::string_view line : fuzz::SplitInput(script, "\n")) {
        // A line of a CRLF script drops its '\r', so "read\r" is still taken as the command
        // "read".
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::array<Text, 6> logsBefore;
        for (const LotteryKind kind : kAllLotteries) {
            logsBefore[IndexOf(kind)] = desk.Log(kind).KillLogText();
        }

        // ran is true when RunLine returns no value.
        const bool ran = !runner.RunLine(line).has_value();

        const std::string_view command = FirstWord(line);
        for (const LotteryKind kind : kAllLotteries) {
            const KillLog& log = desk.Log(kind);
            const Text& before = logsBefore[IndexOf(kind)];
            Require(fuzz::FrameOf(desk.Table(kind)) == frames[IndexOf(kind)],
                "no command changes a table's header row or number column");
            Require(log.LastPeriodMark() == FindTextBackward(log.KillLogText(), gbk::kPeriodMark),
                "the kill log keeps the position of its last period mark");
            // "type" is left out because it is the user's own edit, which may shorten a log.
            if (command != "type" && FindTextBackward(before, gbk::kPeriodMark) != -1) {
                Require(log.KillLogText().starts_with(before),
                    "only the user's own edit shortens a log that holds a period mark");
            }
        }
        // Only a read that ran has its cursor checked; the lottery is named by the line's second
        // word.
        if (ran && command == "read") {
            const DrawTable& table = desk.Table(*KindFromName(SecondWord(line)));
            Require(table.CurrentRow() == 1 && table.CurrentColumn() == 1, "a read leaves the cursor on (1, 1)");
        }
        // What the printing commands wrote is not kept from one line to the next.
        out.str({});
        err.str({});
    }
    return 0;
}
