/*
 * Builds a path under the user's XDG config or data folder, falling back from the XDG variable to
 * HOME, and then to an empty string.
 */
#include "settings/user_folders.h"

#include <cstdlib>

namespace yanchuan {

std::string UserFilePath(UserFolder folder, std::string_view name)
{
    const bool config = folder == UserFolder::Config;
    const std::string file = "/yanchuan/" + std::string(name);
    // An empty variable counts as unset, as the rules say.
    if (const char* base = std::getenv(config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
        base != nullptr && *base != '\0') {
        // For example, XDG_CONFIG_HOME=/x with name sources.ini gives /x/yanchuan/sources.ini.
        return base + file;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home + std::string(config ? "/.config" : "/.local/share") + file;
    }
    return {};
}

} // namespace yanchuan
