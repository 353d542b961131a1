/*
 * Checks that ForecastRecord tallies a kill log's closed lines, whether the log is parsed whole
 * through Reset or byte by byte through Feed. It also checks the longest run of failures, the hit
 * rate, the Pk10 chance rate, the text Describe builds, and the empty log's missing rate.
 */
#include "base/gbk_texts.h"
#include "model/forecast_record.h"

#include <gtest/gtest.h>

namespace yanchuan {
namespace {

// An empty close leaves the line unfinished, "\r\n" alone leaves it unjudged, and kHeld or kFailed
// closes it.
Text LastTwoLine(std::string_view close)
{
    return JoinTexts(gbk::kIndoOneName, "20261211-0006", gbk::kLastTwoKill, "4,4", close);
}

const Text kHeld = JoinTexts("  ", gbk::kLastTwoHeld, "\r\n");
const Text kFailed = JoinTexts("  ", gbk::kLastTwoFailed, "\r\n");

TEST(ForecastRecord, CountsClosedLinesAndTheLongestFailedRun)
{
    // The lines run failed, failed, unjudged, failed, held, failed, held, then an unfinished last
    // line. That gives 2 held, 4 failed and 1 unjudged, so the hit rate is 2 / 6.
    const Text log
        = JoinTexts(gbk::kReadFirstMessage, "\r\n", LastTwoLine(kFailed), LastTwoLine(kFailed), LastTwoLine("\r\n"),
            LastTwoLine(kFailed), LastTwoLine(kHeld), LastTwoLine(kFailed), LastTwoLine(kHeld), LastTwoLine(""));
    ForecastRecord whole(LotteryKind::IndoOne);
    whole.Reset(log);
    EXPECT_EQ(whole.Held(), 2);
    EXPECT_EQ(whole.Failed(), 4);
    EXPECT_EQ(whole.NotJudged(), 1);
    // A line left unjudged does not break a run of failures.
    EXPECT_EQ(whole.LongestFailedRun(), 3);
    EXPECT_DOUBLE_EQ(whole.HitRate(), 2.0 / 6);

    // Fed a byte at a time, as appends that split lines and characters anywhere.
    ForecastRecord pieces(LotteryKind::IndoOne);
    // Both routes must agree, so the parser has to carry partial lines and characters from one
    // Feed to the next.
    for (const char c : log) {
        pieces.Feed(std::string_view(&c, 1));
    }
    EXPECT_EQ(pieces.Describe(), whole.Describe());
}

TEST(ForecastRecord, Pk10HitsAreCountedAgainstSixPlacesInTen)
{
    const Text line = JoinTexts(gbk::kPk10LineStart, "123457--123458", gbk::kPk10PeriodsEnd, "01 ");
    ForecastRecord record(LotteryKind::Pk10);
    // Hit, then miss, then an unfinished third line: 1 of 2 is 50.0%. The chance rate is 0.6
    // against six places in ten.
    record.Reset(JoinTexts(line, gbk::kPk10Hit, line, gbk::kPk10Miss, line));
    EXPECT_EQ(record.Held(), 1);
    EXPECT_EQ(record.Failed(), 1);
    EXPECT_DOUBLE_EQ(record.ChanceRate(), 0.6);
    EXPECT_EQ(record.Describe(),
        JoinTexts(gbk::kPk10HitSign, " 1  ", gbk::kLastTwoFailed, " 1  ", gbk::kRecordNotJudged, " 0  ",
            gbk::kRecordHitRate, " 50.0% (", gbk::kRecordChance, " 60.0%)  ", gbk::kRecordLongestMisses, " 1"));
}

TEST(ForecastRecord, EmptyLogHasNoRate)
{
    ForecastRecord record(LotteryKind::Chongqing);
    // With no closed line, the hit rate is negative and Describe prints "-" in its place.
    EXPECT_LT(record.HitRate(), 0);
    EXPECT_NE(record.Describe().find(JoinTexts(gbk::kRecordHitRate, " - ")), Text::npos);
}

} // namespace
} // namespace yanchuan
