/*
 * Turns fetch results into text: DescribeOutcome renders a FetchOutcome as one short line,
 * WholePage builds the successful outcome for a body already in hand, and FetchPageText runs a
 * blocking Fetch and cuts its body at the first zero byte.
 */
#include "readers/page_fetch.h"

#include <string>

namespace yanchuan {

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

std::string SizeText(std::size_t bytes)
{
    // Only whole mebibytes are shown as such: 2097152 gives "2 MiB", while 1500000 gives "1500000
    // bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) {
        return std::to_string(bytes / kMiB) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

} // namespace

std::string DescribeOutcome(const FetchOutcome& outcome)
{
    const std::string ms = std::to_string(outcome.elapsed.count()) + " ms";
    // Empty unless some bytes came, so a timeout or failure that read nothing ends without a size.
    const std::string read = outcome.bytes > 0 ? ", " + SizeText(outcome.bytes) + " read" : "";
    switch (outcome.status) {
    case FetchOutcome::Status::Ok:
        if (outcome.httpStatus >= 200 && outcome.httpStatus < 300) {
            return "ok " + std::to_string(outcome.bytes) + " bytes in " + ms;
        }
        return "HTTP " + std::to_string(outcome.httpStatus) + ", " + std::to_string(outcome.bytes) + " bytes";
    case FetchOutcome::Status::Refused:
        return "refused";
    case FetchOutcome::Status::TimedOut:
        return "timed out after " + ms + read;
    case FetchOutcome::Status::Cut:
        return "cut at " + SizeText(outcome.bytes);
    case FetchOutcome::Status::Failed:
        break;
    }
    // Reached by Failed through the break, and by any status value outside the listed cases.
    return "failed: " + outcome.detail + read;
}

FetchedPage WholePage(std::string_view url, Bytes body)
{
    FetchedPage page;
    // The size is read from `body` here, before the next line moves it away.
    page.outcome = {std::string(url), FetchOutcome::Status::Ok, 200, body.size(), {}, {}};
    page.body = std::move(body);
    return page;
}

Text BytesToText(std::string_view bytes) { return Text(bytes.substr(0, bytes.find('\0'))); }

std::optional<Text> FetchPageText(PageFetch& fetch, std::string_view url)
{
    const FetchedPage page = fetch.Fetch(url);
    // A partial body of a failed fetch, and an empty body of an Ok one, still give a text.
    if (page.FailedEmpty()) {
        return std::nullopt;
    }
    return BytesToText(page.body);
}

} // namespace yanchuan
