/*
 * Tracks each lottery's newest read draw and each results service's run of failed fetches, and
 * raises through the Raise callback each late, missed or failing alert once when it begins and a
 * normal once when it ends. Draws are numbered as the day number times the draws per day plus the
 * draw's place in the day, so DueDraw, DrawTimeOf and the gap between two reads are plain
 * arithmetic. ReadEnded finds newly missed draws and then calls Evaluate, which judges lateness;
 * Tick calls Evaluate for each lottery, but nothing is judged before a lottery's first read has
 * ended. FetchEnded keeps the source panel's state and the failing alerts.
 */
#include "desk/alert_watch.h"

#include "model/draw_rules.h"
#include "readers/sources.h"

#include <algorithm>
#include <set>

namespace yanchuan {

namespace {

// Rounds toward minus infinity, unlike C++ division: FloorDiv(-7, 2) is -7/2 = -3, then the
// remainder -1 is nonzero and the signs differ, so the result is -4. This keeps a moment before
// 1970 on its own day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

std::int64_t DayNumber(int year, int month, int day)
{
    return FloorDiv(CalendarSeconds({year, month, day, 0, 0, 0}), kSecondsPerDay);
}

// The draw whose time a Pk10 row's last column gives ("YYYY-MM-DD hh:mm"), if
// it is one of the day's draw times.
std::optional<std::int64_t> DrawOfTime(LotteryKind kind, std::string_view text)
{
    // The row's text has no seconds, so ":00" is added before parsing.
    const std::optional<DateTime> time = ParseDateTime(std::string(text) + ":00");
    if (!time) {
        return std::nullopt;
    }
    const int offset = time->hour * 3600 + time->minute * 60;
    const int n = LastDrawBy(kind, offset);
    // An n of 0 means the time is before the day's first draw. A mismatched offset means the time
    // falls between draw times, so it names no draw.
    if (n == 0 || DrawOffset(kind, n) != offset) {
        return std::nullopt;
    }
    // With D draws a day, the day's first draw (n = 1) on day 20000 is 20000 * D.
    return DayNumber(time->year, time->month, time->day) * DrawsPerDay(kind) + n - 1;
}

} // namespace

std::int64_t DueDraw(LotteryKind kind, const DateTime& now)
{
    const std::int64_t seconds = CalendarSeconds(now);
    const std::int64_t day = FloorDiv(seconds, kSecondsPerDay);
    const int n = LastDrawBy(kind, seconds - day * kSecondsPerDay);
    // Before the day's first draw the due one is the day before's last.
    return day * DrawsPerDay(kind) + n - 1;
}

DateTime DrawTimeOf(LotteryKind kind, std::int64_t draw)
{
    const std::int64_t day = FloorDiv(draw, DrawsPerDay(kind));
    // n is 1-based, and FloorDiv keeps it within 1..D even for negative draw numbers.
    const int n = static_cast<int>(draw - day * DrawsPerDay(kind)) + 1;
    return CalendarDateTime(day * kSecondsPerDay + DrawOffset(kind, n));
}

std::string AlertText(const Alert& alert)
{
    // A lottery alert is named by its kind and a service alert by its source key.
    std::string text(alert.lottery ? KindName(*alert.lottery) : SourceKey(alert.source.value_or(SourceId::Indo)));
    switch (alert.kind) {
    case Alert::Kind::Late:
        text.append(" late ").append(alert.period);
        break;
    case Alert::Kind::Missed:
        text.append(" missed ").append(alert.period);
        break;
    case Alert::Kind::Failing:
        text.append(" failing ").append(std::to_string(alert.failures));
        break;
    case Alert::Kind::Normal:
        text.append(" normal");
        break;
    }
    if (!alert.detail.empty()) {
        text.append("\t").append(alert.detail);
    }
    return text;
}

AlertWatch::AlertWatch(Raise raise, AlertSettings settings)
    : m_raise(std::move(raise))
    , m_settings(settings)
{ }

void AlertWatch::SetSettings(const AlertSettings& settings, const DateTime& now)
{
    m_settings = settings;
    for (const LotteryKind kind : kAllLotteries) {
        const std::optional<Alert>& active = m_lotteries[IndexOf(kind)].active;
        if (active
            && ((active->kind == Alert::Kind::Late && !settings.late)
                || (active->kind == Alert::Kind::Missed && !settings.missed))) {
            // End raises the lottery's normal, so each alert turned off is closed once.
            End(kind, now);
        }
    }
    for (const SourceId source : kAllSources) {
        std::optional<Alert>& failing = m_failing[static_cast<std::size_t>(source)];
        if (failing && !settings.failing) {
            failing.reset();
            // This normal carries only the source. The service's failure count is kept, so turning
            // failing on again can raise at the next failure.
            m_raise({Alert::Kind::Normal, std::nullopt, source, {}, 0, now, {}});
        }
    }
}

std::string AlertWatch::PeriodOf(LotteryKind kind, std::int64_t draw) const
{
    const Watched& watched = m_lotteries[IndexOf(kind)];
    // Pk10's period number runs on from its newest read draw's.
    const std::int64_t key
        = LotteryOf(kind).lastOfDay == 0 ? watched.newestKey + (draw - *watched.newestDraw) : PeriodAt(kind, draw);
    return PeriodText(kind, key);
}

void AlertWatch::ReadEnded(LotteryKind kind, const std::vector<HistoryDraw>* read, const DateTime& now)
{
    Watched& watched = m_lotteries[IndexOf(kind)];
    watched.judged = true;
    if (read) {
        const std::vector<HistoryDraw>& draws = *read;
        // An empty read gives end(), and then no newest draw.
        const auto newest = std::ranges::max_element(draws, {}, &HistoryDraw::key);
        // Pk10's draws are placed by the newest one's draw time, the others by their keys.
        const bool runsOn = LotteryOf(kind).lastOfDay == 0;
        const std::optional<std::int64_t> newestDraw = newest == draws.end() ? std::nullopt
            : runsOn                                                         ? DrawOfTime(kind, newest->kept)
                                                                             : PeriodPlace(kind, newest->key);
        // Only a read that moves the newest draw forward is looked at; a read whose newest draw is
        // the same or older leaves the miss state as it is.
        if (newestDraw && (!watched.newestDraw || *newestDraw > *watched.newestDraw)) {
            std::set<std::int64_t> read;
            for (const HistoryDraw& draw : draws) {
                // For Pk10 a row is placed by its key's distance from the newest: newest draw 500
                // with key 1000, and key 998, gives 498.
                read.insert(runsOn ? *newestDraw - (newest->key - draw.key) : PeriodPlace(kind, draw.key));
            }
            std::vector<std::int64_t> missed;
            if (watched.newestDraw) {
                // Both ends are excluded, and a first read reports no misses. Going from 500 to
                // 504 with {504, 503, 501} read gives missed {502}.
                for (std::int64_t d = *watched.newestDraw + 1; d < *newestDraw; ++d) {
                    if (!read.contains(d)) {
                        missed.push_back(d);
                    }
                }
            }
            const bool wasMissed = watched.active && watched.active->kind == Alert::Kind::Missed;
            watched.newestDraw = newestDraw;
            watched.newestKey = newest->key;
            if (!missed.empty() && m_settings.missed) {
                Alert alert {Alert::Kind::Missed, kind, std::nullopt, PeriodOf(kind, missed.front()), 0, now, {}};
                if (missed.size() > 1) {
                    alert.more = static_cast<int>(missed.size() - 1);
                    alert.detail = "and " + std::to_string(alert.more) + " more";
                }
                // Begin replaces any alert under way, a late one included, without raising a
                // normal for it.
                Begin(kind, std::move(alert));
            } else if (missed.empty() && wasMissed) {
                // The next draw read in turn ends the miss.
                End(kind, now);
            }
        }
    }
    // Runs even when the read kept its table, since the lottery is now judged.
    Evaluate(kind, now);
}

void AlertWatch::Evaluate(LotteryKind kind, const DateTime& now)
{
    Watched& watched = m_lotteries[IndexOf(kind)];
    if (!watched.judged) {
        return;
    }
    const std::int64_t due = DueDraw(kind, now);
    // With nothing read, a five digit lottery's due period is still known;
    // Pk10's number is not.
    if (!watched.newestDraw && LotteryOf(kind).lastOfDay == 0) {
        return;
    }
    // With nothing read, a five digit lottery treats the due draw as the first unread one.
    const std::int64_t firstUnread = watched.newestDraw ? *watched.newestDraw + 1 : due;
    const DateTime drawn = DrawTimeOf(kind, firstUnread);
    // With a grace of 90 s, a draw at 10:00:00 turns late at 10:01:30. The first unread draw must
    // also be due, or its time has not come.
    const bool late = firstUnread <= due && CalendarSeconds(drawn) + m_settings.graceSeconds <= CalendarSeconds(now);
    const bool isLate = watched.active && watched.active->kind == Alert::Kind::Late;
    if (late && !isLate && m_settings.late) {
        Begin(kind, {Alert::Kind::Late, kind, std::nullopt, PeriodOf(kind, firstUnread), 0, drawn, {}});
    } else if (!late && isLate) {
        End(kind, now);
    }
}

void AlertWatch::Begin(LotteryKind kind, Alert alert)
{
    m_lotteries[IndexOf(kind)].active = alert;
    m_raise(alert);
}

void AlertWatch::End(LotteryKind kind, const DateTime& now)
{
    m_lotteries[IndexOf(kind)].active.reset();
    m_raise({Alert::Kind::Normal, kind, std::nullopt, {}, 0, now, {}});
}

void AlertWatch::FetchEnded(SourceId source, const FetchOutcome& outcome, const DateTime& now)
{
    const std::size_t i = static_cast<std::size_t>(source);
    SourceState& state = m_sources[i];
    state.lastOutcome = outcome;
    // Only the newest kLatencies times are kept.
    state.latencies.push_back(outcome.elapsed);
    if (state.latencies.size() > kLatencies) {
        state.latencies.pop_front();
    }
    if (outcome.Succeeded()) {
        state.lastSuccess = now;
        state.failuresInARow = 0;
        if (m_failing[i]) {
            m_failing[i].reset();
            m_raise({Alert::Kind::Normal, std::nullopt, source, {}, 0, now, {}});
        }
        return;
    }
    state.lastFailure = outcome;
    // The first failure of a run stamps the time that the alert reports as its since.
    if (++state.failuresInARow == 1) {
        m_firstFailure[i] = now;
    }
    // Checking m_failing raises the alert once per run, when the count first reaches the
    // threshold.
    if (!m_failing[i] && m_settings.failing && state.failuresInARow >= m_settings.failuresInARow) {
        m_failing[i] = Alert {Alert::Kind::Failing, std::nullopt, source, {}, m_settings.failuresInARow,
            m_firstFailure[i].value_or(now), DescribeOutcome(outcome)};
        m_raise(*m_failing[i]);
    }
}

void AlertWatch::Tick(const DateTime& now)
{
    for (const LotteryKind kind : kAllLotteries) {
        Evaluate(kind, now);
    }
}

} // namespace yanchuan
