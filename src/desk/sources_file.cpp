#include "desk/sources_file.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace yanchuan {
namespace {

// No setting needs a longer line; a longer one is no settings line, and the
// file may be anything at all.
constexpr std::size_t kMaxLineBytes = 4096;

// Past this many, a file that is no settings file at all would bury the
// messages that matter under one for each of its lines.
constexpr int kMaxMessages = 20;

std::string_view Trim(std::string_view s)
{
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

enum class LineRead { Line, TooLong, End };

// Reads the next line into `line`, without its '\n'; a '\r' before that is part
// of the line end too, and is not counted in its length. Only the first
// kMaxLineBytes bytes are kept, the whole of any line that is not too long, so a
// line of any length costs no more memory than that.
LineRead ReadLine(std::streambuf& in, std::string& line)
{
    using Traits = std::char_traits<char>;
    line.clear();
    auto c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
        return LineRead::End;
    }
    std::size_t length = 0;
    bool lastIsCr = false;
    for (; !Traits::eq_int_type(c, Traits::eof()) && Traits::to_char_type(c) != '\n'; c = in.sbumpc()) {
        if (line.size() < kMaxLineBytes) {
            line.push_back(Traits::to_char_type(c));
        }
        ++length;
        lastIsCr = Traits::to_char_type(c) == '\r';
    }
    return length - (lastIsCr ? 1 : 0) > kMaxLineBytes ? LineRead::TooLong : LineRead::Line;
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
            return "invalid host '" + std::string(value) + "' for " + std::string(key) + ": " + std::string(*problem);
        }
        m_sources.SetHost(*source, std::string(value));
        return std::nullopt;
    }

    Sources& m_sources;
    Section m_section = Section::None;
};

} // namespace

std::string SourcesFilePath()
{
    constexpr std::string_view kFile = "/yanchuan/sources.ini";
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
        return std::string(config) + std::string(kFile);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.config" + std::string(kFile);
    }
    // Without a home there is no file to read, and the defaults apply.
    return {};
}

Sources LoadSources(const std::string& path, const std::function<void(const std::string&)>& message)
{
    Sources sources = DefaultSources();
    int problems = 0;
    const auto report = [&](const std::string& where, std::string_view what) {
        if (message && ++problems <= kMaxMessages) {
            message("sources.ini: " + path + where + ": " + std::string(what));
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
        const LineRead read = ReadLine(*file.rdbuf(), raw);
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
    if (problems > kMaxMessages) {
        const int more = problems - kMaxMessages;
        message("sources.ini: " + path + ": " + std::to_string(more) + (more == 1 ? " more problem" : " more problems")
            + " not shown");
    }
    return sources;
}

} // namespace yanchuan
