#include "settings/sources_file.h"

#include "base/line_reader.h"
#include "base/messages.h"
#include "settings/user_folders.h"

#include <array>
#include <filesystem>
#include <fstream>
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

// The lines of the file as they come, with the section they stand in.
class SettingsReader final {
public:
    explicit SettingsReader(Sources& sources)
        : m_sources(sources)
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
            m_section = Trim(line.substr(1, line.size() - 2)) == "sources" ? Section::Sources : Section::Other;
            return std::nullopt;
        }
        // Other sections are left for whatever else may share the file.
        if (m_section == Section::Other) {
            return std::nullopt;
        }
        if (m_section == Section::None) {
            return "the line is outside the [sources] section";
        }
        return TakeSetting(line);
    }

private:
    enum class Section { None, Sources, Other };

    std::optional<std::string> TakeSetting(std::string_view line)
    {
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return "expected key = value";
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        const auto source = SourceFromKey(key);
        if (!source) {
            return "unknown key '" + std::string(key) + "'; the keys are " + KeyList();
        }
        if (const auto problem = HostProblem(value)) {
            return "invalid host '" + WithoutPassword(value) + "' for " + std::string(key) + ": "
                + std::string(*problem);
        }
        m_sources.SetHost(*source, std::string(value));
        return std::nullopt;
    }

    Sources& m_sources;
    Section m_section = Section::None;
};

} // namespace

std::string SourcesFilePath() { return UserFilePath(UserFolder::Config, "sources.ini"); }

Sources LoadSources(const std::string& path, const std::function<void(const std::string&)>& message)
{
    Sources sources = DefaultSources();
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
        return sources;
    }
    std::ifstream file;
    if (!OpenSettings(path, file)) {
        report("", "cannot be read");
        return sources;
    }
    SettingsReader reader(sources);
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
    return sources;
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

// The key of a line of the [sources] section that is no comment, if it is one of the four.
std::optional<SourceId> KeyOfLine(std::string_view line)
{
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return SourceFromKey(Trim(line.substr(0, equals)));
}

std::string SettingLine(SourceId source, const Sources& sources)
{
    return std::string(SourceKey(source)) + " = " + sources.Host(source);
}

} // namespace

std::string RewriteSources(std::string_view text, const Sources& sources)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = text.starts_with(kByteOrderMark);
    std::vector<FileLine> lines = SplitLines(marked ? text.substr(kByteOrderMark.size()) : text);
    const std::string newLine = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";

    std::array<bool, 4> written {};
    // Missing keys go after the section's last line that is neither blank nor a comment.
    std::optional<std::size_t> lastSetting;
    bool inSources = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view trimmed = Trim(lines[i].text);
        if (trimmed.starts_with('[')) {
            inSources = trimmed.ends_with(']') && Trim(trimmed.substr(1, trimmed.size() - 2)) == "sources";
            if (inSources) {
                lastSetting = i;
            }
            continue;
        }
        if (!inSources || trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') {
            continue;
        }
        lastSetting = i;
        if (const auto source = KeyOfLine(lines[i].text)) {
            const std::size_t indent = lines[i].text.find_first_not_of(" \t");
            lines[i].text = lines[i].text.substr(0, indent) + SettingLine(*source, sources);
            written[static_cast<std::size_t>(*source)] = true;
        }
    }
    std::vector<FileLine> added;
    if (!lastSetting) {
        if (!lines.empty() && !Trim(lines.back().text).empty()) {
            added.push_back({"", newLine});
        }
        added.push_back({"[sources]", newLine});
    }
    for (const SourceId source : kAllSources) {
        if (!written[static_cast<std::size_t>(source)]) {
            added.push_back({SettingLine(source, sources), newLine});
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

std::optional<std::string> SaveSources(const std::string& path, const Sources& sources)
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
        out << RewriteSources(old, sources);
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

} // namespace yanchuan
