#include "readers/sources.h"
#include "settings/sources_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace yanchuan {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

struct Report {
    int line; // 0: the file as a whole
    std::string_view fragment;
};

struct LoadCase {
    std::string_view name;
    std::optional<std::string> file; // nothing: no file at all
    std::array<std::string_view, 4> hosts; // indo, viet, chongqing, pk10
    std::vector<Report> reports;
};

TEST(Sources, DefaultsAreTheSimulatorPortsOnLoopback)
{
    const Sources defaults = DefaultSources();
    EXPECT_EQ(defaults.Host(SourceId::Indo), "127.0.0.1:47301");
    EXPECT_EQ(defaults.Host(SourceId::Viet), "127.0.0.1:47302");
    EXPECT_EQ(defaults.Host(SourceId::Chongqing), "127.0.0.1:47303");
    EXPECT_EQ(defaults.Host(SourceId::Pk10), "127.0.0.1:47304");
    for (const auto source : kAllSources) {
        EXPECT_EQ(SourceFromKey(SourceKey(source)), source);
    }
    EXPECT_EQ(SourceFromKey("Indo"), std::nullopt);
    EXPECT_EQ(SourceFromKey(""), std::nullopt);
}

TEST(Sources, LoadTakesValidLinesAndReportsEveryOtherByLine)
{
    constexpr std::string_view kIndo = "127.0.0.1:47301";
    constexpr std::string_view kViet = "127.0.0.1:47302";
    constexpr std::string_view kChongqing = "127.0.0.1:47303";
    constexpr std::string_view kPk10 = "127.0.0.1:47304";
    const std::string longestName(253, 'n');
    const std::string longestHost = longestName + ":8080";
    // Lines padded with spaces, which the value does not keep, to the longest
    // length taken (not counting the "\r\n") and one more.
    const auto padded = [](std::string line, std::size_t length) { return line.append(length - line.size(), ' '); };
    // A [sources] section of `count` lines that are no settings, then one that is.
    const auto unparsable = [](int count) {
        std::string file = "[sources]\n";
        for (int i = 0; i < count; ++i) {
            file += "x\n";
        }
        return file + "pk10 = bulletin.example\n";
    };
    // What such a file gives: its first twenty lines reported, then `summary`.
    const auto firstTwenty = [](std::optional<std::string_view> summary) {
        std::vector<Report> reports;
        for (int line = 2; line < 22; ++line) {
            reports.push_back({line, "expected key = value"});
        }
        if (summary) {
            reports.push_back({0, *summary});
        }
        return reports;
    };
    const LoadCase cases[] = {
        {"missing", std::nullopt, {kIndo, kViet, kChongqing, kPk10}, {}},
        {"empty", "", {kIndo, kViet, kChongqing, kPk10}, {}},
        {"complete",
            "# hosts of the results pages\r\n"
            "; another comment\r\n"
            "\r\n"
            "[sources]\r\n"
            "indo = draws.example:8080\r\n"
            "viet=10.0.0.2\r\n"
            "  chongqing\t=  portal.example  \r\n"
            "pk10 = bulletin.example:80\r\n",
            {"draws.example:8080", "10.0.0.2", "portal.example", "bulletin.example:80"}, {}},
        {"partial", "[sources]\nviet = 10.0.0.2:9000\npk10 = 10.0.0.4\n",
            {kIndo, "10.0.0.2:9000", kChongqing, "10.0.0.4"}, {}},
        {"odd but valid hosts",
            "[ sources ]\n"
            "indo = [::1]\n"
            "viet = [::1]:47302\n"
            "chongqing = portal.example:1\n"
            "pk10 = bulletin.example:65535\n",
            {"[::1]", "[::1]:47302", "portal.example:1", "bulletin.example:65535"}, {}},
        // The port is not part of the name's length.
        {"host names up to 253 bytes", "[sources]\nindo = " + longestHost + "\nviet = " + longestName + "n\n",
            {longestHost, kViet, kChongqing, kPk10}, {{3, "longer than 253 bytes"}}},
        {"other sections are ignored",
            "[window]\n"
            "indo = ignored.example\n"
            "whatever goes here\n"
            "[sources]\n"
            "viet = 10.0.0.2\n"
            "[more]\n"
            "pk10 = ignored.example\n",
            {kIndo, "10.0.0.2", kChongqing, kPk10}, {}},
        {"byte-order mark at the start", "\xEF\xBB\xBF[sources]\r\nindo = draws.example\r\n",
            {"draws.example", kViet, kChongqing, kPk10}, {}},
        {"byte-order mark further on", "[sources]\n\xEF\xBB\xBFindo = draws.example\n",
            {kIndo, kViet, kChongqing, kPk10}, {{2, "unknown key"}}},
        {"long lines",
            "[sources]\n" + padded("indo = draws.example", 4096) + "\r\n" + padded("viet = draws.example", 4097) + "\n"
                + "chongqing = " + std::string(5 << 20, 'p') + "\npk10 = bulletin.example",
            {"draws.example", kViet, kChongqing, "bulletin.example"},
            {{3, "the line is longer than 4096 bytes"}, {4, "the line is longer than 4096 bytes"}}},
        {"twenty problems are all shown", unparsable(20), {kIndo, kViet, kChongqing, "bulletin.example"},
            firstTwenty(std::nullopt)},
        {"more are counted", unparsable(21), {kIndo, kViet, kChongqing, "bulletin.example"},
            firstTwenty(": 1 more problem not shown")},
        {"many more are counted", unparsable(27), {kIndo, kViet, kChongqing, "bulletin.example"},
            firstTwenty(": 7 more problems not shown")},
        {"later line wins", "[sources]\nindo = first.example\nindo = second.example\n",
            {"second.example", kViet, kChongqing, kPk10}, {}},
        {"malformed lines keep the default",
            "indo = before.example\n"
            "[sources]\n"
            "indo\n"
            "indoo = draws.example\n"
            "= draws.example\n"
            "indo =\n"
            "indo = draws example\n"
            "indo = http://draws.example\n"
            "indo = draws.example/others\n"
            "indo = draws.example:0\n"
            "indo = draws.example:65536\n"
            "indo = draws.example:\n"
            "indo = draws.example:80a\n"
            "indo = draws.example:000080\n"
            "indo = :8080\n"
            "viet = []:47302\n"
            "[sources\n"
            "chongqing = portal.example\n",
            {kIndo, kViet, "portal.example", kPk10},
            {{1, "outside the [sources] section"}, {3, "expected key = value"}, {4, "unknown key 'indoo'"},
                {5, "unknown key ''"}, {6, "it is empty"}, {7, "space"}, {8, "scheme"}, {9, "path"}, {10, "port"},
                {11, "port"}, {12, "port"}, {13, "port"}, {14, "port"}, {15, "no host name"}, {16, "no host name"},
                {17, "section header"}}},
        {"credentials and broken brackets keep the default",
            "[sources]\n"
            "indo = user@\n"
            "indo = user@draws.example\n"
            "indo = user:pw@draws.example:8080\n"
            "viet = [::1\n"
            "viet = [::1]47302\n",
            {kIndo, kViet, kChongqing, kPk10},
            {{2, "user name or password, which would travel in plain HTTP"}, {3, "plain HTTP"}, {4, "plain HTTP"},
                {5, "no closing ']'"}, {6, "only a port may follow"}}},
    };

    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.Path() / c.name / "sources.ini").string();
        if (c.file) {
            dir.Write(std::filesystem::path(c.name) / "sources.ini", *c.file);
        }
        std::vector<std::string> messages;
        const Sources sources = LoadSources(path, [&](const std::string& m) { messages.push_back(m); });

        for (std::size_t i = 0; i < kAllSources.size(); ++i) {
            EXPECT_EQ(sources.Host(kAllSources[i]), c.hosts[i]) << SourceKey(kAllSources[i]);
        }
        ASSERT_EQ(messages.size(), c.reports.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            const int line = c.reports[i].line;
            const std::string where = "sources.ini: " + path + (line > 0 ? ":" + std::to_string(line) : "") + ": ";
            EXPECT_EQ(messages[i].rfind(where, 0), 0u) << messages[i];
            EXPECT_NE(messages[i].find(c.reports[i].fragment), std::string::npos) << messages[i];
        }
    }
}

