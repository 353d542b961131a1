#pragma once

#include "readers/page_fetch.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace yanchuan::testing {

// Serves canned pages per URL and counts the fetches. Each fetch of a URL takes
// its next page, and the last one again once they run out; a URL without pages
// fails empty, like a host that cannot be reached. It needs no test framework,
// so GoogleTest and QtTest tests both use it.
class FakeFetch final : public PageFetch {
public:
    // Replaces the URL's pages; the next fetch takes the first of them.
    void Serve(const std::string& url, std::vector<Bytes> pages) { m_served[url] = {std::move(pages), 0}; }

    FetchedPage Fetch(std::string_view url) override
    {
        ++m_fetches[std::string(url)];
        const auto found = m_served.find(std::string(url));
        if (found == m_served.end() || found->second.pages.empty()) {
            return {};
        }
        Served& served = found->second;
        const std::size_t n = std::min(served.next++, served.pages.size() - 1);
        return WholePage(url, served.pages[n]);
    }

    int Fetches(const std::string& url) const
    {
        const auto found = m_fetches.find(url);
        return found == m_fetches.end() ? 0 : found->second;
    }

private:
    struct Served {
        std::vector<Bytes> pages;
        std::size_t next;
    };

    std::map<std::string, Served> m_served;
    std::map<std::string, int> m_fetches;
};

} // namespace yanchuan::testing
