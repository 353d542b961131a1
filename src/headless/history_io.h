#pragma once

#include "history/history_store.h"
#include "tables/lottery.h"

#include <iosfwd>
#include <string>

// The headless front end's ways into the draw history: opening its file, and
// the draws of one lottery to and from a CSV file.
namespace yanchuan {

// The history in `file`, or why it cannot be had; an empty name is a home that
// has no place for the file.
DbResult<HistoryStore> OpenHistoryFile(const std::string& file);

// Writes the lottery's stored draws to `file` as CSV. Returns the exit status:
// 0, or 2 when the file cannot be written or the history read.
int ExportDraws(HistoryStore& history, LotteryKind kind, const std::string& file, std::ostream& err);

// Stores the well-formed draws of the CSV `file` as a read would, prints
// "imported N, skipped M" on out and each skipped line and each changed draw
// on err. Returns the exit status: 0, 1 when a line was skipped, 2 when the
// file cannot be read or the history written.
int ImportDraws(HistoryStore& history, LotteryKind kind, const std::string& file, std::ostream& out, std::ostream& err);

} // namespace yanchuan
