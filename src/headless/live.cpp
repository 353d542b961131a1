#include "headless/live.h"

#include "base/messages.h"
#include "codec/gbk_codec.h"
#include "headless/escape.h"
#include "net/curl_page_fetch.h"
#include "qt/qt_event_pump.h"
#include "qt/qt_timers.h"
#include "qt/second_ticker.h"
#include "settings/sources_file.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace yanchuan {

class LivePrinter::TableWatch final : public DrawTableObserver {
public:
    TableWatch(LivePrinter& printer, LotteryKind kind)
        : m_printer(printer)
        , m_kind(kind)
    {
        m_printer.m_desk.Table(m_kind).AddObserver(this);
    }
    ~TableWatch() override { m_printer.m_desk.Table(m_kind).RemoveObserver(this); }

    void CellTextChanged(int row, int) override { m_dirtyRows.insert(row); }
    void CursorChanged() override { Flush(); }

    void Flush()
    {
        const std::set<int> rows = std::exchange(m_dirtyRows, {});
        for (const int row : rows) {
            m_printer.PrintRow(m_kind, row);
        }
    }

private:
    LivePrinter& m_printer;
    LotteryKind m_kind;
    std::set<int> m_dirtyRows;
};

class LivePrinter::LogWatch final : public KillLogObserver {
public:
    LogWatch(LivePrinter& printer, LotteryKind kind)
        : m_printer(printer)
        , m_kind(kind)
    {
        m_printer.m_desk.Log(m_kind).AddObserver(this);
    }
    ~LogWatch() override { m_printer.m_desk.Log(m_kind).RemoveObserver(this); }

    void TextAppended(std::string_view appended) override { m_printer.PrintLog(m_kind, "+", appended); }
    void TextReplaced(bool) override { m_printer.PrintLog(m_kind, "=", m_printer.m_desk.Log(m_kind).KillLogText()); }

private:
    LivePrinter& m_printer;
    LotteryKind m_kind;
};

void LivePrinter::RecordChanged(LotteryKind kind) { PrintRecord(kind); }

void LivePrinter::PrintRecord(LotteryKind kind)
{
    Text description = DescribeSession(m_desk.SessionRecord(kind));
    if (const std::optional<LedgerTally> whole = m_desk.HistoryRecord(kind)) {
        description = JoinTexts(description, "    ", DescribeAllTime(*whole));
    }
    Text& described = m_described[IndexOf(kind)];
    if (description != described) {
        m_err << KindName(kind) << ": " << GbkToUtf8(description) << std::endl;
        described = std::move(description);
    }
}

LivePrinter::LivePrinter(Desk& desk, std::ostream& out, std::ostream& err, bool raw, std::function<void()> outputLost)
    : StderrReports(err)
    , m_desk(desk)
    , m_out(out)
    , m_raw(raw)
    , m_outputLost(std::move(outputLost))
{
    for (const LotteryKind kind : kAllLotteries) {
        m_tables[IndexOf(kind)] = std::make_unique<TableWatch>(*this, kind);
        m_logs[IndexOf(kind)] = std::make_unique<LogWatch>(*this, kind);
        m_described[IndexOf(kind)] = DescribeSession(m_desk.SessionRecord(kind));
    }
    m_desk.SetListener(this);
}

LivePrinter::~LivePrinter() { m_desk.SetListener(nullptr); }

void LivePrinter::Flush()
{
    if (m_lost) {
        return;
    }
    for (const auto& table : m_tables) {
        table->Flush();
    }
}

void LivePrinter::RanNested(int depth)
{
    m_err << "yanchuan-headless: work ran inside other work, " << depth << " deep" << std::endl;
}

void LivePrinter::AlertRaised(const Alert& alert) { m_err << "alert " << AlertText(alert) << std::endl; }

void LivePrinter::PrintRow(LotteryKind kind, Int row)
{
    const DrawTable& table = m_desk.Table(kind);
    m_out << "table " << KindName(kind) << ' ' << row;
    for (Int c = 0; c < table.ColumnCount(); ++c) {
        m_out << '\t' << EscapeText(table.CellText(row, c), m_raw);
    }
    m_out << std::endl;
    CheckOutput();
}

void LivePrinter::PrintLog(LotteryKind kind, std::string_view sign, std::string_view text)
{
    Flush();
    if (m_lost) {
        return;
    }
    m_out << "log " << KindName(kind) << ' ' << sign << EscapeText(text, m_raw) << std::endl;
    CheckOutput();
}

