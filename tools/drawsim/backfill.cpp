/*
 * Writes simulated history for the draw simulator: the draws of the given number of whole days
 * before the day of now, either as one CSV file per lottery or recorded into a HistoryStore one
 * day at a time. Both functions go through the days in ascending order and the periods from 1 to
 * DrawsPerDay. Each draw comes from DrawBook::At, and each function returns the first error
 * message, or nothing.
 */
#include "backfill.h"

#include "draw_pages.h"
#include "history/csv.h"
#include "history/history_store.h"

#include <fstream>
#include <system_error>

namespace yanchuan::drawsim {

std::optional<std::string> WriteBackfill(const DrawBook& book, SimTime now, int days, const std::filesystem::path& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // If the directory cannot be made, the function stops before opening any file.
    if (error) {
        return "cannot make " + dir.string() + ": " + error.message();
    }
    // Floor division of seconds into days. For now = -1, the quotient is 0 and the remainder -1,
    // so today becomes -1, the day before day 0.
    const std::int64_t today = now / kSecondsPerDay - (now % kSecondsPerDay < 0);
    for (const LotteryKind kind : kAllLotteries) {
        const std::filesystem::path file = dir / (std::string(KindName(kind)) + ".csv");
        std::ofstream out(file, std::ios::binary);
        out << CsvHeader(kind) << '\n';
        // Covers days today-days to today-1, so days = 0 writes only the header. The loop also
        // stops as soon as the stream fails.
        for (std::int64_t day = today - days; day < today && out; ++day) {
            // A day's text at a time, so that the file is written in large pieces.
            std::string text;
            for (int period = 1; period <= DrawsPerDay(kind); ++period) {
                const Draw draw = book.At(kind, day, period);
                text.append(PeriodText(draw)).append(",").append(NumbersText(draw));
                // Only Chongqing and PK10 lines carry the draw time as a third field.
                if (kind == LotteryKind::Chongqing || kind == LotteryKind::Pk10) {
                    text.append(",").append(TimeText(draw));
                }
                text.append("\n");
            }
            out << text;
        }
        // Closing flushes the file. A failed open, write or flush leaves the stream failed and
        // returns the file's name.
        out.close();
        if (!out) {
            return "cannot write " + file.string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> RecordBackfill(const DrawBook& book, SimTime now, int days, HistoryStore& store)
{
    const std::int64_t today = now / kSecondsPerDay - (now % kSecondsPerDay < 0);
    for (const LotteryKind kind : kAllLotteries) {
        for (std::int64_t day = today - days; day < today; ++day) {
            std::vector<HistoryDraw> draws;
            for (int period = 1; period <= DrawsPerDay(kind); ++period) {
                const Draw draw = book.At(kind, day, period);
                std::vector<std::string> cells {PeriodText(draw)};
                for (const int number : draw.numbers) {
                    const std::string text = std::to_string(number);
                    // PK10 places are padded to two digits, so 7 becomes "07"; the other lotteries
                    // keep single digits.
                    cells.push_back(kind == LotteryKind::Pk10 && text.size() < 2 ? "0" + text : text);
                }
                if (kind == LotteryKind::Chongqing || kind == LotteryKind::Pk10) {
                    cells.push_back(TimeText(draw));
                }
                // Typed as a reader types the row the page would give.
                RowCheck check = CheckDrawRow(kind, cells);
                // A row that CheckDrawRow rejects ends the backfill with its problem and the
                // period in front.
                if (!check.WellFormed()) {
                    return "the simulator's draw " + cells.front() + " is no draw: " + check.problem;
                }
                draws.push_back(std::move(check.draw));
            }
            // One Record call per day; the first failure returns the store's message.
            if (const DbResult<Recorded> recorded = store.Record(kind, draws); !recorded.Ok()) {
                return recorded.Error().message;
            }
        }
    }
    return std::nullopt;
}

} // namespace yanchuan::drawsim
