#pragma once

#include "base/events.h"
#include "readers/page_fetch.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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
// most five redirects, to http or https only. A fetch does not hold the
// thread while it waits for the network: it lets the front end's pending
// events run at least every 50 ms, so the window repaints, the clock ticks and
// a rule that falls due runs nested, and a handler that runs there may fetch
// too. The client, opened by the first fetch, serves every fetch of the
// object's life.
class CurlPageFetch final : public PageFetch {
public:
    explicit CurlPageFetch(EventPump& events, FetchLimits limits = {});
    // For a program with no events to handle while it waits.
    explicit CurlPageFetch(FetchLimits limits = {});
    ~CurlPageFetch() override;
    CurlPageFetch(const CurlPageFetch&) = delete;
    CurlPageFetch& operator=(const CurlPageFetch&) = delete;

    FetchedPage Fetch(std::string_view url) override;
    void AbandonAll() override;

private:
    struct Client;
    struct Transfer;

    FetchedPage Perform(std::string_view url, FetchOutcome& outcome);
    // Waits for the transfer's end, letting events run meanwhile.
    void Wait(Transfer& transfer);

    EventPump& m_events;
    FetchLimits m_limits;
    std::unique_ptr<Client> m_client;
    bool m_abandoned = false;
};

} // namespace yanchuan
