#include "settings/sources_file.h"

#include "base/line_reader.h"
#include "base/messages.h"
#include "settings/user_folders.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace yanchuan {
namespace {

// No setting needs a longer line; a longer one is no settings line, and the
// file may be anything at all.
constexpr std::size_t kMaxLineBytes = 4096;

std::string_view Trim(std::string_view s)
{
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// The host as a message may quote it: a password before its '@' (after a
// scheme, if any) becomes "***", so that a refused setting does not put the
// user's password on the screen or into a log.
std::string WithoutPassword(std::string_view host)
{
    const auto scheme = host.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    const auto at = host.rfind('@');
    const auto colon = host.find(':', start);
    if (at == std::string_view::npos || at < start || colon > at) {
        return std::string(host);
    }
    return std::string(host.substr(0, colon + 1)).append("***").append(host.substr(at));
}

std::string KeyList()
{
    std::string list;
    for (const SourceId source : kAllSources) {
        list += (list.empty() ? "" : ", ") + std::string(SourceKey(source));
    }
    return list;
}

// Opens the file past a UTF-8 byte-order mark, which some editors write.
bool OpenSettings(const std::string& path, std::ifstream& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    file.open(path, std::ios::binary);
    if (!file.is_open()) {
        return false;
    }
    std::streambuf& in = *file.rdbuf();
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::array<char, kByteOrderMark.size()> start {};
    if (in.sgetn(start.data(), start.size()) != static_cast<std::streamsize>(start.size())
        || std::string_view(start.data(), start.size()) != kByteOrderMark) {
        in.pubseekpos(0, std::ios::in);
    }
    return true;
}

// Takes one "key = value" of its section: what is wrong with it, or nothing.
using TakeSetting = std::function<std::optional<std::string>(std::string_view key, std::string_view value)>;

// The lines of the file as they come, with the section they stand in: the
// settings of one section are taken, the others' left to their own reader.
class SettingsReader final {
public:
    // `ownsLoneLines`: the section whose reader tells of lines outside any section.
    SettingsReader(std::string_view section, TakeSetting take, bool ownsLoneLines)
        : m_name(section)
        , m_take(std::move(take))
        , m_ownsLoneLines(ownsLoneLines)
    { }

    // What is wrong with the line, or nothing when it is a comment, a section
    // header or a setting taken.
    std::optional<std::string> Take(std::string_view raw)
    {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            return std::nullopt;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                return "a section header ends with ']'";
            }
            m_section = Trim(line.substr(1, line.size() - 2)) == m_name ? Section::Own : Section::Other;
            return std::nullopt;
        }
        // Other sections are left for whatever else may share the file.
        if (m_section == Section::Other) {
            return std::nullopt;
        }
        if (m_section == Section::None) {
            if (!m_ownsLoneLines) {
                return std::nullopt;
            }
            return "the line is outside the [" + std::string(m_name) + "] section";
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return "expected key = value";
        }
        return m_take(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }

private:
    enum class Section { None, Own, Other };

    std::string_view m_name;
    TakeSetting m_take;
    bool m_ownsLoneLines;
    Section m_section = Section::None;
};

std::optional<std::string> TakeHost(Sources& sources, std::string_view key, std::string_view value)
{
    const auto source = SourceFromKey(key);
    if (!source) {
        return "unknown key '" + std::string(key) + "'; the keys are " + KeyList();
    }
    if (const auto problem = HostProblem(value)) {
        return "invalid host '" + WithoutPassword(value) + "' for " + std::string(key) + ": " + std::string(*problem);
    }
    sources.SetHost(*source, std::string(value));
    return std::nullopt;
}

// The [alerts] keys, each with its place in the settings and what it takes.
struct AlertKey {
    std::string_view key;
    int AlertSettings::*number; // or
    bool AlertSettings::*flag;
    SettingRange range;
};

// clang-format off
constexpr std::array<AlertKey, 6> kAlertKeys = {{
    // key                   number                            flag                     range
    {"grace_seconds",        &AlertSettings::graceSeconds,     nullptr,                 AlertSettings::kGraceRange},
    {"failures_in_a_row",    &AlertSettings::failuresInARow,   nullptr,                 AlertSettings::kFailuresRange},
    {"late",                 nullptr,                          &AlertSettings::late,    {}},
    {"missed",               nullptr,                          &AlertSettings::missed,  {}},
    {"failing",              nullptr,                          &AlertSettings::failing, {}},
    {"sound",                nullptr,                          &AlertSettings::sound,   {}},
}};
// clang-format on

std::optional<std::string> TakeAlert(AlertSettings& alerts, std::string_view key, std::string_view value)
{
    const auto found = std::ranges::find(kAlertKeys, key, &AlertKey::key);
    if (found == kAlertKeys.end()) {
        std::string keys;
        for (const AlertKey& known : kAlertKeys) {
            keys += (keys.empty() ? "" : ", ") + std::string(known.key);
        }
        return "unknown key '" + std::string(key) + "'; the keys are " + keys;
    }
    if (found->flag) {
        if (value != "on" && value != "off") {
            return std::string(key) + " is on or off, not '" + std::string(value) + "'";
        }
        alerts.*found->flag = value == "on";
        return std::nullopt;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc {} || end != value.data() + value.size() || number < found->range.least
        || number > found->range.most) {
        return std::string(key) + " is a whole number from " + std::to_string(found->range.least) + " to "
            + std::to_string(found->range.most) + ", not '" + std::string(value) + "'";
    }
    alerts.*found->number = number;
    return std::nullopt;
}

// Reads one section of the file, telling each problem as LoadSources says.
void LoadSection(const std::string& path, const std::function<void(const std::string&)>& message, SettingsReader reader)
{
    MessageCap cap;
    // The path and the lines are the user's bytes, and go to a terminal.
    const auto tell = [&](const std::string& where, std::string_view what) {
        if (message) {
            message(PrintableText("sources.ini: " + path + where + ": " + std::string(what)));
        }
    };
    const auto report = [&](const std::string& where, std::string_view what) {
        if (cap.Count()) {
            tell(where, what);
        }
    };

    std::error_code error;
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
        return;
    }
    std::ifstream file;
    if (!OpenSettings(path, file)) {
        report("", "cannot be read");
        return;
    }
    std::string raw;
    for (int number = 1;; ++number) {
        const LineRead read = ReadBoundedLine(*file.rdbuf(), raw, kMaxLineBytes);
        if (read == LineRead::End) {
            break;
        }
        const std::optional<std::string> fault = read == LineRead::TooLong
            ? "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes"
            : reader.Take(raw);
        if (fault) {
            report(":" + std::to_string(number), *fault);
        }
    }
    if (const std::string untold = cap.Untold("problem", "problems"); !untold.empty()) {
        tell("", untold);
    }
}

} // namespace

