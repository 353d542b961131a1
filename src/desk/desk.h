#pragma once

#include "desk/alert_watch.h"
#include "desk/schedule.h"
#include "forecast/forecast_context.h"
#include "history/history_store.h"
#include "model/draw_tables.h"
#include "model/kill_log.h"
#include "readers/lottery_readers.h"
#include "readers/reader_context.h"
#include "readers/sources.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>

namespace yanchuan {

// The pause between two fetches of a page that still shows its pending draw
// where a person watches, in the window and in live mode; a script waits none
// unless it asks.
inline constexpr std::chrono::milliseconds kWatchedPendingPause {1000};

// What a desk starts with besides the front end's fetch, clock and events.
struct DeskOptions {
    Sources sources = DefaultSources();
    std::chrono::milliseconds pendingPause {0};
    // Where each read's draws are recorded; none keeps no history. The front
    // end keeps it open while the desk lives.
    HistoryStore* history = nullptr;
    // The front end's event loop, for a desk that runs in real time: its
    // reads run side by side, one queue a results service, each driven by its
    // fetches' ends and its pauses, and no operation runs inside another. A
    // desk without runs each operation in place, to its end, nested where
    // events are let run, as a script does.
    Timers* timers = nullptr;
    // When the draw clock's and the services' alerts are told.
    AlertSettings alerts = {};
};

// What a front end hears from the desk besides the table and log changes.
class DeskListener {
public:
    virtual ~DeskListener() = default;
    virtual void ClockTextChanged(const Text& /*clockText*/) { }
    // A message for the user that has no place in a log (GBK).
    virtual void Message(LotteryKind /*kind*/, std::string_view /*gbkMessage*/) { }
    // An operation starts, from a button or from the schedule.
    virtual void OperationStarted(const Operation& /*operation*/) { }
    // A read of the lottery starts or ends; while one runs its button does nothing.
    virtual void ReadingChanged(LotteryKind /*kind*/, bool /*reading*/) { }
    // A line of the draw history that stands on its own, such as a stored draw
    // a read contradicts (GBK); by default it is one more message.
    virtual void HistoryMessage(LotteryKind kind, std::string_view gbkMessage) { Message(kind, gbkMessage); }
    // A fetch from the results source has ended, well or not.
    virtual void FetchEnded(SourceId /*source*/, const FetchOutcome& /*outcome*/) { }
    // A draw is late or missed, a service failing, or one of these has ended:
    // once at each start and end. Only the window and live mode tell them.
    virtual void AlertRaised(const Alert& /*alert*/) { }
    // Work came in from the event loop while other work was under way: a
    // handler ran inside another, `depth` deep, deeper than ever before.
    virtual void RanNested(int /*depth*/) { }
    // The schedule's analysis after a read did not run: the read brought
    // nothing of a page, and the forecast would repeat the last one.
    // The forecast ledger's record of the lottery changed: a forecast was
    // kept, or a read's draws judged some.
    virtual void RecordChanged(LotteryKind /*kind*/) { }
    virtual void ScheduledAnalysisSkipped(LotteryKind kind)
    {
        Message(kind, "no analysis: the read brought no page, the table shows older draws");
    }
};

// The state of the six lottery pages and every operation on them: the twelve
// buttons, a click on a cell, a user's edit of a log and the clock's tick. The
// window and the headless front end are thin shells over it. The page fetch,
// the clock and the event pump are the front end's; the desk only borrows them.
class Desk final {
public:
    Desk(PageFetch& fetch, const Clock& clock, EventPump& events, DeskOptions options = {});
    ~Desk();
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    DrawTable& Table(LotteryKind kind) { return m_tables[kind]; }
    const DrawTable& Table(LotteryKind kind) const { return m_tables[kind]; }
    KillLog& Log(LotteryKind kind) { return m_logs[IndexOf(kind)]; }
    const KillLog& Log(LotteryKind kind) const { return m_logs[IndexOf(kind)]; }
    const Text& ClockLabel() const { return m_clockText; }
    // The clock the desk reads, which the front end's ticker aligns on.
    const Clock& WallClock() const { return m_clock; }
    // How the lottery's forecasts made since start-up have fared, from the
    // forecast ledger: each judged by the stored draws of its own targets.
    // All zero without a history.
    const LedgerTally& SessionRecord(LotteryKind kind) const;

    // Once the front end's controls exist: pending events, then the tables'
    // set-up; in real time, then a read of every lottery in the order of the
    // pages, with no analysis, so that no table waits for its turn in the
    // schedule to show the current draws.
    void OnMainWindowCreated();

