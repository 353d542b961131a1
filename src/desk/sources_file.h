#pragma once

#include "readers/sources.h"

#include <functional>
#include <string>

// The settings file: the hosts of the four results sources.
namespace yanchuan {

// $XDG_CONFIG_HOME/yanchuan/sources.ini, or ~/.config/yanchuan/sources.ini.
std::string SourcesFilePath();

// Reads the [sources] section of the file, skipping a UTF-8 byte-order mark at
// its start. A missing file or key gives the default; a malformed line, or one
// over 4096 bytes, is reported through `message` (naming the file and the line)
// and gives the default for that source. Past 20 reports, one last message says
// how many more there were.
Sources LoadSources(const std::string& path, const std::function<void(const std::string&)>& message);

} // namespace yanchuan
