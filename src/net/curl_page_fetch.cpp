#include "net/curl_page_fetch.h"

#include "readers/sources.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>
#include <vector>

namespace yanchuan {
namespace {

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
// Every request goes to the server: no cache on the way may answer it or keep it.
constexpr std::array<const char*, 3> kHeaders = {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"};
constexpr long kMaxRedirects = 5;
constexpr char kProtocols[] = "http,https";

// libcurl's global state is set up once and never torn down: the client may be
// used until the program ends.
bool GlobalInit()
{
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

// Where one response's body goes, up to its cap.
struct Body {
    Bytes bytes;
    std::size_t cap = 0;
    bool cut = false;
};

// Keeps the bytes up to the cap and ends the transfer at the first byte beyond
// it: libcurl's own size limit does not stop a body that is already coming.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* target)
{
    auto& body = *static_cast<Body*>(target);
    const std::size_t n = size * count;
    const std::size_t room = body.cap - body.bytes.size();
    if (n > room) {
        body.bytes.append(data, room);
        body.cut = true;
        return 0; // anything but n makes libcurl stop with a write error
    }
    body.bytes.append(data, n);
    return n;
}

// Every CURLcode a transfer can end with, under the cause a user is told.
FetchOutcome::Cause CauseOf(CURLcode code, bool cut, long osErrno)
{
    using Cause = FetchOutcome::Cause;
    if (cut) {
        return Cause::Cut;
    }
    switch (code) {
    case CURLE_OK:
        return Cause::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_NOT_BUILT_IN:
        return Cause::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Cause::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return osErrno == ECONNREFUSED ? Cause::Refused : Cause::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
        return Cause::TimedOut;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return Cause::Broken;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return Cause::BadReply;
    case CURLE_TOO_MANY_REDIRECTS:
        return Cause::Redirects;
    case CURLE_ABORTED_BY_CALLBACK:
        return Cause::Abandoned;
    default:
        return Cause::Other;
    }
}

FetchOutcome::Status StatusOf(CURLcode code, bool cut, long osErrno)
{
    if (cut) {
        return FetchOutcome::Status::Cut;
    }
    switch (code) {
    case CURLE_OK:
        return FetchOutcome::Status::Ok;
    case CURLE_OPERATION_TIMEDOUT:
        return FetchOutcome::Status::TimedOut;
    case CURLE_COULDNT_CONNECT:
        return osErrno == ECONNREFUSED ? FetchOutcome::Status::Refused : FetchOutcome::Status::Failed;
    default:
        return FetchOutcome::Status::Failed;
    }
}

// Sets every option once: curl_easy_reset would drop them all, so only the URL
// and the write target change from one fetch to the next.
bool Configure(CURL* h, curl_slist* headers, const FetchLimits& limits)
{
    const CURLcode codes[] = {
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L),
        curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0)),
        curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent),
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers),
        // Always direct: no proxy of our own, and none that http_proxy,
        // ALL_PROXY and the like name, for any host.
        curl_easy_setopt(h, CURLOPT_PROXY, ""),
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*"),
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kProtocols),
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols),
        // A connection serves one request: a server that answers an HTTP/1.0
        // request in HTTP/1.1 and then closes would otherwise leave a dead
        // connection for the next request, and a chain of redirects through
        // such connections runs out of retries.
        curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L),
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects),
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count())),
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count())),
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody),
    };
    return std::all_of(std::begin(codes), std::end(codes), [](CURLcode c) { return c == CURLE_OK; });
}

// While a transfer waits in place, events run at least this often.
constexpr int kEventIntervalMs = 50;
// How often started transfers are moved on while any is under way: short
// beside any draw's period, and nothing at all runs while none is.
constexpr std::chrono::milliseconds kDriveInterval {20};

NoEvents g_noEvents;

} // namespace

// One request under way: its handle, where its body goes, and how it ended;
// a started one also its caller's callback.
struct CurlPageFetch::Transfer {
    CURL* handle = nullptr;
    Body body;
    char error[CURL_ERROR_SIZE] = {};
    bool done = false;
    CURLcode code = CURLE_OK;
    FetchOutcome outcome;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    FetchDone callback;
};

