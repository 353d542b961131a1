#pragma once

#include "base/events.h"
#include "readers/page_fetch.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The page fetch over libcurl, for the front ends. It lives outside the core,
// which sees only PageFetch.
namespace yanchuan {

// The bounds that keep a dead or hostile server from holding the window's
// thread or its memory for long.
struct FetchLimits {
    std::chrono::milliseconds connectTimeout {5000};
    std::chrono::milliseconds totalTimeout {20000};
    // The first this many bytes of a longer body are kept.
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
};

// One GET over HTTP/1.0 with a fixed user agent, no caching, no proxy and at
// most five redirects, to http or https only. Started fetches run side by
// side on one multi handle, looked after from the front end's event loop
// through its timers, each with its own time-outs, and never hold the thread.
// A fetch waited for in place does not hold it either: it lets the front
// end's pending events run at least every 50 ms, and a handler that runs there
// may fetch too. The client, opened by the first fetch, serves every fetch of
// the object's life.
class CurlPageFetch final : public PageFetch {
public:
    // `timers` drive started fetches; without them a started fetch is waited
    // for in place.
    explicit CurlPageFetch(EventPump& events, FetchLimits limits = {}, Timers* timers = nullptr);
    // For a program with no events to handle while it waits.
    explicit CurlPageFetch(FetchLimits limits = {});
    ~CurlPageFetch() override;
    CurlPageFetch(const CurlPageFetch&) = delete;
    CurlPageFetch& operator=(const CurlPageFetch&) = delete;

    FetchedPage Fetch(std::string_view url) override;
    void Start(std::string_view url, FetchDone done) override;
    void AbandonAll() override;

private:
    struct Client;
    struct Transfer;

    // Puts the transfer on the multi handle; false, with the outcome's detail
    // set, when it cannot go out.
    bool Begin(Transfer& transfer, std::string_view url);
    // Takes the ended transfer off the multi handle and makes its page.
    FetchedPage Finish(Transfer& transfer);
    // Moves every transfer on and marks those that ended.
    void Perform();
    // Waits for the transfer's end, letting events run meanwhile.
    void Wait(Transfer& transfer);
    // Hands the started fetches that ended to their callers, and comes back
    // while any is still under way.
    void Drive();
    void DriveAfter(std::chrono::milliseconds delay);

    EventPump& m_events;
    FetchLimits m_limits;
    Timers* m_timers;
    std::unique_ptr<Client> m_client;
    std::vector<std::unique_ptr<Transfer>> m_started;
    bool m_driveDue = false;
    bool m_abandoned = false;
    // Lets a timer that outlives the fetch know it has gone.
    std::shared_ptr<CurlPageFetch*> m_self;
};

} // namespace yanchuan
