#pragma once

#include <string>
#include <string_view>

namespace yanchuan {

// The two folders of the user's that the program keeps files in, by the XDG
// base directory rules.
enum class UserFolder {
    Config, // $XDG_CONFIG_HOME, or ~/.config: the settings file
    Data, // $XDG_DATA_HOME, or ~/.local/share: the draw history
};

// FOLDER/yanchuan/name; empty when neither the variable nor HOME is set, so
// there is no place for the file.
std::string UserFilePath(UserFolder folder, std::string_view name);

} // namespace yanchuan
