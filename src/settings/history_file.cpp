/*
 * Finds where the draw history lives and opens it there, turning an empty path or a failed open
 * into an error message that names the file.
 */
#include "settings/history_file.h"

#include "settings/user_folders.h"

#include <string_view>

namespace yanchuan {

std::string HistoryFilePath() { return UserFilePath(UserFolder::Data, "history.sqlite3"); }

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
