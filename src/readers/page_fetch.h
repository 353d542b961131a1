#pragma once

#include "base/text_ops.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The one network operation: the body of the response to one GET request.
namespace yanchuan {

// The raw body of a response; unlike a text it may hold zero bytes.
using Bytes = std::string;

// How one fetch ended, for the user: the readers see only the page.
struct FetchOutcome {
    enum class Status { Ok, Refused, TimedOut, Cut, Failed };
    // Why a fetch brought no whole response, as a user is told it: each of
    // the HTTP client's errors falls under one of these.
    enum class Cause {
        None,
        BadAddress, // the URL or its host cannot be fetched from
        HostNotFound,
        Refused,
        Unreachable, // no connection for another reason
        TimedOut,
        Broken, // the connection broke off, or the server closed it unanswered
        BadReply, // the server's answer was no HTTP response
        Redirects, // too many redirects, or one to another protocol
        Cut, // the body was larger than the cap
        Abandoned, // the program was ending
        Other, // the client itself failed: memory, set-up
    };

    std::string url;
    Status status = Status::Failed;
    long httpStatus = 0; // of the last response; 0 when none came
    std::size_t bytes = 0; // the bytes the fetch returned
    std::chrono::milliseconds elapsed {0};
    std::string detail; // why it failed, when it did, in the client's own words
    Cause cause = Cause::None;

    // A whole response with a status of success.
    bool Succeeded() const { return status == Status::Ok && httpStatus >= 200 && httpStatus < 300; }
};

// A short line such as "ok 1234 bytes in 12 ms", "HTTP 404, 120 bytes" or "refused".
std::string DescribeOutcome(const FetchOutcome& outcome);

// What one fetch gave: the body of the response, or as much of it as came
// before the transfer broke off, and how the transfer ended.
struct FetchedPage {
    Bytes body;
    FetchOutcome outcome;

    // Nothing of a page came: refused, unreachable, timed out or closed before
    // the first byte of the body.
    bool FailedEmpty() const { return outcome.status != FetchOutcome::Status::Ok && body.empty(); }
};

// A page that came whole with a status of success.
FetchedPage WholePage(std::string_view url, Bytes body);

using FetchDone = std::function<void(FetchedPage)>;

class PageFetch {
public:
    virtual ~PageFetch() = default;
    // Never fails: a request that cannot be made gives a failed empty page, a
    // read that breaks off the bytes read so far, an error status its body.
    virtual FetchedPage Fetch(std::string_view url) = 0;
    // The same fetch without waiting for it: `done` is called with the page on
    // this thread once the fetch ends, from the front end's event loop, and not
    // at all once the fetch is abandoned. A fetch that can only wait (the
    // default) calls it before returning.
    virtual void Start(std::string_view url, FetchDone done) { done(Fetch(url)); }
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
