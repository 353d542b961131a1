#include "readers/page_fetch.h"

namespace yanchuan {

Text BytesToText(std::string_view bytes) { return Text(bytes.substr(0, bytes.find('\0'))); }

std::optional<Text> FetchPageText(PageFetch& fetch, std::string_view url)
{
    const FetchedPage page = fetch.Fetch(url);
    if (page.FailedEmpty()) {
        return std::nullopt;
    }
    return BytesToText(page.body);
}

} // namespace yanchuan
