#pragma once

#include "draw_book.h"

#include <filesystem>
#include <optional>
#include <string>

namespace yanchuan {
class HistoryStore;
}

namespace yanchuan::drawsim {

// Writes the draws of the `days` whole days before the day of `now`, the
// history a user would have gathered, as one CSV file a lottery named
// KIND.csv in `dir` (made when missing), in the form the history imports: a
// header, then one line a draw in period order. Nothing, or why a file could
// not be written.
std::optional<std::string> WriteBackfill(const DrawBook& book, SimTime now, int days, const std::filesystem::path& dir);

// The same draws recorded straight into a history, a read of a day at a time.
std::optional<std::string> RecordBackfill(const DrawBook& book, SimTime now, int days, HistoryStore& store);

} // namespace yanchuan::drawsim