// A message quotes the line's bytes, but a refused password stays hidden and
// no control byte of the file reaches the terminal as it is.
TEST(Sources, MessagesHidePasswordsAndEscapeControlBytes)
{
    TempDir dir;
    const std::string path = (dir.Path() / "sources.ini").string();
    dir.Write("sources.ini",
        "[sources]\n"
        "indo = user:s3cret@draws.example:8080\n"
        "viet = http://me:pa:ss@draws.example/\n"
        "pk10 = user@draws.example\n"
        "chongqing = \x1b]0;owned\x07\\host\n"
        "\x1b[2J = x\r\n");
    std::vector<std::string> messages;
    LoadSources(path, [&](const std::string& m) { messages.push_back(m); });
    const std::vector<std::string> expected = {
        "sources.ini: " + path + ":2: invalid host 'user:***@draws.example:8080' for indo: ",
        "sources.ini: " + path + ":3: invalid host 'http://me:***@draws.example/' for viet: ",
        "sources.ini: " + path + ":4: invalid host 'user@draws.example' for pk10: ",
        "sources.ini: " + path + ":5: invalid host '\\x1b]0;owned\\x07\\\\host' for chongqing: ",
        "sources.ini: " + path + ":6: unknown key '\\x1b[2J'",
    };
    ASSERT_EQ(messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(messages[i].starts_with(expected[i])) << messages[i];
        EXPECT_EQ(messages[i].find("s3cret"), std::string::npos) << messages[i];
        EXPECT_EQ(messages[i].find("pa:ss"), std::string::npos) << messages[i];
        EXPECT_TRUE(std::ranges::none_of(messages[i], [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
            << messages[i];
    }
}

TEST(Sources, UnreadableFileIsReportedAndGivesTheDefaults)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    // A directory where the file should be: it exists but cannot be read as one.
    const std::string path = (dir.Path() / "sources.ini").string();
    std::filesystem::create_directory(path);
    std::vector<std::string> messages;
    const Sources sources = LoadSources(path, [&](const std::string& m) { messages.push_back(m); });
    EXPECT_EQ(sources.hosts, DefaultSources().hosts);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "sources.ini: " + path + ": cannot be read");
}

TEST(Sources, FilePathFollowsXdgConfigHomeThenHome)
{
    struct PathCase {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const PathCase cases[] = {
        {"/cfg", "/home/u", "/cfg/yanchuan/sources.ini"},
        {"", "/home/u", "/home/u/.config/yanchuan/sources.ini"},
        {std::nullopt, "/home/u", "/home/u/.config/yanchuan/sources.ini"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        ScopedEnv env;
        env.Set("XDG_CONFIG_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(SourcesFilePath(), c.expected) << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

Sources ChosenHosts()
{
    Sources sources = DefaultSources();
    sources.SetHost(SourceId::Indo, "indo.example:8080");
    sources.SetHost(SourceId::Pk10, "[::1]:9");
    return sources;
}

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Sources, RewriteChangesOnlyTheSettingsOfTheFourKeys)
{
    const Sources hosts = ChosenHosts();
    const std::string viet = "viet = " + hosts.Host(SourceId::Viet);
    const std::string chongqing = "chongqing = " + hosts.Host(SourceId::Chongqing);
    const struct {
        std::string_view name;
        std::string before;
        std::string after;
    } cases[] = {
        {"no file", "", "[sources]\nindo = indo.example:8080\n" + viet + "\n" + chongqing + "\npk10 = [::1]:9\n"},
        {"values replaced in place, comments and order kept",
            "# mine\n[sources]\n  pk10=old ; not a comment\n; note\nindo = old\n\n[other]\nx = 1\n",
            "# mine\n[sources]\n  pk10 = [::1]:9\n; note\nindo = indo.example:8080\n" + viet + "\n" + chongqing
                + "\n\n[other]\nx = 1\n"},
        {"another section only, no final line end", "[other]\nindo = stays",
            "[other]\nindo = stays\n\n[sources]\nindo = indo.example:8080\n" + viet + "\n" + chongqing
                + "\npk10 = [::1]:9\n"},
        {"CR LF lines and a byte-order mark kept",
            "\xEF\xBB\xBF[sources]\r\nindo = a\r\nviet = b\r\nchongqing = c\r\npk10 = d\r\n[more]\r\n",
            "\xEF\xBB\xBF[sources]\r\nindo = indo.example:8080\r\n" + viet + "\r\n" + chongqing
                + "\r\npk10 = [::1]:9\r\n[more]\r\n"},
        {"a key given twice takes the value twice", "[sources]\nindo = a\nindo = b\nunknown = c\n",
            "[sources]\nindo = indo.example:8080\nindo = indo.example:8080\nunknown = c\n" + viet + "\n" + chongqing
                + "\npk10 = [::1]:9\n"},
        {"a comment before the next section stays with it", "[sources]\nindo = a\n\n# the rest\n[rest]\n",
            "[sources]\nindo = indo.example:8080\n" + viet + "\n" + chongqing
                + "\npk10 = [::1]:9\n\n# the rest\n[rest]\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RewriteSources(c.before, hosts), c.after) << c.name;
    }
}

// What is saved is what the file then loads, and the file is never seen half written.
TEST(Sources, SaveWritesAtomicallyAndLoadsBack)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const auto path = dir.Path() / "yanchuan" / "sources.ini";
    const Sources hosts = ChosenHosts();
    EXPECT_EQ(SaveSources(path.string(), hosts), std::nullopt);
    std::vector<std::string> messages;
    const auto collect = [&](const std::string& m) { messages.push_back(m); };
    EXPECT_EQ(LoadSources(path.string(), collect).hosts, hosts.hosts);

    std::ofstream(path, std::ios::app) << "# kept\n[other]\nkey = value\n";
    const std::string before = Contents(path);
    Sources changed = hosts;
    changed.SetHost(SourceId::Chongqing, "cq.example");
    EXPECT_EQ(SaveSources(path.string(), changed), std::nullopt);
    EXPECT_EQ(Contents(path), RewriteSources(before, changed));
    EXPECT_EQ(LoadSources(path.string(), collect).hosts, changed.hosts);
    EXPECT_TRUE(messages.empty());
    // Only the file itself is left in its folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);

    // A folder in the file's place: nothing is written, and the reason is given.
    const auto blocked = dir.Path() / "blocked.ini";
    std::filesystem::create_directory(blocked);
    std::filesystem::create_directory(blocked / "inside");
    const auto problem = SaveSources(blocked.string(), hosts);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("blocked.ini"), std::string::npos) << *problem;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "blocked.ini.new"));
}

} // namespace
} // namespace yanchuan

