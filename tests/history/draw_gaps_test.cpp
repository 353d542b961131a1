/*
 * Tests GapsAmong, which takes a lottery's stored draws in key order and reports each run of
 * absent periods as a DrawGap with its first and last missing key and their count, and MissingIn,
 * which totals those counts. Expected gaps are compared through PeriodText, so a case reads in the
 * lottery's own labels. A second test checks PeriodPlace and PeriodAt against NextPeriod: a
 * period's place is a running index, so the difference in place between two keys is the number of
 * steps between them.
 */
#include "history/draw_gaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yanchuan {
namespace {

// An expected gap, written as the lottery's period labels rather than as keys.
struct Missing {
    std::string first;
    std::string last;
    std::int64_t missing;
};

struct GapCase {
    const char* what;
    LotteryKind kind;
    std::vector<PeriodKey> stored;
    std::vector<Missing> gaps;
};

TEST(DrawGaps, TheMissingPeriodsBetweenStoredDrawsAreNamedAndCounted)
{
    using enum LotteryKind;
    // Dated keys hold the date times 10000 plus the number within the day, so 202612120457 is
    // 20261212-0457; the whole-day case counts all 288 five-minute periods of March 11, and the
    // leap-day case all 1440 of February 29.
    const std::vector<GapCase> cases = {
        {"no draws", IndoOne, {}, {}},
        {"one draw", IndoOne, {202612120457}, {}},
        {"consecutive", IndoOne, {202612120456, 202612120457, 202612120458}, {}},
        {"one missing", IndoOne, {202612120456, 202612120458}, {{"20261212-0457", "20261212-0457", 1}}},
        {"several missing", IndoOne, {202612120456, 202612120460}, {{"20261212-0457", "20261212-0459", 3}}},
        {"two gaps", VietOne, {202612120001, 202612120003, 202612120004, 202612120010},
            {{"20261212-0002", "20261212-0002", 1}, {"20261212-0005", "20261212-0009", 5}}},
        {"across midnight", IndoOne, {202612121439, 202612130002}, {{"20261212-1440", "20261213-0001", 2}}},
        {"the day's last missing", IndoOne, {202612121439, 202612130001}, {{"20261212-1440", "20261212-1440", 1}}},
        {"the next day's first missing", IndoOne, {202612121440, 202612130002},
            {{"20261213-0001", "20261213-0001", 1}}},
        {"a whole day missing", IndoFive, {202603100288, 202603120001}, {{"20260311-001", "20260311-288", 288}}},
        {"across the year's end", VietFive, {202612310287, 202701010002}, {{"20261231-288", "20270101-001", 2}}},
        {"across a leap day", VietOne, {202402281440, 202403010001}, {{"20240229-0001", "20240229-1440", 1440}}},
        {"Chongqing across midnight", Chongqing, {202603110119, 202603120002}, {{"260311120", "260312001", 2}}},
        {"Pk10's running number", Pk10, {504718, 504719, 504723}, {{"504720", "504722", 3}}},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HistoryDraw> draws;
        for (const PeriodKey key : c.stored) {
            // Gaps are found from the keys alone, so the numbers and the time are left empty.
            draws.push_back({key, {}, {}});
        }
        const std::vector<DrawGap> gaps = GapsAmong(c.kind, draws);
        ASSERT_EQ(gaps.size(), c.gaps.size());
        std::int64_t missing = 0;
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            EXPECT_EQ(PeriodText(c.kind, gaps[i].first), c.gaps[i].first);
            EXPECT_EQ(PeriodText(c.kind, gaps[i].last), c.gaps[i].last);
            EXPECT_EQ(gaps[i].missing, c.gaps[i].missing);
            missing += c.gaps[i].missing;
        }
        EXPECT_EQ(MissingIn(gaps), missing);
    }
}

// Counting the periods by their places agrees with stepping through them one
// by one, over days of every length the lotteries have.
TEST(DrawGaps, PlacesStepLikeNextPeriod)
{
    for (const LotteryKind kind : kAllLotteries) {
        SCOPED_TRACE(KindName(kind));
        // From February 27, 2024, 3000 steps reach the leap day for the kinds with 1440 periods a
        // day, and run well into March for the kinds with 288 or 120 a day.
        PeriodKey key = kind == LotteryKind::Pk10 ? 504719 : 202402270001;
        const std::int64_t start = PeriodPlace(kind, key);
        for (std::int64_t step = 1; step <= 3000; ++step) {
            key = NextPeriod(kind, key);
            // ASSERT stops at the first mismatch rather than reporting up to 3000 failures for the
            // kind.
            ASSERT_EQ(PeriodPlace(kind, key), start + step) << PeriodText(kind, key);
            ASSERT_EQ(PeriodAt(kind, start + step), key);
        }
    }
}

} // namespace
} // namespace yanchuan