std::string SourcesFilePath() { return UserFilePath(UserFolder::Config, "sources.ini"); }

Sources LoadSources(const std::string& path, const std::function<void(const std::string&)>& message)
{
    Sources sources = DefaultSources();
    LoadSection(path, message,
        SettingsReader(
            "sources", [&](std::string_view key, std::string_view value) { return TakeHost(sources, key, value); },
            true));
    return sources;
}

AlertSettings LoadAlerts(const std::string& path, const std::function<void(const std::string&)>& message)
{
    AlertSettings alerts;
    // An unreadable file was told by the [sources] reader already.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return alerts;
    }
    LoadSection(path, message,
        SettingsReader(
            "alerts", [&](std::string_view key, std::string_view value) { return TakeAlert(alerts, key, value); },
            false));
    return alerts;
}

} // namespace yanchuan

namespace yanchuan {
namespace {

// One line of a file being rewritten, without its line end.
struct FileLine {
    std::string text;
    std::string end;
};

std::vector<FileLine> SplitLines(std::string_view text)
{
    std::vector<FileLine> lines;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        std::string end = newline == std::string_view::npos ? "" : "\n";
        if (!end.empty() && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            end = "\r\n";
        }
        lines.push_back({std::string(line), end});
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    }
    return lines;
}

struct Setting {
    std::string key;
    std::string value;