namespace yanchuan {
namespace {

// The [alerts] section beside [sources]: each key's values, the problems
// reported by line, and the file's other lines left alone when it is saved.
TEST(AlertSettingsFile, LoadTakesEachKeyAndReportsBadLinesByLine)
{
    testing::TempDir dir;
    const auto path = (dir.Path() / "sources.ini").string();
    const struct {
        std::string_view name;
        std::string file;
        AlertSettings expected;
        std::vector<std::string> messages; // their ends
    } cases[] = {
        {"no section", "[sources]\nindo = a.example\n", {}, {}},
        {"every key",
            "[alerts]\ngrace_seconds = 300\nfailures_in_a_row=5\nlate = off\nmissed = off\nfailing = off\n"
            "sound = off\n",
            {300, 5, false, false, false, false}, {}},
        {"bad values keep the defaults",
            "[sources]\n[alerts]\ngrace_seconds = 9\nfailures_in_a_row = x\nsound = yes\nloud = on\nlate\n", {},
            {":3: grace_seconds is a whole number from 10 to 3600, not '9'",
                ":4: failures_in_a_row is a whole number from 1 to 100, not 'x'", ":5: sound is on or off, not 'yes'",
                ":6: unknown key 'loud'; the keys are grace_seconds, failures_in_a_row, late, missed, failing, "
                "sound",
                ":7: expected key = value"}},
        // Lines outside any section are the [sources] reader's to tell.
        {"lone lines", "x = 1\n[alerts]\nlate = off\n", {90, 3, false, true, true, true}, {}},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::trunc) << c.file;
        std::vector<std::string> messages;
        EXPECT_EQ(LoadAlerts(path, [&](const std::string& m) { messages.push_back(m); }), c.expected) << c.name;
        ASSERT_EQ(messages.size(), c.messages.size()) << c.name;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_TRUE(messages[i].ends_with(c.messages[i])) << messages[i];
            EXPECT_TRUE(messages[i].starts_with("sources.ini: " + path + ":")) << messages[i];
        }
    }
    EXPECT_EQ(LoadAlerts((dir.Path() / "none.ini").string(), {}), AlertSettings {});
}

