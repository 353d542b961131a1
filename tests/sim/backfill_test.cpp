/*
 * Checks that WriteBackfill, given a DrawBook, a moment and a day count, writes one CSV per
 * lottery kind into a folder. ParseCsv must read each file back with no skipped line, holding
 * exactly the draws of the whole days before the moment, consecutive by NextPeriod, and starting
 * and ending with the book's own first and last draws of those days.
 */
#include "drawsim/backfill.h"
#include "drawsim/draw_pages.h"
#include "history/csv.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace yanchuan::drawsim {
namespace {

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each file imports whole: every line a well-formed draw, each of the days
// before today complete, in period order, with the book's numbers.
TEST(Backfill, WritesEachWholeDayBeforeTodayAsImportableCsv)
{
    const testing::TempDir dir;
    const DrawBook book(9);
    const SimTime now = ToSimTime(DateTime {2026, 3, 1, 10, 30, 0});
    // At 2026-03-01 10:30 with 2 days, the files hold 2026-02-27 and 2026-02-28, and the partial
    // day 2026-03-01 is left out.
    ASSERT_EQ(WriteBackfill(book, now, 2, dir.Path() / "csv"), std::nullopt);

    for (const LotteryKind kind : kAllLotteries) {
        SCOPED_TRACE(KindName(kind));
        const CsvImport imported
            = ParseCsv(kind, ReadFile(dir.Path() / "csv" / (std::string(KindName(kind)) + ".csv")));
        // The streamed message is evaluated only when the expectation fails, so front() is read
        // only when skipped holds an entry.
        EXPECT_TRUE(imported.skipped.empty()) << imported.skipped.front().why;
        ASSERT_EQ(imported.draws.size(), 2U * static_cast<std::size_t>(DrawsPerDay(kind)));

        const Draw first = book.At(kind, now / kSecondsPerDay - 2, 1);
        EXPECT_EQ(yanchuan::PeriodText(kind, imported.draws.front().key), PeriodText(first));
        EXPECT_EQ(yanchuan::PeriodText(kind, imported.draws.back().key),
            PeriodText(book.At(kind, now / kSecondsPerDay - 1, DrawsPerDay(kind))));
        std::map<std::string, int> perDay;
        PeriodKey previous = 0;
        for (const HistoryDraw& draw : imported.draws) {
            const PeriodKey key = draw.key;
            const std::string period = yanchuan::PeriodText(kind, key);
            // A zero key marks the first row; after it each key must follow its predecessor, so no
            // period is missing or repeated across the day boundary.
            EXPECT_TRUE(previous == 0 || key == NextPeriod(kind, previous)) << period;
            previous = key;
            ++perDay[period.substr(0, kind == LotteryKind::Chongqing ? 6 : 8)];
        }
        // Chongqing's period text starts with a six-digit date and the others with eight; Pk10's
        // is a serial with no date, so it stays out of the per-day count.
        if (kind != LotteryKind::Pk10) {
            EXPECT_EQ(perDay,
                (std::map<std::string, int> {
                    {kind == LotteryKind::Chongqing ? "260227" : "20260227", DrawsPerDay(kind)},
                    {kind == LotteryKind::Chongqing ? "260228" : "20260228", DrawsPerDay(kind)}}));
        }
    }
}

} // namespace
} // namespace yanchuan::drawsim
