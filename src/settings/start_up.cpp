/*
 * Gathers what a front end starts with: the settings path, whether that file exists, its hosts,
 * and a history store from a file or in memory; each problem goes to `problem`.
 */
#include "settings/start_up.h"

#include "settings/history_file.h"
#include "settings/sources_file.h"

#include <filesystem>

namespace yanchuan {

StartUp ReadStartUp(std::string_view program, const std::optional<std::string>& historyFile,
    std::chrono::milliseconds pendingPause, const std::function<void(const std::string&)>& problem)
{
    StartUp start;
    start.settingsFile = SourcesFilePath();
    std::error_code error;
    start.settingsFound = !start.settingsFile.empty() && std::filesystem::exists(start.settingsFile, error);
    start.options.sources = LoadSources(start.settingsFile, problem);
    start.options.pendingPause = pendingPause;
    DbResult<HistoryStore> history = historyFile ? OpenHistoryFile(*historyFile) : HistoryStore::OpenInMemory();
    if (history.Ok()) {
        start.history = std::make_unique<HistoryStore>(std::move(history).Value());
        // The options keep a raw pointer into the store that StartUp owns, so it stays valid only
        // as long as the StartUp does.
        start.options.history = start.history.get();
    } else {
        problem(std::string(program) + ": " + history.Error().message + "; going on without it");
    }
    return start;
}

} // namespace yanchuan
