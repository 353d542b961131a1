#pragma once

#include "base/lottery.h"
#include "base/text_ops.h"
#include "model/kill_log.h"

#include <cstdint>
#include <string_view>

namespace yanchuan {

// How a closed line of a kill log ended.
enum class LineMark {
    Other, // a message or a note: no forecast
    Held,
    Failed,
    NotJudged, // closed with a bare line end
};

// The mark of one closed line, without its line end.
LineMark MarkOf(LotteryKind kind, std::string_view line);

// Told of each forecast line as the log receives it, and of how the next
// analysis closes it.
class ForecastLineObserver {
public:
    virtual ~ForecastLineObserver() = default;
    virtual void ForecastOpened(LotteryKind kind, std::string_view line) = 0;
    virtual void ForecastClosed(LotteryKind kind, LineMark mark) = 0;
};

// How a lottery's forecasts have fared, read from its kill log's own text:
// lines closed with the hit sign held, lines closed with "╳" failed, forecast
// lines closed with a bare line end were not judged. It follows the log as it
// grows, a line at a time, so that a year-long log is never read twice.
class ForecastRecord final {
public:
    explicit ForecastRecord(LotteryKind kind);

    // The log's whole text, after a replace or a user's edit; what it holds
    // was no forecast received now, so the observer hears nothing of it.
    void Reset(std::string_view text);
    // Text appended to the log.
    void Feed(std::string_view appended);

    Int Held() const { return m_held; }
    Int Failed() const { return m_failed; }
    Int NotJudged() const { return m_notJudged; }
    Int LongestFailedRun() const { return m_longestFailedRun; }
    // Held among the judged, from 0 to 1; negative while none was judged.
    double HitRate() const;
    // What pure chance gives: a killed digit is absent from two positions of a
    // fair draw 0.9 * 0.9 of the time; a PK10 number is among six places of ten
    // 0.6 of the time.
    double ChanceRate() const;

    // One line for the page, in GBK: "准 12  ╳ 3  未判 1  命中率 80.0% (随机 81.0%)  最长连错 2".
    Text Describe() const;

    void SetObserver(ForecastLineObserver* observer) { m_observer = observer; }

private:
    LineMark TakeLine(std::string_view line);

    LotteryKind m_kind;
    ForecastLineObserver* m_observer = nullptr;
    Text m_openLine;
    bool m_openLineTold = false;
    Int m_held = 0;
    Int m_failed = 0;
    Int m_notJudged = 0;
    Int m_failedRun = 0;
    Int m_longestFailedRun = 0;
};

// A lottery's forecasts over every session the draw history has seen.
struct AllTimeRecord {
    std::int64_t held = 0;
    std::int64_t failed = 0;
    std::int64_t notJudged = 0;

    // Held among the judged, from 0 to 1; negative while none was judged.
    double HitRate() const;
    // One line for the page, in GBK: "历史 准 120  ╳ 30  未判 4  命中率 80.0%".
    Text Describe(LotteryKind kind) const;
};

// A lottery's record kept in step with its log: a replace counts the whole text
// again, an append only what it adds.
class LogRecord final : public KillLogObserver {
public:
    LogRecord(LotteryKind kind, KillLog& log);
    ~LogRecord() override;
    LogRecord(const LogRecord&) = delete;
    LogRecord& operator=(const LogRecord&) = delete;

    const ForecastRecord& Record() const { return m_record; }
    void SetObserver(ForecastLineObserver* observer) { m_record.SetObserver(observer); }

    void TextAppended(std::string_view appended) override { m_record.Feed(appended); }
    void TextReplaced(bool) override { m_record.Reset(m_log.KillLogText()); }

private:
    KillLog& m_log;
    ForecastRecord m_record;
};

} // namespace yanchuan
