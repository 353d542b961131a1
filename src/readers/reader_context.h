#pragma once

#include "readers/events.h"
#include "readers/page_fetch.h"

#include <chrono>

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

} // namespace yanchuan
