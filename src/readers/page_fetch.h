#pragma once

#include "base/text_ops.h"

#include <optional>
#include <string>
#include <string_view>

// The one network operation: the body of the response to one GET request.
namespace yanchuan {

// The raw body of a response; unlike a text it may hold zero bytes.
using Bytes = std::string;

// What one fetch gave: the body of the response, or as much of it as came
// before the transfer broke off.
struct FetchedPage {
    Bytes body;
    bool failed = false; // the transfer did not complete

    // Nothing of a page came: refused, unreachable, timed out or closed before
    // the first byte of the body.
    bool FailedEmpty() const { return failed && body.empty(); }
};

class PageFetch {
public:
    virtual ~PageFetch() = default;
    // Never fails: a request that cannot be made gives a failed empty page, a
    // read that breaks off the bytes read so far, an error status its body.
    virtual FetchedPage Fetch(std::string_view url) = 0;
    // The program is ending: every transfer under way ends at once as failed,
    // and so does every later one.
    virtual void AbandonAll() { }

    Bytes FetchPage(std::string_view url) { return Fetch(url).body; }
};

// The bytes before the first zero byte.
Text BytesToText(std::string_view bytes);

// The page as a text, or nothing when the fetch failed before a single byte of
// the body arrived: a reader then has no page to parse.
std::optional<Text> FetchPageText(PageFetch& fetch, std::string_view url);

} // namespace yanchuan
