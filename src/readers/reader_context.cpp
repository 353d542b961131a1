/*
 * Drives one PageRead to its end on the calling thread, doing each fetch and pause it asks for and
 * checking for abandonment after every wait, then parses the last page or keeps the table.
 */
#include "readers/reader_context.h"

namespace yanchuan {

ReadResult KeepTable(DrawTable& table)
{
    table.SetCursor(1, 1);
    return ReadResult::FetchFailed;
}

ReadResult ReadInPlace(
    std::string_view url, PageRead::PendingTest pending, DrawTable& table, ReaderContext& ctx, const PageParse& parse)
{
    using Clock = std::chrono::steady_clock;
    if (!ctx.LetEventsRun()) {
        return ReadResult::Abandoned;
    }
    PageRead read {Text(url), pending, ctx.pacing};
    PageRead::Next next = read.Begin(Clock::now());
    // Begin always answers Fetch, and the loop is left only through a return.
    for (;;) {
        switch (next) {
        case PageRead::Next::Fetch: {
            const FetchedPage page = ctx.fetch.Fetch(read.Url());
            // Checked after the fetch because events run inside it; a page that arrives once the
            // program is ending is dropped unparsed.
            if (ctx.Abandoned()) {
                return ReadResult::Abandoned;
            }
            next = read.Fetched(page, Clock::now());
            break;
        }
        case PageRead::Next::Pause:
            ctx.events.Pause(read.PauseLength());
            if (!ctx.LetEventsRun()) {
                return ReadResult::Abandoned;
            }
            next = read.Paused(Clock::now());
            break;
        case PageRead::Next::Parse:
            return parse(read.Page());
        case PageRead::Next::KeepTable:
            return KeepTable(table);
        }
    }
}

} // namespace yanchuan
