/*
 * Counts how a kill log's forecast lines ended, reading the log as its text arrives. Feed splits
 * appended text at line feeds, adds each piece to the open, unfinished line, and passes each
 * completed line to TakeLine. TakeLine classifies the line by its period mark and its ending, then
 * updates the tallies and the run of failures. The open line is watched as well: the first time it
 * holds a period mark the observer hears it opened, and when it closes with a forecast mark the
 * observer hears how it ended. Reset recounts a whole text silently, and LogRecord keeps a record
 * in step with a KillLog.
 */
#include "model/forecast_record.h"

#include "base/gbk_texts.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace yanchuan {

namespace {

// Pk10's held lines end in their own sign; the digit lotteries' end in kLastTwoHeld.
std::string_view HitSign(LotteryKind kind) { return kind == LotteryKind::Pk10 ? gbk::kPk10HitSign : gbk::kLastTwoHeld; }

// With a decimal point whatever the C locale says: a front end may set it.
Text Percent(double rate)
{
    char buffer[32];
    // One decimal place: 0.8 gives "80.0%" and 0.81 gives "81.0%". If to_chars fails, the text is
    // "-".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rate * 100, std::chars_format::fixed, 1);
    return error == std::errc() ? JoinTexts(std::string_view(buffer, end - buffer), "%") : Text("-");
}

} // namespace

ForecastRecord::ForecastRecord(LotteryKind kind)
    : m_kind(kind)
{ }

LineMark MarkOf(LotteryKind kind, std::string_view line)
{
    if (FindText(line, gbk::kPeriodMark) == -1) {
        return LineMark::Other;
    }
    // The sign must end the line, after a space, while the period mark may stand anywhere in it. A
    // line with a period mark but neither ending counts as not judged.
    if (line.ends_with(JoinTexts(" ", HitSign(kind)))) {
        return LineMark::Held;
    }
    if (line.ends_with(JoinTexts(" ", gbk::kLastTwoFailed))) {
        return LineMark::Failed;
    }
    return LineMark::NotJudged;
}

void ForecastRecord::Reset(std::string_view text)
{
    // The observer is saved and the record rebuilt without one, so feeding the whole text tells
    // nothing.
    ForecastLineObserver* const observer = std::exchange(m_observer, nullptr);
    *this = ForecastRecord(m_kind);
    Feed(text);
    // An open forecast line that stands in the new text is not a new forecast.
    m_openLineTold = FindText(m_openLine, gbk::kPeriodMark) != -1;
    // It is restored last, so only text fed after the reset reaches the observer.
    m_observer = observer;
}

void ForecastRecord::Feed(std::string_view appended)
{
    std::size_t start = 0;
    // Each line feed closes the open line, and text after the last feed stays open for the next
    // call. Example: Feed("a\r\nb") followed by Feed("c\r\n") closes "a" and then "bc".
    for (std::size_t end = appended.find('\n'); end != std::string_view::npos; end = appended.find('\n', start)) {
        m_openLine.append(appended.substr(start, end - start));
        const LineMark mark = TakeLine(m_openLine);
        // A closing is told only for a line whose opening was told, or which stood open at the
        // last Reset.
        if (m_observer && m_openLineTold && mark != LineMark::Other) {
            m_observer->ForecastClosed(m_kind, mark);
        }
        m_openLine.clear();
        m_openLineTold = false;
        start = end + 1;
    }
    m_openLine.append(appended.substr(start));
    // The opening is told once, as soon as the period mark has arrived, even if the rest of the
    // line comes in later feeds.
    if (m_observer && !m_openLineTold && FindText(m_openLine, gbk::kPeriodMark) != -1) {
        m_observer->ForecastOpened(m_kind, m_openLine);
        m_openLineTold = true;
    }
}

LineMark ForecastRecord::TakeLine(std::string_view line)
{
    // Lines end in CR LF, so the CR is dropped before the ending tests.
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    const LineMark mark = MarkOf(m_kind, line);
    switch (mark) {
    case LineMark::Held:
        ++m_held;
        // A hit ends the run of failures; not-judged lines leave it as it is. Example: failed,
        // failed, not judged, failed gives a run of 3.
        m_failedRun = 0;
        break;
    case LineMark::Failed:
        ++m_failed;
        m_longestFailedRun = std::max(m_longestFailedRun, ++m_failedRun);
        break;
    case LineMark::NotJudged:
        ++m_notJudged;
        break;
    case LineMark::Other:
        break;
    }
    return mark;
}

double ForecastRecord::HitRate() const
{
    const Int judged = m_held + m_failed;
    // -1 stands for no judged line, and Describe shows "-" for it. Example: 12 held and 3 failed
    // give 12 / 15 = 0.8.
    return judged == 0 ? -1.0 : static_cast<double>(m_held) / static_cast<double>(judged);
}

// 0.9 * 0.9 = 0.81 for the digit lotteries.
double ForecastRecord::ChanceRate() const { return m_kind == LotteryKind::Pk10 ? 0.6 : 0.9 * 0.9; }

Text ForecastRecord::Describe() const
{
    const double rate = HitRate();
    return JoinTexts(HitSign(m_kind), " ", IntToText(m_held), "  ", gbk::kLastTwoFailed, " ", IntToText(m_failed), "  ",
        gbk::kRecordNotJudged, " ", IntToText(m_notJudged), "  ", gbk::kRecordHitRate, " ",
        rate < 0 ? Text("-") : Percent(rate), " (", gbk::kRecordChance, " ", Percent(ChanceRate()), ")  ",
        gbk::kRecordLongestMisses, " ", IntToText(m_longestFailedRun));
}

double AllTimeRecord::HitRate() const
{
    return held + failed == 0 ? -1.0 : static_cast<double>(held) / static_cast<double>(held + failed);
}

Text AllTimeRecord::Describe(LotteryKind kind) const
{
    const double rate = HitRate();
    return JoinTexts(gbk::kRecordAllTime, " ", HitSign(kind), " ", IntToText(held), "  ", gbk::kLastTwoFailed, " ",
        IntToText(failed), "  ", gbk::kRecordNotJudged, " ", IntToText(notJudged), "  ", gbk::kRecordHitRate, " ",
        rate < 0 ? Text("-") : Percent(rate));
}

LogRecord::LogRecord(LotteryKind kind, KillLog& log)
    : m_log(log)
    , m_record(kind)
{
    // Counts the log's current text before observing it, so later notices only add to that count.
    m_record.Reset(m_log.KillLogText());
    m_log.AddObserver(this);
}

LogRecord::~LogRecord() { m_log.RemoveObserver(this); }

} // namespace yanchuan