// The multi handle that drives every transfer, and the easy handles kept for
// reuse: each transfer under way needs a handle of its own.
struct CurlPageFetch::Client {
    Client() = default;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client()
    {
        for (CURL* handle : idle) {
            curl_easy_cleanup(handle);
        }
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    // Makes the multi handle and the headers; false when libcurl cannot.
    bool Open()
    {
        if (!GlobalInit() || (multi = curl_multi_init()) == nullptr) {
            return false;
        }
        for (const char* header : kHeaders) {
            curl_slist* appended = curl_slist_append(headers, header);
            if (appended == nullptr) {
                return false;
            }
            headers = appended;
        }
        return true;
    }

    // An idle handle, or a new one with every option set; null when libcurl cannot.
    CURL* TakeHandle(const FetchLimits& limits)
    {
        if (!idle.empty()) {
            CURL* handle = idle.back();
            idle.pop_back();
            return handle;
        }
        CURL* handle = curl_easy_init();
        if (handle != nullptr && !Configure(handle, headers, limits)) {
            curl_easy_cleanup(handle);
            return nullptr;
        }
        return handle;
    }

    // Off the multi handle and back among the idle ones.
    void Release(CURL* handle)
    {
        curl_multi_remove_handle(multi, handle);
        idle.push_back(handle);
    }

    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    std::vector<CURL*> idle;
};

CurlPageFetch::CurlPageFetch(EventPump& events, FetchLimits limits, Timers* timers)
    : m_events(events)
    , m_limits(limits)
    , m_timers(timers)
    , m_self(std::make_shared<CurlPageFetch*>(this))
{ }

CurlPageFetch::CurlPageFetch(FetchLimits limits)
    : CurlPageFetch(g_noEvents, limits)
{ }

CurlPageFetch::~CurlPageFetch()
{
    for (const std::unique_ptr<Transfer>& transfer : m_started) {
        if (transfer->handle != nullptr) {
            m_client->Release(transfer->handle);
        }
    }
}

void CurlPageFetch::AbandonAll()
{
    m_abandoned = true;
    // Their callers hear nothing more: the program is ending.
    for (const std::unique_ptr<Transfer>& transfer : std::exchange(m_started, {})) {
        if (transfer->handle != nullptr) {
            m_client->Release(transfer->handle);
        }
    }
}

FetchedPage CurlPageFetch::Fetch(std::string_view url)
{
    Transfer transfer;
    if (!Begin(transfer, url)) {
        return Finish(transfer);
    }
    Wait(transfer);
    return Finish(transfer);
}

void CurlPageFetch::Start(std::string_view url, FetchDone done)
{
    if (m_timers == nullptr) {
        done(Fetch(url));
        return;
    }
    if (m_abandoned) {
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->callback = std::move(done);
    // One that cannot go out ends at the next drive, like any other: never
    // inside Start, where its caller is not ready to hear of it.
    if (!Begin(*transfer, url)) {
        transfer->done = true;
    }
    m_started.push_back(std::move(transfer));
    DriveAfter(std::chrono::milliseconds(0));
}

bool CurlPageFetch::Begin(Transfer& transfer, std::string_view url)
{
    transfer.outcome.url = std::string(url);
    if (m_abandoned) {
        transfer.outcome.detail = "abandoned";
        transfer.outcome.cause = FetchOutcome::Cause::Abandoned;
        return false;
    }
    if (url.empty()) {
        transfer.outcome.detail = "no URL";
        transfer.outcome.cause = FetchOutcome::Cause::BadAddress;
        return false;
    }
    // The settings refuse the same hosts, so that none they take fails here.
    if (const auto problem = UrlHostProblem(url)) {
        transfer.outcome.detail = "the host is refused: " + std::string(*problem);
        transfer.outcome.cause = FetchOutcome::Cause::BadAddress;
        return false;
    }
    if (!m_client) {
        auto client = std::make_unique<Client>();
        if (!client->Open()) {
            // Nothing is kept, so the next fetch tries again.
            transfer.outcome.detail = "the HTTP client cannot be opened";
            transfer.outcome.cause = FetchOutcome::Cause::Other;
            return false;
        }
        m_client = std::move(client);
    }
    CURL* h = m_client->TakeHandle(m_limits);
    if (h == nullptr) {
        transfer.outcome.detail = "the HTTP client cannot be opened";
        transfer.outcome.cause = FetchOutcome::Cause::Other;
        return false;
    }
    // The fragment names a place in the page, not the page.
    const std::string target(url.substr(0, url.find('#')));
    transfer.body.cap = m_limits.maxBodyBytes;
    const bool set = curl_easy_setopt(h, CURLOPT_URL, target.c_str()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer.body) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_ERRORBUFFER, transfer.error) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_PRIVATE, &transfer) == CURLE_OK;
    if (!set || curl_multi_add_handle(m_client->multi, h) != CURLM_OK) {
        m_client->idle.push_back(h);
        transfer.outcome.detail = "the URL cannot be set";
        transfer.outcome.cause = FetchOutcome::Cause::BadAddress;
        return false;
    }
    transfer.handle = h;
    return true;
}

