#pragma once

#include "desk/desk.h"
#include "history/history_store.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace yanchuan {

// What a front end starts its desk with from the user's files: the hosts of
// the settings file, and the draw history it keeps open while the desk lives.
struct StartUp {
    DeskOptions options;
    std::unique_ptr<HistoryStore> history;
    // The settings file read, and whether there was one: without it the hosts
    // are the simulator's defaults, which a front end tells its user.
    std::string settingsFile;
    bool settingsFound = false;
};

// Reads the settings file and opens the draw history in `historyFile`, or in
// memory when there is none. Each problem is told to `problem` once, the
// history's under the program's name, and the desk goes on with the default
// hosts, or without history.
StartUp ReadStartUp(std::string_view program, const std::optional<std::string>& historyFile,
    std::chrono::milliseconds pendingPause, const std::function<void(const std::string&)>& problem);

} // namespace yanchuan