void LivePrinter::CheckOutput()
{
    if (!m_out && !m_lost) {
        m_lost = true;
        m_outputLost();
    }
}

namespace {

// Rows are printed as soon as the reader moves on to the next one, which it
// does by letting pending events run.
class FlushingEventPump final : public EventPump {
public:
    void ProcessEvents() override
    {
        if (printer) {
            printer->Flush();
        }
        m_qt.ProcessEvents();
    }
    void Pause(std::chrono::milliseconds duration) override
    {
        if (printer) {
            printer->Flush();
        }
        m_qt.Pause(duration);
    }

    LivePrinter* printer = nullptr;

private:
    QtEventPump m_qt;
};

int g_signalSocket[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalSocket[0], &byte, 1);
}

// How often live mode looks whether the reader of its output has gone: output
// comes only when a table or log changes, which may be minutes away.
constexpr std::chrono::milliseconds kOutputCheckInterval {200};

// True once standard output is a pipe whose reader has left.
bool OutputReaderGone()
{
    pollfd out {STDOUT_FILENO, 0, 0};
    return ::poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

// Ends live mode, once, with the status of whatever ended it first: a signal
// or lost output. Either can come while no event loop runs (during the
// start-up's own ProcessEvents), where exit() would be lost; the status keeps
// it. Whatever runs at that moment is abandoned and writes nothing more.
class LiveEnding final {
public:
    explicit LiveEnding(Desk& desk)
        : m_desk(desk)
    { }

    void End(int status)
    {
        if (!m_status) {
            m_status = status;
            m_desk.Abandon();
        }
        QCoreApplication::exit(*m_status);
    }

    void OutputLost(int error)
    {
        if (error == EPIPE) {
            std::cerr << "yanchuan-headless: the reader of standard output has gone" << std::endl;
        } else {
            std::cerr << "yanchuan-headless: cannot write to standard output: " << std::strerror(error) << std::endl;
        }
        End(1);
    }

    const std::optional<int>& Status() const { return m_status; }

private:
    Desk& m_desk;
    std::optional<int> m_status;
};

} // namespace

int RunLive(const StartUp& start, bool raw)
{
    int argc = 1;
    char name[] = "yanchuan-headless";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    // Non-blocking, so that a flood of signals never holds the handler.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalSocket) != 0) {
        std::cerr << "yanchuan-headless: cannot set up signal handling\n";
        return 1;
    }

    SystemClock clock;
    FlushingEventPump events;
    QtTimers timers;
    CurlPageFetch fetch(events, {}, &timers);
    DeskOptions options = start.options;
    options.timers = &timers;
    // Without a settings file the hosts are the draw simulator's defaults on
    // this machine: said once, so that nobody takes its draws for real ones.
    if (!start.settingsFound && !start.settingsFile.empty()) {
        std::string hosts;
        for (const SourceId source : kAllSources) {
            hosts += (hosts.empty() ? "" : ", ") + DefaultSources().Host(source);
        }
        std::cerr << "yanchuan-headless: no settings file at " << PrintableText(start.settingsFile)
                  << ": reading the draw simulator's default hosts (" << hosts
                  << "); give the results services' hosts in its [sources] section" << std::endl;
    }
    // Alerts are live mode's alone: a script's output stays as it was.
    options.alerts
        = LoadAlerts(start.settingsFile, [](const std::string& problem) { std::cerr << problem << std::endl; });
    Desk desk(fetch, clock, events, options);
    LiveEnding ending(desk);
    LivePrinter printer(desk, std::cout, std::cerr, raw, [&] { ending.OutputLost(errno); });
    events.printer = &printer;

    QSocketNotifier signalNotifier(g_signalSocket[1], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_signalSocket[1], &byte, 1);
        ending.End(0);
    });
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    QTimer outputCheck;
    QObject::connect(&outputCheck, &QTimer::timeout, &app, [&] {
        if (OutputReaderGone()) {
            ending.OutputLost(EPIPE);
        }
    });
    outputCheck.start(kOutputCheckInterval);

    desk.OnMainWindowCreated();
    printer.Flush();
    SecondTicker ticker(clock, [&](const DateTime& now) {
        desk.ClockTick(now);
        printer.Flush();
    });
    ticker.Start();
    const int status = ending.Status() ? *ending.Status() : app.exec();
    printer.Flush();
    return status;
}

} // namespace yanchuan
