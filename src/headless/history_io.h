#pragma once

#include "base/lottery.h"
#include "history/history_store.h"

#include <iosfwd>
#include <string>

// The draws of one lottery to and from a CSV file, for the headless front end.
namespace yanchuan {

// Writes the lottery's stored draws to `file` as CSV. Returns the exit status:
// 0, or 2 when the file cannot be written or the history read.
int ExportDraws(HistoryStore& history, LotteryKind kind, const std::string& file, std::ostream& err);

// Stores the well-formed draws of the CSV `file` as a read would, reading it a
// piece at a time. Prints "imported N, skipped M" on out (N the well-formed
// lines, M the others), and on err the skipped lines and the changed draws
// (the first of each, then how many more), and how many of the N were new.
// Returns the exit status: 0, 1 when a line was skipped, 2 when the file is no
// regular file or cannot be read, or the history cannot be written.
int ImportDraws(HistoryStore& history, LotteryKind kind, const std::string& file, std::ostream& out, std::ostream& err);

} // namespace yanchuan
