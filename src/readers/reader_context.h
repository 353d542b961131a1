#pragma once

#include "base/events.h"
#include "model/draw_table.h"
#include "readers/page_fetch.h"
#include "readers/page_read.h"

#include <chrono>
#include <functional>
#include <string_view>

namespace yanchuan {

// How a read ended: with the page's draws written, with the table kept because
// no fetch brought anything of a page, or cut short because the program is
// ending.
enum class ReadResult { Refreshed, FetchFailed, Abandoned };

// What a reader needs besides its table and its host: the page fetch, the event
// pump, and how it paces its fetches.
struct ReaderContext {
    PageFetch& fetch;
    EventPump& events;
    ReadPacing pacing {};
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

// How a read ends when no fetch brought anything of a page: the draws shown
// stay, and the cursor still goes to row 1, as after any read.
ReadResult KeepTable(DrawTable& table);

// Parses a page that arrived into the table.
using PageParse = std::function<ReadResult(const Text& page)>;

// A whole read in place on the one thread: waiting events first, then the
// read's fetches, each waited for where it stands (waiting events run inside
// the fetch and the pause), then the parse of the last page that arrived.
ReadResult ReadInPlace(
    std::string_view url, PageRead::PendingTest pending, DrawTable& table, ReaderContext& ctx, const PageParse& parse);

} // namespace yanchuan
