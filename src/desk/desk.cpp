#include "desk/desk.h"

#include "forecast/last_two_kill.h"
#include "forecast/pk10_forecast.h"

#include <algorithm>
#include <utility>

namespace yanchuan {

namespace {

// What an operation in real time lets run inside it: nothing, since all
// that comes meanwhile waits for the event loop.
NoEvents g_noEvents;

} // namespace

// The front end's fetch as one read sees it: each fetch's outcome goes to the
// listener with the results source it came from.
class Desk::SourceFetch final : public PageFetch {
public:
    SourceFetch(Desk& desk, SourceId source)
        : m_desk(desk)
        , m_source(source)
    { }

    FetchedPage Fetch(std::string_view url) override
    {
        FetchedPage page = m_desk.m_fetch.Fetch(url);
        if (m_desk.m_listener && !m_desk.m_abandoned) {
            m_desk.m_listener->FetchEnded(m_source, page.outcome);
        }
        if (!m_desk.m_abandoned) {
            m_desk.m_alerts.FetchEnded(m_source, page.outcome, m_desk.m_clock.CurrentTime());
        }
        return page;
    }

private:
    Desk& m_desk;
    SourceId m_source;
};

// Keeps every forecast the forecasters make in the history's ledger, and the
// record that follows from it: since start-up, and over the whole history,
// loaded once and counted on as forecasts are made and judged.
class Desk::Ledger final {
public:
    explicit Ledger(Desk& desk)
        : m_desk(desk)
    {
        for (const LotteryKind kind : kAllLotteries) {
            Kept& kept = m_kept[IndexOf(kind)];
            kept.session.kind = kind;
            const DbResult<LedgerTally> counts = m_desk.m_history->Counts(kind);
            if (counts.Ok()) {
                kept.whole = counts.Value();
            }
        }
    }

    const LedgerTally& Session(LotteryKind kind) const { return m_kept[IndexOf(kind)].session; }
    const std::optional<LedgerTally>& Whole(LotteryKind kind) const { return m_kept[IndexOf(kind)].whole; }

    // Keeps what an analysis made, unless its row is no draw or its line
    // names no period: such a forecast can never be judged.
    bool Keep(LotteryKind kind, const MadeForecast& made)
    {
        const std::optional<HistoryDraw>* from = m_desk.RowDraw(kind, made.row);
        if (from == nullptr || !from->has_value()) {
            return false;
        }
        NewForecast forecast;
        for (const Text& target : made.targets) {
            const std::optional<PeriodKey> key = PeriodKeyOf(kind, target);
            if (!key) {
                return false;
            }
            forecast.targets.push_back(*key);
        }
        forecast.made = DateTimeText(m_desk.m_clock.CurrentTime());
        forecast.from = (*from)->key;
        forecast.value = made.value;
        // The line the forecaster just appended: the log's last.
        const Text& log = m_desk.Log(kind).KillLogText();
        const std::size_t lineEnd = log.rfind('\n');
        forecast.line = log.substr(lineEnd == Text::npos ? 0 : lineEnd + 1);
        const DbResult<LedgerForecast> kept = m_desk.m_history->RecordForecast(kind, forecast);
        if (!kept.Ok()) {
            // The history only ever speaks through messages: a forecast it
            // could not keep leaves the log as it is.
            if (m_desk.m_listener) {
                m_desk.m_listener->HistoryMessage(kind,
                    "history: " + std::string(KindName(kind)) + ": a forecast was not kept: " + kept.Error().message);
            }
            return false;
        }
        Kept& ledger = m_kept[IndexOf(kind)];
        ledger.made.push_back({kept.Value().id, kept.Value().standing, kept.Value().outcome});
        if (ledger.whole) {
            CountIn(*ledger.whole, kept.Value().standing, kept.Value().outcome, 1);
        }
        Retally(kind);
        return true;
    }

    // Counts the judgements a read's draws brought.
    void Judged(LotteryKind kind, std::span<const Judgement> judged)
    {
        Kept& ledger = m_kept[IndexOf(kind)];
        for (const Judgement& judgement : judged) {
            if (ledger.whole) {
                CountIn(*ledger.whole, Standing::Counted, Outcome::Open, -1);
                CountIn(*ledger.whole, Standing::Counted, judgement.outcome, 1);
            }
            const auto made = std::ranges::lower_bound(ledger.made, judgement.id, {}, &Made::id);
            if (made != ledger.made.end() && made->id == judgement.id) {
                made->outcome = judgement.outcome;
            }
        }
        Retally(kind);
    }

private:
    struct Made {
        std::int64_t id;
        Standing standing;
        Outcome outcome;
    };
    struct Kept {
        // This session's forecasts, in the order made.
        std::vector<Made> made;
        LedgerTally session;
        std::optional<LedgerTally> whole;
    };

