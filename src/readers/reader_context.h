#pragma once

#include "base/events.h"
#include "model/draw_table.h"
#include "readers/page_fetch.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace yanchuan {

// How a read ended: with the page's draws written, with the table kept because
// the fetch brought nothing of a page, or cut short because the program is
// ending.
enum class ReadResult { Refreshed, FetchFailed, Abandoned };

// What a reader needs besides its table and its host: the page fetch, the event
// pump, and how it waits while a page still shows a pending draw.
struct ReaderContext {
    PageFetch& fetch;
    EventPump& events;
    // The pause between two fetches of a page that still shows the pending draw.
    std::chrono::milliseconds pendingPause {0};
    // At most this many fetches in one read; then the last page is parsed.
    int maxFetches = 60;
    // No fetch for a pending draw starts once this long has passed since the
    // read's first fetch began.
    std::chrono::milliseconds pendingBound {30000};
    // Set once the program is ending: a read writes nothing more.
    const bool* abandoned = nullptr;

    bool Abandoned() const { return abandoned != nullptr && *abandoned; }
    // Lets waiting events run; false when the read must stop.
    bool LetEventsRun()
    {
        events.ProcessEvents();
        return !Abandoned();
    }
};

// How a read ends when its fetch has come back with no page to parse: the
// program is ending, or the fetch brought nothing of a page and the draws
// shown stay (the cursor still goes to row 1, as after any read). Nothing when
// there is a page to parse.
std::optional<ReadResult> EndWithoutPage(
    const std::optional<Text>& fetched, DrawTable& table, const ReaderContext& ctx);

// The first steps of a read that fetches its page once: waiting events, then
// the page into `page`; or how the read ends when there is none to parse.
std::optional<ReadResult> FetchPageOnce(std::string_view url, DrawTable& table, ReaderContext& ctx, Text& page);

} // namespace yanchuan
