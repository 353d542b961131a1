#include "draw_simulator.h"

#include "draw_pages.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace yanchuan::drawsim {

namespace {

constexpr std::string_view kJson = "application/json; charset=GBK";
constexpr std::string_view kHtml = "text/html; charset=GBK";

// The lottery whose results page a request asks its source for: the page's
// path, and the one query parameter it may carry ("iType=3"), as the lottery
// description gives them to the readers.
std::optional<LotteryKind> FindPage(SourceId source, const httplib::Request& request)
{
    for (const LotteryKind kind : kAllLotteries) {
        const Lottery& lottery = LotteryOf(kind);
        const std::size_t mark = lottery.path.find('?');
        const std::string_view query = mark == std::string_view::npos ? "" : lottery.path.substr(mark + 1);
        const std::size_t equals = query.find('=');
        if (lottery.source == source && request.path == lottery.path.substr(0, mark)
            && (query.empty()
                || request.get_param_value(std::string(query.substr(0, equals)))
                    == query.substr(equals == std::string_view::npos ? query.size() : equals + 1))) {
            return kind;
        }
    }
    return std::nullopt;
}

// The offshore services' pages, which list pending draws, are JSON; the
// Chongqing portal's and the PK10 bulletin's are HTML.
std::string ContentTypeOf(LotteryKind kind) { return std::string(ListsPendingDraws(kind) ? kJson : kHtml); }

constexpr std::string_view kAddress = "127.0.0.1";
// Threads per port: requests are short, and a browser's kept-alive connection
// holds one thread at most this long.
constexpr std::size_t kThreadsPerPort = 4;
constexpr time_t kKeepAliveSeconds = 2;
// The longest stall or pending time a control may ask for.
constexpr int kMaxControlSeconds = 3600;

std::size_t Index(SourceId source) { return static_cast<std::size_t>(source); }

// The request's own bytes, with control characters masked, for a terminal.
std::string Printable(std::string text)
{
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return text;
}

template <typename T> bool ParseValue(const std::string& text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

void Answer(httplib::Response& response, int status, const std::string& text)
{
    response.status = status;
    response.set_content(text + "\n", "text/plain; charset=utf-8");
}

// Whether any page of the source lists pending draws.
bool HasPendingDraws(SourceId source)
{
    return std::ranges::any_of(
        kAllLotteries, [&](LotteryKind kind) { return LotteryOf(kind).source == source && ListsPendingDraws(kind); });
}

// The source a control names and the seconds it asks for.
struct ControlArguments {
    SourceId source;
    int seconds;
};

// The control's arguments, or nothing when it was answered with what is wrong with them.
std::optional<ControlArguments> ReadControlArguments(const httplib::Request& request, httplib::Response& response)
{
    const std::string key = request.get_param_value("source");
    const auto* source = std::ranges::find_if(kAllSources, [&](SourceId s) { return SourceKey(s) == key; });
    if (source == kAllSources.end()) {
        Answer(response, 400, "source must be indo, viet, chongqing or pk10");
        return std::nullopt;
    }
    int seconds = 0;
    if (!ParseValue(request.get_param_value("seconds"), seconds) || seconds < 0 || seconds > kMaxControlSeconds) {
        Answer(response, 400, "seconds must be a whole number from 0 to " + std::to_string(kMaxControlSeconds));
        return std::nullopt;
    }
    return ControlArguments {*source, seconds};
}

} // namespace

struct DrawSimulator::Impl {
    explicit Impl(SimulatorOptions opts)
        : options(opts)
        , book(opts.seed)
        , manualNow(ToSimTime(SystemClock().CurrentTime()))
    {
        pendingSeconds.fill(opts.pendingSeconds);
    }

    SimTime CurrentTime() const
    {
        if (!options.manualClock) {
            return ToSimTime(SystemClock().CurrentTime());
        }
        const std::lock_guard lock(mutex);
        return manualNow;
    }