    // The session's figures, its longest failed run included, walked again.
    void Retally(LotteryKind kind)
    {
        Kept& ledger = m_kept[IndexOf(kind)];
        TallyCounter counter(kind);
        for (const Made& made : ledger.made) {
            counter.Add(made.standing, made.outcome);
        }
        ledger.session = counter.Tally();
    }

    Desk& m_desk;
    std::array<Kept, 6> m_kept;
};

class Desk::Entry final {
public:
    explicit Entry(Desk& desk)
        : m_desk(desk)
    {
        if (++m_desk.m_entries > m_desk.m_deepestEntries) {
            m_desk.m_deepestEntries = m_desk.m_entries;
            if (m_desk.m_listener) {
                m_desk.m_listener->RanNested(m_desk.m_entries);
            }
        }
    }
    ~Entry() { --m_desk.m_entries; }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    Desk& m_desk;
};

Desk::Desk(PageFetch& fetch, const Clock& clock, EventPump& events, DeskOptions options)
    : m_fetch(fetch)
    , m_clock(clock)
    , m_events(events)
    , m_sources(std::move(options.sources))
    , m_pendingPause(options.pendingPause)
    , m_history(options.history)
    , m_timers(options.timers)
    , m_self(std::make_shared<Desk*>(this))
    , m_messageSink([this](LotteryKind kind, std::string_view message) {
        if (m_listener) {
            m_listener->Message(kind, message);
        }
    })
    , m_alerts(
          [this](const Alert& alert) {
              if (m_listener) {
                  m_listener->AlertRaised(alert);
              }
          },
          options.alerts)
{
    if (m_history) {
        m_ledger = std::make_unique<Ledger>(*this);
    }
}

Desk::~Desk() = default;

const LedgerTally& Desk::SessionRecord(LotteryKind kind) const
{
    static const std::array<LedgerTally, 6> kNone = [] {
        std::array<LedgerTally, 6> none {};
        for (const LotteryKind kind : kAllLotteries) {
            none[IndexOf(kind)].kind = kind;
        }
        return none;
    }();
    return m_ledger ? m_ledger->Session(kind) : kNone[IndexOf(kind)];
}

std::optional<LedgerTally> Desk::HistoryRecord(LotteryKind kind) const
{
    return m_ledger ? m_ledger->Whole(kind) : std::nullopt;
}

void Desk::OnMainWindowCreated()
{
    m_events.ProcessEvents();
    SetUpDrawTables(m_tables, m_events);
    if (RealTime()) {
        for (const LotteryKind kind : kAllLotteries) {
            RequestRead(kind, false);
        }
    }
}

void Desk::Read(LotteryKind kind)
{
    if (!IsReading(kind)) {
        Run({Operation::Verb::Read, kind});
    }
}

void Desk::Analyse(LotteryKind kind) { Run({Operation::Verb::Analyse, kind}); }

void Desk::Run(const Operation& operation)
{
    if (m_abandoned) {
        return;
    }
    const Entry entry(*this);
    if (operation.verb == Operation::Verb::Analyse) {
        RunAnalysis(operation.kind);
    } else if (RealTime()) {
        RequestRead(operation.kind, false);
    } else {
        RunRead(operation.kind);
    }
}

void Desk::RunAnalysis(LotteryKind kind)
{
    if (m_listener) {
        m_listener->OperationStarted({Operation::Verb::Analyse, kind});
    }
    const ForecastContext context {m_clock, RealTime() ? g_noEvents : m_events, m_messageSink};
    const std::optional<MadeForecast> made = RuleOf(kind) == ForecastRule::Pk10Places
        ? AnalysePk10(Table(kind), Log(kind), context)
        : AnalyseLastTwo(LastTwoProfileOf(kind), Table(kind), Log(kind), context);
    if (made && m_ledger && m_ledger->Keep(kind, *made) && m_listener) {
        m_listener->RecordChanged(kind);
    }
}

void Desk::AnalyseAfterRead(LotteryKind kind, ReadResult result)
{
    if (m_abandoned || result == ReadResult::Abandoned) {
        return;
    }
    // A read that brought no page leaves the table as it was: the forecast
    // would close the open line unjudged and write it again.
    if (result == ReadResult::FetchFailed) {
        if (m_listener) {
            m_listener->ScheduledAnalysisSkipped(kind);
        }
        return;
    }
    RunAnalysis(kind);
}

void Desk::ReadStarting(LotteryKind kind)
{
    if (m_readsRunning[IndexOf(kind)]++ == 0 && m_listener) {
        m_listener->ReadingChanged(kind, true);
    }
}

void Desk::ReadEnded(LotteryKind kind, ReadResult result)
{
    std::vector<HistoryDraw> draws;
    if (result == ReadResult::Refreshed) {
        m_lastRefreshed[IndexOf(kind)] = m_clock.CurrentTime();
        // The read's rows are checked here, once: from now on the desk, the
        // history and the watch take the typed draws.
        m_rowDraws[IndexOf(kind)] = DrawsOf(kind, Table(kind));
        for (const std::optional<HistoryDraw>& draw : m_rowDraws[IndexOf(kind)]) {
            if (draw) {
                draws.push_back(*draw);
            }
        }
        RecordDraws(kind, draws);
    }
    if (result != ReadResult::Abandoned) {
        m_stale[IndexOf(kind)] = result == ReadResult::FetchFailed;
        m_alerts.ReadEnded(kind, result == ReadResult::Refreshed ? &draws : nullptr, m_clock.CurrentTime());
    }
    if (--m_readsRunning[IndexOf(kind)] == 0 && m_listener) {
        m_listener->ReadingChanged(kind, false);
    }
}

ReadResult Desk::RunRead(LotteryKind kind)
{
    if (m_listener) {
        m_listener->OperationStarted({Operation::Verb::Read, kind});
    }
    // The host is copied: a handler run inside the read may change the settings.
    const SourceId source = SourceOf(kind);
    const std::string host = m_sources.Host(source);
    SourceFetch fetch(*this, source);
    ReaderContext context {fetch, m_events, {m_pendingPause}, &m_abandoned};
    ReadStarting(kind);
    const ReadResult result = ReadInPlace(kind, Table(kind), host, context);
    ReadEnded(kind, result);
    return result;
}

void Desk::RequestRead(LotteryKind kind, bool analyse)
{
    const SourceId source = SourceOf(kind);
    ServiceReads& service = m_services[static_cast<std::size_t>(source)];
    // A read that runs or waits serves every request that comes meanwhile.
    if (service.running && service.running->kind == kind) {
        service.running->analyse = service.running->analyse || analyse;
        return;
    }
    for (WaitingRead& waiting : service.waiting) {
        if (waiting.kind == kind) {
            waiting.analyse = waiting.analyse || analyse;
            return;
        }
    }
    ReadStarting(kind);
    if (service.running) {
        service.waiting.push_back({kind, analyse});
        return;
    }
    StartRead(source, {kind, analyse});
}

void Desk::StartRead(SourceId source, const WaitingRead& request)
{
    if (m_listener) {
        m_listener->OperationStarted({Operation::Verb::Read, request.kind});
    }
    LotteryReader reader = ReaderOf(request.kind, m_sources.Host(source));
    PageRead read {reader.url, reader.pending, {m_pendingPause}};
    std::optional<RunningRead>& running = m_services[static_cast<std::size_t>(source)].running;
    running.emplace(RunningRead {++m_readIds, request.kind, request.analyse, std::move(reader), std::move(read)});
    Step(source, running->read.Begin(m_timers->Now()));
}

Desk::RunningRead* Desk::Running(SourceId source, std::uint64_t id)
{
    std::optional<RunningRead>& running = m_services[static_cast<std::size_t>(source)].running;
    return running && running->id == id ? &*running : nullptr;
}

void Desk::Step(SourceId source, PageRead::Next next)
{
    RunningRead& read = *m_services[static_cast<std::size_t>(source)].running;
    // A callback finds its read by id: by the time it runs the program may be
    // ending, or the desk gone.
    const auto resume = [self = std::weak_ptr<Desk*>(m_self), source, id = read.id]() -> RunningRead* {
        const std::shared_ptr<Desk*> alive = self.lock();
        return alive && !(*alive)->m_abandoned ? (*alive)->Running(source, id) : nullptr;
    };
    switch (next) {
    case PageRead::Next::Fetch:
        // Nothing of the read is touched after this: the fetch may end inside Start.
        m_fetch.Start(read.read.Url(), [this, resume, source](FetchedPage page) {
            if (RunningRead* running = resume()) {
                const Entry entry(*this);
                if (m_listener) {
                    m_listener->FetchEnded(source, page.outcome);
                }
                m_alerts.FetchEnded(source, page.outcome, m_clock.CurrentTime());
                Step(source, running->read.Fetched(page, m_timers->Now()));
            }
        });
        return;
    case PageRead::Next::Pause:
        m_timers->After(read.read.PauseLength(), [this, resume, source] {
            if (RunningRead* running = resume()) {
                const Entry entry(*this);
                Step(source, running->read.Paused(m_timers->Now()));
            }
        });
        return;
    case PageRead::Next::Parse: {
        ReaderContext context {m_fetch, g_noEvents, {}, &m_abandoned};
        EndRead(source, read.reader.Parse(Table(read.kind), read.read.Page(), context));
        return;
    }
    case PageRead::Next::KeepTable:
        EndRead(source, KeepTable(Table(read.kind)));
        return;
    }
}

void Desk::EndRead(SourceId source, ReadResult result)
{
    ServiceReads& service = m_services[static_cast<std::size_t>(source)];
    const RunningRead ended = std::move(*service.running);
    service.running.reset();
    ReadEnded(ended.kind, result);
    if (ended.analyse) {
        AnalyseAfterRead(ended.kind, result);
    }
    if (!service.waiting.empty() && !m_abandoned) {
        const WaitingRead next = service.waiting.front();
        service.waiting.pop_front();
        StartRead(source, next);
    }
}

const std::optional<HistoryDraw>* Desk::RowDraw(LotteryKind kind, Int row) const
{
    const RowDraws& draws = m_rowDraws[IndexOf(kind)];
    return row >= 1 && static_cast<std::size_t>(row) <= draws.size() ? &draws[static_cast<std::size_t>(row - 1)]
                                                                     : nullptr;
}

void Desk::RecordDraws(LotteryKind kind, std::span<const HistoryDraw> draws)
{
    if (!m_history) {
        return;
    }
    DbResult<Recorded> recorded = m_history->Record(kind, draws);
    if (!recorded.Ok()) {
        // The history only ever speaks through messages: a failure to store
        // leaves the read and the table as they are.
        if (m_listener) {
            m_listener->HistoryMessage(kind,
                "history: " + std::string(KindName(kind))
                    + ": the draws of this read were not stored: " + recorded.Error().message);
        }
        return;
    }
    if (m_listener) {
        for (const DrawChange& change : recorded.Value().changes) {
            m_listener->HistoryMessage(kind, DescribeChange(change));
        }
    }
    if (!recorded.Value().judged.empty()) {
        m_ledger->Judged(kind, recorded.Value().judged);
        if (m_listener) {
            m_listener->RecordChanged(kind);
        }
    }
}

void Desk::ClickCell(LotteryKind kind, Int row, Int column) { Table(kind).SetCursor(row, column); }

void Desk::EditLog(LotteryKind kind, std::string_view text) { Log(kind).EditByUser(text); }

void Desk::ClockTick()
{
    if (!RealTime()) {
        m_events.ProcessEvents();
    }
    TickAt(m_clock.CurrentTime());
}

void Desk::ClockTick(const DateTime& now)
{
    if (!RealTime()) {
        m_events.ProcessEvents();
    }
    TickAt(now);
}

void Desk::TickAt(const DateTime& now)
{
    const Entry entry(*this);
    m_clockText = ClockText(now);
    if (m_listener) {
        m_listener->ClockTextChanged(m_clockText);
    }
    for (const ScheduleRule* rule : FiringRules(now)) {
        RunRule(*rule);
    }
    m_alerts.Tick(now);
}

void Desk::RunRule(const ScheduleRule& rule)
{
    if (!RealTime()) {
        m_events.ProcessEvents();
    }
    const std::span<const Operation> operations = rule.Operations();
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const Operation& operation = operations[i];
        if (m_abandoned) {
            return;
        }
        if (operation.verb == Operation::Verb::Analyse) {
            RunAnalysis(operation.kind);
            continue;
        }
        // A read and the analysis of the same lottery that follows it go
        // together: the analysis waits for the read's end, and is left out
        // when the read brought nothing of a page.
        const bool analyse
            = i + 1 < operations.size() && operations[i + 1] == Operation {Operation::Verb::Analyse, operation.kind};
        if (analyse) {
            ++i;
        }
        if (RealTime()) {
            RequestRead(operation.kind, analyse);
            continue;
        }
        const ReadResult result = RunRead(operation.kind);
        if (analyse) {
            AnalyseAfterRead(operation.kind, result);
        }
    }
}

void Desk::Abandon()
{
    m_abandoned = true;
    m_fetch.AbandonAll();
}

void Desk::SetAlertSettings(const AlertSettings& settings) { m_alerts.SetSettings(settings, m_clock.CurrentTime()); }

void Desk::SetHost(SourceId source, std::string host) { m_sources.SetHost(source, std::move(host)); }

} // namespace yanchuan
