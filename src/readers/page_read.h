#pragma once

#include "base/text_ops.h"
#include "readers/page_fetch.h"

#include <chrono>

namespace yanchuan {

// How a read paces and bounds its fetches.
struct ReadPacing {
    // The pause before each fetch after the first.
    std::chrono::milliseconds pause {0};
    // At most this many fetches in one read.
    int maxFetches = 60;
    // No fetch starts once this long has passed since the read's first fetch began.
    std::chrono::milliseconds bound {30000};
};

// The fetches of one read, as a machine its driver runs: it says what to do
// next, the driver does it (fetch, pause, parse) and reports back. A read
// fetches its page again, after a pause, for as long as no page has arrived
// (every fetch so far failed empty) or the last page that arrived still shows
// a pending draw; a fetch that fails empty never replaces a page that came
// before it. When the count or the time is up, the last page that arrived is
// parsed, or, when none did, the table is kept. The machine waits for nothing
// itself, so the same read runs in place on one thread or side by side with
// others, driven by its fetch's end and a timer.
class PageRead final {
public:
    enum class Next { Fetch, Pause, Parse, KeepTable };
    using TimePoint = std::chrono::steady_clock::time_point;
    // Whether a page still shows its newest draw as pending; none for a
    // reader whose pages never do.
    using PendingTest = bool (*)(const Text& page);

    PageRead(Text url, PendingTest pending, ReadPacing pacing);

    const Text& Url() const { return m_url; }
    std::chrono::milliseconds PauseLength() const { return m_pacing.pause; }
    // The first fetch.
    Next Begin(TimePoint now);
    // A fetch has ended with this page.
    Next Fetched(const FetchedPage& page, TimePoint now);
    // The pause before the next fetch has passed.
    Next Paused(TimePoint now);
    // The last page that arrived, to parse once the machine says so.
    const Text& Page() const { return m_page; }
    int Fetches() const { return m_fetches; }

private:
    bool TimeIsUp(TimePoint now) const { return now - m_firstFetch >= m_pacing.bound; }
    Next End() const { return m_havePage ? Next::Parse : Next::KeepTable; }

    Text m_url;
    PendingTest m_pending;
    ReadPacing m_pacing;
    TimePoint m_firstFetch {};
    int m_fetches = 0;
    bool m_havePage = false;
    Text m_page;
};

} // namespace yanchuan
