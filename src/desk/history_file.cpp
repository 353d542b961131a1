/*
 * Builds the draw history's path from XDG_DATA_HOME, or from HOME under .local/share, and opens
 * it, turning an empty path or a failed open into an error that names the file and the cause.
 */
#include "desk/history_file.h"

#include <cstdlib>
#include <string_view>

namespace yanchuan {

std::string HistoryFilePath()
{
    constexpr std::string_view kFile = "/yanchuan/history.sqlite3";
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        return std::string(data) + std::string(kFile);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share" + std::string(kFile);
    }
    // An empty path is how OpenHistoryFile learns that neither variable is set.
    return {};
}

DbResult<HistoryStore> OpenHistoryFile(const std::string& file)
{
    if (file.empty()) {
        return DbError {"neither XDG_DATA_HOME nor HOME is set: there is no place for the draw history"};
    }
    DbResult<HistoryStore> opened = HistoryStore::Open(file);
    if (!opened.Ok()) {
        return DbError {"cannot open the draw history " + file + ": " + opened.Error().message};
    }
    return opened;
}

} // namespace yanchuan