    bool NextRequestFails()
    {
        const std::lock_guard lock(mutex);
        if (failureRate <= 0) {
            return false;
        }
        // 53 random bits as a fraction in [0, 1), the same on every platform.
        return static_cast<double>(failures() >> 11) * 0x1.0p-53 < failureRate;
    }

    // Waits while the source is stalled, or until the simulator stops: how
    // long it held the request, or nothing when the source was not stalled.
    std::optional<std::chrono::seconds> HoldWhileStalled(SourceId source)
    {
        const auto arrival = std::chrono::steady_clock::now();
        std::unique_lock lock(stallMutex);
        if (stopping || arrival >= stalledUntil[Index(source)]) {
            return std::nullopt;
        }
        // Each wait ends by the stall's end as it stands, which a control may move.
        while (!stopping && std::chrono::steady_clock::now() < stalledUntil[Index(source)]) {
            stallChanged.wait_until(lock, stalledUntil[Index(source)]);
        }
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - arrival);
    }

    int PendingSeconds(SourceId source) const
    {
        const std::lock_guard lock(mutex);
        return pendingSeconds[Index(source)];
    }

    bool SetPending(SourceId source, std::chrono::seconds duration)
    {
        if (!HasPendingDraws(source)) {
            return false;
        }
        const std::lock_guard lock(mutex);
        pendingSeconds[Index(source)] = static_cast<int>(duration.count());
        return true;
    }

    void SetStall(SourceId source, std::chrono::seconds duration)
    {
        {
            const std::lock_guard lock(stallMutex);
            stalledUntil[Index(source)] = std::chrono::steady_clock::now() + duration;
        }
        stallChanged.notify_all();
    }

    void Handle(SourceId source, const httplib::Request& request, httplib::Response& response);
    void ControlNow(const httplib::Request& request, httplib::Response& response);
    void ControlFail(const httplib::Request& request, httplib::Response& response);
    void ControlStall(const httplib::Request& request, httplib::Response& response);
    void ControlPending(const httplib::Request& request, httplib::Response& response);

    SimulatorOptions options;
    DrawBook book;

    mutable std::mutex mutex; // guards the manual clock, the failures and the pending times
    SimTime manualNow;
    std::array<int, 4> pendingSeconds {}; // by source
    double failureRate = 0;
    std::mt19937_64 failures;

    std::mutex stallMutex; // guards the stalls and the stopping flag
    std::condition_variable stallChanged;
    std::array<std::chrono::steady_clock::time_point, 4> stalledUntil {};
    bool stopping = false;

    std::mutex logMutex;
    std::function<void(const std::string&)> log;

    std::array<std::unique_ptr<httplib::Server>, 4> servers;
    std::array<std::uint16_t, 4> ports {};
    std::vector<std::thread> threads;
};

