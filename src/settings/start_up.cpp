#include "settings/start_up.h"

#include "settings/history_file.h"
#include "settings/sources_file.h"

namespace yanchuan {

StartUp ReadStartUp(std::string_view program, const std::optional<std::string>& historyFile,
    std::chrono::milliseconds pendingPause, const std::function<void(const std::string&)>& problem)
{
    StartUp start;
    start.options.sources = LoadSources(SourcesFilePath(), problem);
    start.options.pendingPause = pendingPause;
    DbResult<HistoryStore> history = historyFile ? OpenHistoryFile(*historyFile) : HistoryStore::OpenInMemory();
    if (history.Ok()) {
        start.history = std::make_unique<HistoryStore>(std::move(history).Value());
        start.options.history = start.history.get();
    } else {
        problem(std::string(program) + ": " + history.Error().message + "; going on without it");
    }
    return start;
}

namespace {

// "2 forecasts", "1 outcome".
std::string Counted(std::int64_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

void FinishHistory(
    std::string_view program, const StartUp& start, const std::function<void(const std::string&)>& problem)
{
    if (!start.history) {
        return;
    }
    start.history->KeepQueuedForecasts();
    for (const ForecastFailure& failure : start.history->TakeForecastFailures()) {
        std::string lost;
        if (failure.made > 0) {
            lost = Counted(failure.made, "forecast", "forecasts");
        }
        if (failure.closed > 0) {
            lost.append(lost.empty() ? "" : " and ").append(Counted(failure.closed, "outcome", "outcomes"));
        }
        problem(std::string(program) + ": history: " + std::string(KindName(failure.kind)) + ": " + lost
            + " could not be kept: " + failure.error.message);
    }
}

} // namespace yanchuan
