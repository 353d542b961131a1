#pragma once

#include "history/history_store.h"

#include <string>

namespace yanchuan {

// Where the window and live mode keep the draw history:
// $XDG_DATA_HOME/yanchuan/history.sqlite3, or ~/.local/share/yanchuan/history.sqlite3;
// empty when there is no home to keep it in.
std::string HistoryFilePath();

// The history in `file`, or why it cannot be had; an empty name is a home that
// has no place for the file.
DbResult<HistoryStore> OpenHistoryFile(const std::string& file);

} // namespace yanchuan