TEST(AlertSettingsFile, SaveKeepsTheOtherSectionsAndLoadsBack)
{
    testing::TempDir dir;
    const auto path = (dir.Path() / "sources.ini").string();
    const std::string before = "# mine\n[sources]\nindo = a.example\n\n[alerts]\n; quiet nights\nsound = on\n";
    std::ofstream(path) << before;
    const AlertSettings chosen {120, 4, true, false, true, false};
    EXPECT_EQ(SaveAlerts(path, chosen), std::nullopt);
    std::ifstream in(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after,
        "# mine\n[sources]\nindo = a.example\n\n[alerts]\n; quiet nights\nsound = off\ngrace_seconds = 120\n"
        "failures_in_a_row = 4\nlate = on\nmissed = off\nfailing = on\n");
    std::vector<std::string> messages;
    EXPECT_EQ(LoadAlerts(path, [&](const std::string& m) { messages.push_back(m); }), chosen);
    EXPECT_EQ(
        LoadSources(path, [&](const std::string& m) { messages.push_back(m); }).Host(SourceId::Indo), "a.example");
    EXPECT_TRUE(messages.empty());
    // Saving the hosts leaves the alerts as they were.
    EXPECT_EQ(SaveSources(path, DefaultSources()), std::nullopt);
    EXPECT_EQ(LoadAlerts(path, {}), chosen);
}

} // namespace
} // namespace yanchuan