    std::string Line() const { return key + " = " + value; }
};

// Which of the settings a line of the section that is no comment sets, if any.
std::optional<std::size_t> KeyOfLine(std::string_view line, const std::vector<Setting>& settings)
{
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    const auto found = std::ranges::find(settings, key, &Setting::key);
    return found == settings.end() ? std::nullopt : std::optional(std::size_t(found - settings.begin()));
}

// The text with the section holding the settings: each one's value replaced
// where it stands, one the section lacks added after its last setting, and a
// section at the end when the file has none; every other line as it was.
std::string RewriteSection(std::string_view text, std::string_view section, const std::vector<Setting>& settings)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = text.starts_with(kByteOrderMark);
    std::vector<FileLine> lines = SplitLines(marked ? text.substr(kByteOrderMark.size()) : text);
    const std::string newLine = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";

    std::vector<bool> written(settings.size());
    // Missing keys go after the section's last line that is neither blank nor a comment.
    std::optional<std::size_t> lastSetting;
    bool inSources = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view trimmed = Trim(lines[i].text);
        if (trimmed.starts_with('[')) {
            inSources = trimmed.ends_with(']') && Trim(trimmed.substr(1, trimmed.size() - 2)) == section;
            if (inSources) {
                lastSetting = i;
            }
            continue;
        }
        if (!inSources || trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') {
            continue;
        }
        lastSetting = i;
        if (const auto setting = KeyOfLine(lines[i].text, settings)) {
            const std::size_t indent = lines[i].text.find_first_not_of(" \t");
            lines[i].text = lines[i].text.substr(0, indent) + settings[*setting].Line();
            written[*setting] = true;
        }
    }
    std::vector<FileLine> added;
    if (!lastSetting) {
        if (!lines.empty() && !Trim(lines.back().text).empty()) {
            added.push_back({"", newLine});
        }
        added.push_back({"[" + std::string(section) + "]", newLine});
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (!written[i]) {
            added.push_back({settings[i].Line(), newLine});
        }
    }
    const std::size_t at = lastSetting ? *lastSetting + 1 : lines.size();
    if (at == lines.size() && !lines.empty() && lines.back().end.empty() && !added.empty()) {
        lines.back().end = newLine;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());

    std::string out(marked ? kByteOrderMark : "");
    for (const FileLine& line : lines) {
        out += line.text + line.end;
    }
    return out;
}

std::vector<Setting> HostSettings(const Sources& sources)
{
    std::vector<Setting> settings;
    for (const SourceId source : kAllSources) {
        settings.push_back({std::string(SourceKey(source)), sources.Host(source)});
    }
    return settings;
}

std::vector<Setting> AlertSettingsOf(const AlertSettings& alerts)
{
    std::vector<Setting> settings;
    for (const AlertKey& key : kAlertKeys) {
        settings.push_back({std::string(key.key),
            key.flag ? std::string(alerts.*key.flag ? "on" : "off") : std::to_string(alerts.*key.number)});
    }
    return settings;
}

// Writes the file, rewritten by `rewrite`, atomically: the new text goes to a
// temporary file in the same folder, which then takes the file's place.
std::optional<std::string> SaveRewritten(
    const std::string& path, const std::function<std::string(std::string_view)>& rewrite)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::string old;
    if (fs::exists(path, error)) {
        if (!fs::is_regular_file(path, error)) {
            return path + ": is not a file";
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return path + ": cannot be read";
        }
        old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::create_directories(folder, error) && error) {
        return folder.string() + ": " + error.message();
    }
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << rewrite(old);
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            return temporary + ": cannot be written";
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        const std::string problem = path + ": " + error.message();
        fs::remove(temporary, error);
        return problem;
    }
    return std::nullopt;
}

} // namespace

std::string RewriteSources(std::string_view text, const Sources& sources)
{
    return RewriteSection(text, "sources", HostSettings(sources));
}

std::string RewriteAlerts(std::string_view text, const AlertSettings& alerts)
{
    return RewriteSection(text, "alerts", AlertSettingsOf(alerts));
}

std::optional<std::string> SaveSources(const std::string& path, const Sources& sources)
{
    return SaveRewritten(path, [&](std::string_view text) { return RewriteSources(text, sources); });
}

std::optional<std::string> SaveAlerts(const std::string& path, const AlertSettings& alerts)
{
    return SaveRewritten(path, [&](std::string_view text) { return RewriteAlerts(text, alerts); });
}

} // namespace yanchuan
