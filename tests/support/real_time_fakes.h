#pragma once

#include "base/events.h"
#include "readers/page_fetch.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yanchuan::testing {

// Timers on a fake monotonic clock that moves only when the test says: each
// callback runs as its time comes, in the order of its time and then of its
// request, as an event loop would run it.
class FakeTimers final : public Timers {
public:
    TimePoint Now() const override { return m_now; }
    void After(std::chrono::milliseconds delay, std::function<void()> callback) override
    {
        m_due.push_back({m_now + delay, m_requests++, std::move(callback)});
    }

    void Advance(std::chrono::milliseconds duration)
    {
        const TimePoint end = m_now + duration;
        for (;;) {
            const auto next = std::min_element(m_due.begin(), m_due.end(),
                [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.request < b.request; });
            if (next == m_due.end() || next->at > end) {
                break;
            }
            m_now = next->at;
            const std::function<void()> callback = std::move(next->callback);
            m_due.erase(next);
            callback();
        }
        m_now = end;
    }
    // Runs what is due now, and what that makes due now.
    void RunDue() { Advance(std::chrono::milliseconds(0)); }

private:
    struct Due {
        TimePoint at;
        std::uint64_t request;
        std::function<void()> callback;
    };

    TimePoint m_now {};
    std::uint64_t m_requests = 0;
    std::vector<Due> m_due;
};

// Fetches that end when the test answers them, the way a service answers
// whenever it does; none is ever waited for in place.
class HeldFetch final : public PageFetch {
public:
    FetchedPage Fetch(std::string_view url) override
    {
        m_waitedInPlace.emplace_back(url);
        return {};
    }
    void Start(std::string_view url, FetchDone done) override
    {
        m_started.emplace_back(url);
        m_waiting.push_back({std::string(url), std::move(done)});
    }
    void AbandonAll() override { m_waiting.clear(); }

    // The URLs of the fetches under way, oldest first.
    std::vector<std::string> Waiting() const
    {
        std::vector<std::string> urls;
        for (const auto& fetch : m_waiting) {
            urls.push_back(fetch.url);
        }
        return urls;
    }
    // Ends the oldest fetch of the URL with the page; false when none waits.
    bool Answer(std::string_view url, FetchedPage page)
    {
        const auto found
            = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Pending& w) { return w.url == url; });
        if (found == m_waiting.end()) {
            return false;
        }
        const FetchDone done = std::move(found->done);
        m_waiting.erase(found);
        done(std::move(page));
        return true;
    }
    bool Answer(std::string_view url, Bytes body) { return Answer(url, WholePage(url, std::move(body))); }
    // Ends it as a dropped request: refused, nothing of a page.
    bool Drop(std::string_view url)
    {
        FetchedPage refused;
        refused.outcome.url = std::string(url);
        refused.outcome.status = FetchOutcome::Status::Refused;
        return Answer(url, std::move(refused));
    }
    // Counts from here on.
    void ForgetStarted() { m_started.clear(); }
    int Started(std::string_view url) const
    {
        return static_cast<int>(std::count(m_started.begin(), m_started.end(), url));
    }
    const std::vector<std::string>& WaitedInPlace() const { return m_waitedInPlace; }

private:
    struct Pending {
        std::string url;
        FetchDone done;
    };

    std::vector<Pending> m_waiting;
    std::vector<std::string> m_started;
    std::vector<std::string> m_waitedInPlace;
};

} // namespace yanchuan::testing