    // The read button: ignored while a read of the lottery runs or waits.
    void Read(LotteryKind kind);
    void Analyse(LotteryKind kind);
    void Run(const Operation& operation);
    void ClickCell(LotteryKind kind, Int row, Int column);
    void EditLog(LotteryKind kind, std::string_view text);
    // One tick of the one-second clock: shows the time, then runs the rules
    // that fire at this second. The clock is read once for the whole tick.
    void ClockTick();
    // A tick for a second the front end's ticker has taken, labelled with that
    // second whenever the callback actually runs.
    void ClockTick(const DateTime& now);

    const Sources& GetSources() const { return m_sources; }
    void SetHost(SourceId source, std::string host);
    // The pause between fetches of a page that still shows a pending draw.
    void SetPendingPause(std::chrono::milliseconds pause) { m_pendingPause = pause; }

    void SetListener(DeskListener* listener) { m_listener = listener; }

    // The alerts under way, the services' states, and the settings they follow.
    const AlertWatch& Alerts() const { return m_alerts; }
    void SetAlertSettings(const AlertSettings& settings);

    // The draw history each read that brings a page's draws is recorded in.
    HistoryStore* History() const { return m_history; }
    // The ledger's record over the whole history, this session included,
    // without its longest failed run; nothing without a history.
    std::optional<LedgerTally> HistoryRecord(LotteryKind kind) const;

    // A read of the lottery runs, or waits for its service.
    bool IsReading(LotteryKind kind) const { return m_readsRunning[IndexOf(kind)] > 0; }
    // When the lottery's table last took the draws of a page; nothing before the
    // first such read.
    const std::optional<DateTime>& LastRefreshed(LotteryKind kind) const { return m_lastRefreshed[IndexOf(kind)]; }
    // The last read brought nothing of a page: the table shows older draws.
    bool IsStale(LotteryKind kind) const { return m_stale[IndexOf(kind)]; }

    // The program is ending: every operation under way stops where it stands,
    // writing nothing more, and none starts.
    void Abandon();
    bool Abandoned() const { return m_abandoned; }

private:
    class SourceFetch;
    class Ledger;
    // A read under way in real time, and whether the schedule's analysis
    // follows it.
    struct RunningRead {
        std::uint64_t id;
        LotteryKind kind;
        bool analyse;
        LotteryReader reader;
        PageRead read;
    };
    struct WaitingRead {
        LotteryKind kind;
        bool analyse;
    };
    // A results service's reads in real time: one at a time, the others in turn.
    struct ServiceReads {
        std::optional<RunningRead> running;
        std::deque<WaitingRead> waiting;
    };

    bool RealTime() const { return m_timers != nullptr; }
    // Marks work that comes in from the event loop (a click, a tick, a
    // fetch's end, a pause's end) for as long as it runs.
    class Entry;

    void TickAt(const DateTime& now);
    void RunRule(const ScheduleRule& rule);
    void RunAnalysis(LotteryKind kind);
    void AnalyseAfterRead(LotteryKind kind, ReadResult result);
    void ReadStarting(LotteryKind kind);
    void ReadEnded(LotteryKind kind, ReadResult result);
    // A read in place, to its end.
    ReadResult RunRead(LotteryKind kind);
    // A read in real time: started now, or queued behind its service's.
    void RequestRead(LotteryKind kind, bool analyse);
    void StartRead(SourceId source, const WaitingRead& request);
    void Step(SourceId source, PageRead::Next next);
    // The service's running read, unless it has ended since `id` was given.
    RunningRead* Running(SourceId source, std::uint64_t id);
    void EndRead(SourceId source, ReadResult result);
    void RecordDraws(LotteryKind kind, std::span<const HistoryDraw> draws);
    // The typed draw of the table's row as the last read left it, or null
    // for a row no read has filled.
    const std::optional<HistoryDraw>* RowDraw(LotteryKind kind, Int row) const;

    PageFetch& m_fetch;
    const Clock& m_clock;
    EventPump& m_events;
    Sources m_sources;
    std::chrono::milliseconds m_pendingPause;
    HistoryStore* m_history;
    DrawTables m_tables;
    // Each table's rows as typed draws, checked once as the read that wrote them ended.
    std::array<RowDraws, 6> m_rowDraws;
    std::array<KillLog, 6> m_logs;
    std::unique_ptr<Ledger> m_ledger;
    Text m_clockText;
    std::array<int, 6> m_readsRunning {};
    std::array<std::optional<DateTime>, 6> m_lastRefreshed {};
    std::array<bool, 6> m_stale {};
    Timers* m_timers;
    std::array<ServiceReads, 4> m_services;
    std::uint64_t m_readIds = 0;
    int m_entries = 0;
    int m_deepestEntries = 1;
    // Lets a fetch or a timer that outlives the desk know it has gone.
    std::shared_ptr<Desk*> m_self;
    bool m_abandoned = false;
    DeskListener* m_listener = nullptr;
    MessageSink m_messageSink;
    AlertWatch m_alerts;
};

} // namespace yanchuan
