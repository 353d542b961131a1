#pragma once

#include "desk/alert_watch.h"
#include "readers/sources.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The settings file: the hosts of the four results sources, and when alerts are told.
namespace yanchuan {

// $XDG_CONFIG_HOME/yanchuan/sources.ini, or ~/.config/yanchuan/sources.ini.
std::string SourcesFilePath();

// Reads the [sources] section of the file, skipping a UTF-8 byte-order mark at
// its start. A missing file or key gives the default; a malformed line, or one
// over 4096 bytes, is reported through `message` (naming the file and the line)
// and gives the default for that source. Past kShownMessages reports, one last
// message says how many more there were. A message never shows a password
// (a refused "user:secret@host" reads "user:***@host"), and control bytes in
// it are escaped, as a terminal would act on them.
Sources LoadSources(const std::string& path, const std::function<void(const std::string&)>& message);

// Reads the [alerts] section of the same file:
//   grace_seconds = 90        how long a draw may stay unread, 10 to 3600
//   failures_in_a_row = 3     when a service is failing, 1 to 100
//   late = on, missed = on, failing = on, sound = on
// A missing file or key gives the default; a malformed line is reported as
// LoadSources reports one (lines outside any section are its to tell).
AlertSettings LoadAlerts(const std::string& path, const std::function<void(const std::string&)>& message);

// The text of a settings file with the [sources] section holding the hosts.
// Every line of the file stays as it was, comments, other sections and line
// ends included, except the settings of the four keys: each one's value is
// replaced where it stands, and a key the section lacks is added after its
// last setting (with a [sources] section at the end when the file has none).
std::string RewriteSources(std::string_view text, const Sources& sources);

// Writes the hosts into the file, rewritten as above, atomically: the new text
// goes to a temporary file in the same folder, which then takes the file's
// place, so that a reader finds the old file or the new one and never a part.
// Returns what went wrong, or nothing when the file was written.
std::optional<std::string> SaveSources(const std::string& path, const Sources& sources);

// The same for the [alerts] section and its six keys.
std::string RewriteAlerts(std::string_view text, const AlertSettings& alerts);
std::optional<std::string> SaveAlerts(const std::string& path, const AlertSettings& alerts);

} // namespace yanchuan
