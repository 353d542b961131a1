/*
 * Carries out PageRead's steps: each call records the start time, the fetch count or the newest
 * page, and answers with what the driver must do next.
 */
#include "readers/page_read.h"

#include <utility>

namespace yanchuan {

PageRead::PageRead(Text url, PendingTest pending, ReadPacing pacing)
    : m_url(std::move(url))
    , m_pending(pending)
    , m_pacing(pacing)
{ }

PageRead::Next PageRead::Begin(TimePoint now)
{
    m_firstFetch = now;
    m_fetches = 1;
    return Next::Fetch;
}

PageRead::Next PageRead::Fetched(const FetchedPage& page, TimePoint now)
{
    if (!page.FailedEmpty()) {
        m_page = BytesToText(page.body);
        m_havePage = true;
    }
    // With no page yet the read always tries again; with one, only a pending test that still sees
    // the draw pending asks for another fetch.
    const bool again = !m_havePage || (m_pending != nullptr && m_pending(m_page));
    if (!again || m_fetches >= m_pacing.maxFetches || TimeIsUp(now)) {
        return End();
    }
    return Next::Pause;
}

PageRead::Next PageRead::Paused(TimePoint now)
{
    if (TimeIsUp(now)) {
        return End();
    }
    ++m_fetches;
    return Next::Fetch;
}

} // namespace yanchuan