void DrawSimulator::Impl::Handle(SourceId source, const httplib::Request& request, httplib::Response& response)
{
    // Stamped with its arrival, so that a held request is told by the second its
    // client asked in.
    const SimTime arrival = CurrentTime();
    std::string outcome;
    std::string held;
    if (request.path.starts_with("/_sim/")) {
        // The controls answer on every port, a stalled one too.
    } else if (const auto waited = HoldWhileStalled(source)) {
        held = "held " + std::to_string(waited->count()) + " s, ";
    }
    if (request.path == "/_sim/now") {
        ControlNow(request, response);
    } else if (request.path == "/_sim/fail") {
        ControlFail(request, response);
    } else if (request.path == "/_sim/stall") {
        ControlStall(request, response);
    } else if (request.path == "/_sim/pending") {
        ControlPending(request, response);
    } else if (const std::optional<LotteryKind> kind = FindPage(source, request)) {
        const SimTime now = CurrentTime();
        const int pendingFor = PendingSeconds(source);
        std::string page = RenderPage(book, *kind, now, pendingFor);
        // Which draw a read could show in its first row, for a soak to count;
        // and a reader fetches a pending page again: the mark tells those
        // fetches from a second read.
        const std::string shown = " newest " + PeriodText(NewestShown(book, *kind, now, pendingFor))
            + (ShowsPending(book, *kind, now, pendingFor) ? " pending" : "");
        if (NextRequestFails()) {
            // The head goes out, then the connection closes before the body.
            response.set_content_provider(
                page.size(), ContentTypeOf(*kind), [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            outcome = "dropped";
        } else {
            response.status = 200;
            response.set_content(std::move(page), ContentTypeOf(*kind));
            outcome = "200 " + std::to_string(response.body.size()) + " bytes" + shown;
        }
    } else {
        Answer(response, 404, "not found");
    }
    if (outcome.empty()) {
        outcome = std::to_string(response.status) + " " + std::to_string(response.body.size()) + " bytes";
    }

    // A control's line reads the clock again, as it may just have set it.
    const SimTime stamp = held.empty() ? CurrentTime() : arrival;
    const std::string line = DateTimeText(ToDateTime(stamp)) + " " + std::string(SourceKey(source)) + " "
        + request.method + " " + Printable(request.target) + " " + held + outcome;
    const std::lock_guard lock(logMutex);
    if (log) {
        log(line);
    }
}

void DrawSimulator::Impl::ControlNow(const httplib::Request& request, httplib::Response& response)
{
    if (!request.has_param("t")) {
        Answer(response, 200, DateTimeText(ToDateTime(CurrentTime())));
        return;
    }
    if (!options.manualClock) {
        Answer(response, 409, "the clock is real: start with --clock manual to set it");
        return;
    }
    const std::optional<DateTime> time = ParseDateTime(request.get_param_value("t"), "T ");
    if (!time) {
        Answer(response, 400, "t must be a time YYYY-MM-DDTHH:MM:SS");
        return;
    }
    {
        const std::lock_guard lock(mutex);
        manualNow = ToSimTime(*time);
    }
    Answer(response, 200, DateTimeText(*time));
}

void DrawSimulator::Impl::ControlFail(const httplib::Request& request, httplib::Response& response)
{
    double rate = 0;
    std::uint64_t seed = 1;
    if (!ParseValue(request.get_param_value("rate"), rate) || !(rate >= 0 && rate <= 1)) {
        Answer(response, 400, "rate must be a number from 0 to 1");
        return;
    }
    if (request.has_param("seed") && !ParseValue(request.get_param_value("seed"), seed)) {
        Answer(response, 400, "seed must be a whole number");
        return;
    }
    {
        const std::lock_guard lock(mutex);
        failureRate = rate;
        failures.seed(seed);
    }
    Answer(response, 200, "failing " + request.get_param_value("rate") + " of page requests");
}

void DrawSimulator::Impl::ControlStall(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<ControlArguments> control = ReadControlArguments(request, response);
    if (!control) {
        return;
    }
    SetStall(control->source, std::chrono::seconds(control->seconds));
    Answer(response, 200,
        "holding " + std::string(SourceKey(control->source)) + " for " + std::to_string(control->seconds) + " s");
}

void DrawSimulator::Impl::ControlPending(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<ControlArguments> control = ReadControlArguments(request, response);
    if (!control) {
        return;
    }
    const std::string key(SourceKey(control->source));
    if (!SetPending(control->source, std::chrono::seconds(control->seconds))) {
        Answer(response, 400, key + "'s pages list no pending draws");
        return;
    }
    Answer(response, 200, key + " shows its newest draws as pending for " + std::to_string(control->seconds) + " s");
}

DrawSimulator::DrawSimulator(SimulatorOptions options)
    : m_impl(std::make_unique<Impl>(options))
{ }

DrawSimulator::~DrawSimulator() { Stop(); }

void DrawSimulator::SetRequestLog(std::function<void(const std::string&)> log)
{
    const std::lock_guard lock(m_impl->logMutex);
    m_impl->log = std::move(log);
}

std::optional<std::string> DrawSimulator::Start()
{
    Impl& impl = *m_impl;
    for (const SourceId source : kAllSources) {
        auto server = std::make_unique<httplib::Server>();
        server->new_task_queue = [] { return new httplib::ThreadPool(kThreadsPerPort); };
        server->set_keep_alive_timeout(kKeepAliveSeconds);
        // Without the library's SO_REUSEPORT, so that a second simulator on the
        // same ports fails instead of sharing them.
        server->set_socket_options([](socket_t socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        server->Get(".*", [&impl, source](const httplib::Request& request, httplib::Response& response) {
            impl.Handle(source, request, response);
        });
        const std::uint16_t wanted = impl.options.ports[Index(source)];
        int port = wanted;
        if (wanted == 0) {
            port = server->bind_to_any_port(std::string(kAddress));
        } else if (!server->bind_to_port(std::string(kAddress), wanted)) {
            port = -1;
        }
        if (port <= 0) {
            impl.servers = {};
            return "cannot listen on " + std::string(kAddress) + ":" + std::to_string(wanted) + " for "
                + std::string(SourceKey(source));
        }
        impl.ports[Index(source)] = static_cast<std::uint16_t>(port);
        impl.servers[Index(source)] = std::move(server);
    }
    for (auto& server : impl.servers) {
        httplib::Server& s = *server;
        impl.threads.emplace_back([&s] { s.listen_after_bind(); });
        // stop() does nothing until the loop runs; connections that come
        // before then wait in the listen queue.
        while (!s.is_running()) {
            std::this_thread::yield();
        }
    }
    return std::nullopt;
}

void DrawSimulator::Stop()
{
    // Held requests go first, so that the serving threads can end.
    {
        const std::lock_guard lock(m_impl->stallMutex);
        m_impl->stopping = true;
    }
    m_impl->stallChanged.notify_all();
    for (auto& server : m_impl->servers) {
        if (server) {
            server->stop();
        }
    }
    for (std::thread& thread : m_impl->threads) {
        thread.join();
    }
    m_impl->threads.clear();
    m_impl->servers = {};
}

std::uint16_t DrawSimulator::Port(SourceId source) const { return m_impl->ports[Index(source)]; }

bool DrawSimulator::SetNow(const DateTime& now)
{
    if (!m_impl->options.manualClock) {
        return false;
    }
    const std::lock_guard lock(m_impl->mutex);
    m_impl->manualNow = ToSimTime(now);
    return true;
}

DateTime DrawSimulator::Now() const { return ToDateTime(m_impl->CurrentTime()); }

void DrawSimulator::SetFailures(double rate, std::uint64_t seed)
{
    const std::lock_guard lock(m_impl->mutex);
    m_impl->failureRate = rate;
    m_impl->failures.seed(seed);
}

void DrawSimulator::Stall(SourceId source, std::chrono::seconds duration) { m_impl->SetStall(source, duration); }

bool DrawSimulator::SetPending(SourceId source, std::chrono::seconds duration)
{
    return m_impl->SetPending(source, duration);
}

const DrawBook& DrawSimulator::Book() const { return m_impl->book; }

std::string PortsLine(const DrawSimulator& simulator)
{
    std::string line = "ports";
    for (const SourceId source : kAllSources) {
        line += " " + std::string(SourceKey(source)) + "=" + std::to_string(simulator.Port(source));
    }
    return line;
}

std::optional<std::array<int, 4>> ParsePortsLine(std::string_view line)
{
    constexpr std::string_view kStart = "ports";
    if (!line.starts_with(kStart)) {
        return std::nullopt;
    }
    line.remove_prefix(kStart.size());
    std::array<int, 4> ports {};
    for (const SourceId source : kAllSources) {
        const std::string key = " " + std::string(SourceKey(source)) + "=";
        if (!line.starts_with(key)) {
            return std::nullopt;
        }
        line.remove_prefix(key.size());
        int& port = ports[static_cast<std::size_t>(source)];
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), port);
        if (error != std::errc() || port < 0) {
            return std::nullopt;
        }
        line.remove_prefix(static_cast<std::size_t>(end - line.data()));
    }
    // The line as read may keep its line end.
    return line.find_first_not_of(" \r\n") == std::string_view::npos ? std::optional(ports) : std::nullopt;
}

} // namespace yanchuan::drawsim
