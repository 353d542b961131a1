#pragma once

#include <string>

namespace yanchuan {

// Where the window and live mode keep the draw history:
// $XDG_DATA_HOME/yanchuan/history.sqlite3, or ~/.local/share/yanchuan/history.sqlite3;
// empty when there is no home to keep it in.
std::string HistoryFilePath();

} // namespace yanchuan