FetchedPage CurlPageFetch::Finish(Transfer& transfer)
{
    FetchOutcome& outcome = transfer.outcome;
    FetchedPage page;
    if (transfer.handle != nullptr) {
        CURL* h = transfer.handle;
        transfer.handle = nullptr;
        long httpStatus = 0;
        long osErrno = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &httpStatus);
        curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &osErrno);
        m_client->Release(h);
        if (!transfer.done) {
            outcome.detail = "abandoned";
            outcome.cause = FetchOutcome::Cause::Abandoned;
        } else {
            outcome.httpStatus = httpStatus;
            outcome.status = StatusOf(transfer.code, transfer.body.cut, osErrno);
            outcome.cause = CauseOf(transfer.code, transfer.body.cut, osErrno);
            if (transfer.code != CURLE_OK && !transfer.body.cut) {
                outcome.detail = transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(transfer.code);
            }
            // Only the final response's body is written here, so whatever
            // failed before it leaves this empty, and a read that broke off
            // keeps what came.
            page.body = std::move(transfer.body.bytes);
        }
    }
    outcome.bytes = page.body.size();
    outcome.elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - transfer.start);
    page.outcome = std::move(outcome);
    return page;
}

void CurlPageFetch::Perform()
{
    CURLM* multi = m_client->multi;
    int running = 0;
    curl_multi_perform(multi, &running);
    // Each message is marked on its own transfer: it may be a started one, or
    // one waited for further out, in a fetch this one is nested in.
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            void* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* done = static_cast<Transfer*>(owner);
            done->done = true;
            done->code = message->data.result;
        }
    }
}

void CurlPageFetch::Wait(Transfer& transfer)
{
    while (!m_abandoned) {
        Perform();
        if (transfer.done) {
            return;
        }
        curl_multi_poll(m_client->multi, nullptr, 0, kEventIntervalMs, nullptr);
        m_events.ProcessEvents();
    }
}

void CurlPageFetch::Drive()
{
    m_driveDue = false;
    if (m_client) {
        Perform();
    }
    std::vector<std::pair<FetchDone, FetchedPage>> ended;
    for (auto it = m_started.begin(); it != m_started.end();) {
        if ((*it)->done) {
            FetchedPage page = Finish(**it);
            ended.emplace_back(std::move((*it)->callback), std::move(page));
            it = m_started.erase(it);
        } else {
            ++it;
        }
    }
    if (!m_started.empty()) {
        DriveAfter(kDriveInterval);
    }
    // Last: a caller may start its next fetch, or abandon them all.
    for (auto& [callback, page] : ended) {
        if (m_abandoned) {
            return;
        }
        callback(std::move(page));
    }
}

void CurlPageFetch::DriveAfter(std::chrono::milliseconds delay)
{
    if (m_driveDue) {
        return;
    }
    m_driveDue = true;
    m_timers->After(delay, [self = std::weak_ptr<CurlPageFetch*>(m_self)] {
        if (const std::shared_ptr<CurlPageFetch*> alive = self.lock()) {
            (*alive)->Drive();
        }
    });
}

} // namespace yanchuan
