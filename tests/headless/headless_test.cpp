#include "history/sqlite.h"
#include "support/page_server.h"
#include "support/process.h"
#include "support/raw_server.h"
#include "support/reader_fakes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// yanchuan-headless as its users run it: the built binary, scripts on stdin or
// in a file, and results pages served by the test on 127.0.0.1.
namespace yanchuan {
namespace {

using namespace std::chrono_literals;
using testing::Command;
using testing::Finished;
using testing::PageServer;
using testing::ReadFixture;
using testing::Routes;
using testing::TempDir;

constexpr std::string_view kOffshorePath = "/others/draw.php";
constexpr std::string_view kOffshoreOnePath = "/others/draw_ffc.php";
constexpr std::string_view kChongqingPath = "/Game/GetNum.aspx";
constexpr std::string_view kPk10Path = "/bulletin/trax.html";

// Routes that answer the GETs of each path with its pages in turn, and with the
// last one again once they run out.
Routes Sequences(std::map<std::string, std::vector<std::string>> pages)
{
    auto served = std::make_shared<std::pair<std::mutex, std::map<std::string, std::size_t>>>();
    return [pages = std::move(pages), served](httplib::Server& server) {
        for (const auto& entry : pages) {
            server.Get(entry.first, [entry, served](const httplib::Request&, httplib::Response& response) {
                const auto& [path, sequence] = entry;
                const std::lock_guard lock(served->first);
                std::size_t& next = served->second[path];
                response.set_content(sequence[std::min(next++, sequence.size() - 1)], "text/html");
            });
        }
    };
}

// Every results page of tests/fixtures, on its path.
Routes FixturePages()
{
    return testing::Pages({
        {std::string(kOffshorePath), ReadFixture("offshore_draw.json")},
        {std::string(kOffshoreOnePath), ReadFixture("offshore_draw_ffc.json")},
        {std::string(kChongqingPath), ReadFixture("chongqing_getnum.html")},
        {std::string(kPk10Path), ReadFixture("pk10_trax.html")},
    });
}

// An offshore draw service's page listing one draw.
std::string OffshorePage(std::string_view number, std::string_view digits)
{
    return R"({"code":0,"history":[{"num":")" + std::string(number) + R"(","result":")" + std::string(digits)
        + R"(","time":"2026-03-11 09:51:00"}]})";
}

// Script lines that put every source on the server.
std::string SourcesOn(const PageServer& server)
{
    std::string lines;
    for (const char* source : {"indo", "viet", "chongqing", "pk10"}) {
        lines += "source " + std::string(source) + " " + server.Host() + "\n";
    }
    return lines;
}

Finished RunScript(const std::string& script, std::vector<std::string> args = {}, std::vector<std::string> env = {})
{
    args.insert(args.begin(), {"--script", "-"});
    return testing::Run(Command {"yanchuan-headless", std::move(args), script, std::move(env)});
}

// Lines written with '|' between cells, as the program writes them with TAB:
// the expected output stays readable.
std::string Tabbed(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += '\n';
    }
    std::replace(text.begin(), text.end(), '|', '\t');
    return text;
}

TEST(HeadlessScript, EachReaderFillsItsTable)
{
    const PageServer server(FixturePages());
    ASSERT_GT(server.Port(), 0);
    const std::string offshoreHeader = "序号|期号|万|千|百|十|个";
    const std::string_view oneMinute[] = {
        "1|20260311-0590|2|8|1|4|6",
        "2|20260311-0589|5|5|0|3|9",
        "3|20260311-0588|7|1|9|2|4",
        "4|20260311-0587|0|3|3|6|1",
        "5|20260311-0586|8|6|2|0|5",
        "6|20260311-0585|1|0|7|7|3",
        "7|20260311-0584|9|2|4|5|8",
        "8|20260311-0583|3|7|6|1|0",
        "9|20260311-0582|6|4|8|9|2",
        "10|20260311-0581|4|1|5|3|7",
    };
    const std::string_view fiveMinute[] = {
        "1|20260311-118|3|0|8|1|5",
        "2|20260311-117|9|4|4|0|2",
        "3|20260311-116|1|7|6|3|8",
        "4|20260311-115|0|0|5|9|6",
        "5|20260311-114|6|2|1|8|7",
    };
    const struct {
        std::string_view kind;
        std::string table;
    } cases[] = {
        {"IndoOne",
            Tabbed({offshoreHeader, oneMinute[0], oneMinute[1], oneMinute[2], oneMinute[3], oneMinute[4], oneMinute[5],
                oneMinute[6], oneMinute[7], oneMinute[8], oneMinute[9]})},
        {"VietOne", Tabbed({offshoreHeader, oneMinute[0], oneMinute[1], oneMinute[2], oneMinute[3]})},
        {"IndoFive",
            Tabbed({offshoreHeader, fiveMinute[0], fiveMinute[1], fiveMinute[2], fiveMinute[3], fiveMinute[4]})},
        {"VietFive", Tabbed({offshoreHeader, fiveMinute[0], fiveMinute[1], fiveMinute[2], fiveMinute[3]})},
        {"Chongqing",
            Tabbed({
                "序号|期号|万|千|百|十|个|时间",
                "1|260311042|3|0|7|1|9|03-11 16:50",
                "2|260311041|8|2|2|6|0|03-11 16:40",
                "3|260311040|255|255|255|255|255|03-11 16:30",
                "4|260311039|5|9|1|4|7|03-11 16:20",
                "5|260311038|0|6|3|3|2|03-11 16:10",
                "6|260311037|7|4|8|0|1|03-11 16:00",
            })},
        {"Pk10",
            Tabbed({
                "序号|期号|冠军|亚军|三|四|五|六|七|八|九|十|开奖时间",
                "1|745012|03|07|10|01|05|09|02|06|08|04|2026-03-11 09:57",
                "2|745011|01|02|03|04|05|06|07|08|09|10|2026-03-11 09:52",
                "3|745010|10|09|08|07|06|05|04|03|02|01|2026-03-11 09:47",
                "4|745009|06|01|04|10|02|08|03|09|07|05|2026-03-11 09:42",
                "5|745008|02|05|09|03|10|07|01|04|06|08|2026-03-11 09:37",
                "6|745007|08|10|06|02|04|01|05|07|03|09|2026-03-11 09:32",
                "7|745006|05|03|01|09|07|04|10|02|08|06|2026-03-11 09:27",
                "8|745005|09|04|02|08|01|03|06|10|05|07|2026-03-11 09:22",
                "9|745004|04|08|07|05|03|10|09|01|06|02|2026-03-11 09:17",
                "10|745003|07|06|05|10|08|02|09|03|04|01|2026-03-11 09:12",
            })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string kind(c.kind);
        const Finished run = RunScript(
            SourcesOn(server) + "cursor " + kind + "\nread " + kind + "\ntable " + kind + "\ncursor " + kind + "\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "-1 -1\n" + c.table + "1 1\n");
        EXPECT_EQ(run.err, "");
    }
}

// Reads of a page that changes between them, each followed by its analysis:
// a held, a bare and a failed close, then a failed fetch whose message leaves
// the log as it was. The first fetch shows the next draw pending, and the read
// fetches again.
TEST(HeadlessScript, ForecastChainOverSeveralReads)
{
    const PageServer server(Sequences({{std::string(kOffshoreOnePath),
        {
            ReadFixture("offshore_draw_ffc_pending.json"),
            ReadFixture("offshore_draw_ffc.json"), // 0590: 2,8,1,4,6, forecast 4 for 0591
            OffshorePage("20260311-0591", "0,0,0,1,2"), // 4 held; forecast 0 for 0592
            OffshorePage("20260311-0591", "0,0,0,1,2"), // no new draw: a bare close
            OffshorePage("20260311-0592", "5,5,5,0,9"), // 0 came up; forecast 4 for 0593
            "", // nothing came
        }}}));
    ASSERT_GT(server.Port(), 0);
    std::string script = "source indo " + server.Host() + "\n";
    for (int i = 0; i < 5; ++i) {
        script += "read IndoOne\nanalyse IndoOne\n";
    }
    script += "table IndoOne\nlog IndoOne\n";
    const Finished run = RunScript(script);
    EXPECT_EQ(run.status, 0);
    const std::string emptyRow = "|-000|||||";
    EXPECT_EQ(run.out,
        Tabbed({"序号|期号|万|千|百|十|个", "1" + emptyRow, "2" + emptyRow, "3" + emptyRow, "4" + emptyRow,
            "5" + emptyRow, "6" + emptyRow, "7" + emptyRow, "8" + emptyRow, "9" + emptyRow, "10" + emptyRow})
            + "印尼分分彩20260311-0591期后二杀：4,4  准\\r\\n"
              "印尼分分彩20260311-0592期后二杀：0,0\\r\\n"
              "印尼分分彩20260311-0592期后二杀：0,0  ╳\\r\\n"
              "印尼分分彩20260311-0593期后二杀：4,4\n");
    EXPECT_EQ(run.err, "IndoOne: 请先读取开奖号码，再分析。\n");
}

// Each table row of `table` output with its data cells rewritten by `row`.
std::string MapRows(const std::string& table, const std::function<void(std::vector<std::string>&)>& row)
{
    std::string mapped;
    std::size_t start = 0;
    for (std::size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1) {
        std::vector<std::string> cells;
        for (std::size_t from = start, tab;; from = tab + 1) {
            tab = table.find('\t', from);
            cells.push_back(table.substr(from, std::min(tab, end) - from));
            if (tab == std::string::npos || tab > end) {
                break;
            }
        }
        if (start != 0) {
            row(cells);
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            mapped += (i == 0 ? "" : "\t") + cells[i];
        }
        mapped += '\n';
    }
    return mapped;
}

// A fetch that brought nothing of a page (here a refused connection) keeps
// what the table shows, moves the cursor to row 1 as any read does, and
// stderr says why; a complete response with an empty body is a page like any
// other and gives the rows the readers make of nothing.
TEST(HeadlessScript, FailedFetchKeepsTheTableWhileAnEmptyPageIsParsed)
{
    const PageServer server(FixturePages());
    const PageServer empty(testing::Pages({{std::string(kOffshorePath), ""}, {std::string(kOffshoreOnePath), ""},
        {std::string(kChongqingPath), ""}, {std::string(kPk10Path), ""}}));
    const testing::ClosedPort closed;
    ASSERT_GT(server.Port(), 0);
    ASSERT_GT(empty.Port(), 0);
    ASSERT_GT(closed.Port(), 0);
    const auto offshoreEmpty = [](std::string zeros) {
        return [zeros](std::vector<std::string>& cells) {
            cells[1] = zeros;
            std::fill(cells.begin() + 2, cells.end(), "");
        };
    };
    const struct {
        std::string_view kind;
        std::string_view source;
        std::string_view path;
        std::function<void(std::vector<std::string>&)> emptyRow;
    } cases[] = {
        {"IndoOne", "indo", kOffshoreOnePath, offshoreEmpty("-000")},
        {"VietFive", "viet", kOffshorePath, offshoreEmpty("-00")},
        {"Chongqing", "chongqing", kChongqingPath,
            [](std::vector<std::string>& cells) { std::fill(cells.begin() + 1, cells.end(), ""); }},
        {"Pk10", "pk10", kPk10Path,
            [](std::vector<std::string>& cells) {
                // The numbers split into no parts: their columns keep what they held.
                cells[1] = "";
                cells[12] = "";
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string kind(c.kind);
        const std::string source(c.source);
        const Finished first = RunScript(SourcesOn(server) + "read " + kind + "\ntable " + kind + "\n");
        ASSERT_EQ(first.status, 0);
        const std::string shown = first.out;

        const Finished run
            = RunScript(SourcesOn(server) + "read " + kind + "\nclick " + kind + " 3 2\n" + "source " + source
                + " 127.0.0.1:" + std::to_string(closed.Port()) + "\nread " + kind + "\ntable " + kind + "\ncursor "
                + kind + "\nsource " + source + " " + empty.Host() + "\nread " + kind + "\ntable " + kind + "\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, shown + "1 1\n" + MapRows(shown, c.emptyRow));
        std::string path(c.path);
        if (c.kind == "Chongqing") {
            path += "?iType=3";
        }
        // A refused fetch is tried again, with no pause in a script, up to the read's bound.
        std::string refused;
        for (int fetch = 0; fetch < 60; ++fetch) {
            refused += "fetch " + closed.Url(path) + ": refused\n";
        }
        EXPECT_EQ(run.err, refused);
    }
}

// A line the user typed into the log is the open forecast that the next
// analysis judges.
TEST(HeadlessScript, TypedForecastIsJudgedByTheNextAnalysis)
{
    const PageServer server(Sequences({{std::string(kOffshoreOnePath), {OffshorePage("20260311-0591", "0,0,0,1,2")}}}));
    ASSERT_GT(server.Port(), 0);
    const Finished run = RunScript("source indo " + server.Host()
        + "\ntype IndoOne 印尼分分彩20260311-0591期后二杀：1,1\nread IndoOne\nanalyse IndoOne\nlog IndoOne\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "印尼分分彩20260311-0591期后二杀：1,1  ╳\\r\\n印尼分分彩20260311-0592期后二杀：0,0\n");
    EXPECT_EQ(run.err, "");
}

// The PK10 forecast on clicked rows: an older row, the header (row 1), a cell
// outside the table (ignored); held, bare and failed closes; a read puts the
// cursor back on row 1.
TEST(HeadlessScript, ClickOnAnOlderRowThenAnalyse)
{
    const PageServer server(FixturePages());
    ASSERT_GT(server.Port(), 0);
    const Finished run = RunScript(SourcesOn(server) + R"(read Pk10
click Pk10 3 5
click Pk10 11 1
cursor Pk10
analyse Pk10
click Pk10 0 0
cursor Pk10
analyse Pk10
click Pk10 4 12
analyse Pk10
analyse Pk10
log Pk10
read Pk10
cursor Pk10
)");
    EXPECT_EQ(run.status, 0);
    // 745010 sums 33 in places 3 to 8 (forecast 02), 745012 holds 02 there and
    // sums 33; 745009 sums 36 (forecast 05) and has no 05.
    EXPECT_EQ(run.out,
        "3 5\n"
        "1 1\n"
        "第745011--745012期3--8名：02  中\\r\\n"
        "第745013--745014期3--8名：02 \\r\\n"
        "第745010--745011期3--8名：05  ╳\\r\\n"
        "第745010--745011期3--8名：05 \n"
        "1 1\n");
    EXPECT_EQ(run.err, "");
}

// The schedule at the fake time, read from sources.ini as the window would.
TEST(HeadlessScript, TicksRunTheScheduleAtTheFakeTime)
{
    const PageServer server(FixturePages());
    ASSERT_GT(server.Port(), 0);
    const TempDir config;
    config.Write("yanchuan/sources.ini",
        "[sources]\nindo = " + server.Host() + "\nviet = " + server.Host() + "\nchongqing = " + server.Host()
            + "\npk10 = " + server.Host() + "\n");
    const Finished run = RunScript(R"(trace on
clock
now 2026-03-11 10:11:05
tick
clock
now 2026-03-11 22:06:05
tick
clock
now 2026-03-12 09:02:45
tick
clock
now 2026-03-12 08:57:45
tick
clock
trace off
now 2026-03-12 00:00:16
cursor IndoFive
tick
clock
cursor IndoFive
)",
        {}, {"XDG_CONFIG_HOME=" + config.Path().string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
        "\n"
        "> ReadIndoOne\n"
        "> AnalyseLastTwo(IndoOne)\n"
        "> ReadVietOne\n"
        "> AnalyseLastTwo(VietOne)\n"
        "> ReadChongqing\n"
        "> AnalyseLastTwo(Chongqing)\n"
        "10:11:05\n"
        "> ReadIndoOne\n"
        "> AnalyseLastTwo(IndoOne)\n"
        "> ReadVietOne\n"
        "> AnalyseLastTwo(VietOne)\n"
        "> ReadChongqing\n"
        "> AnalyseLastTwo(Chongqing)\n"
        "22:06:05\n"
        "> ReadPk10\n"
        "09:02:45\n"
        "08:57:45\n"
        "-1 -1\n"
        "00:00:16\n"
        "1 1\n");
    EXPECT_EQ(run.err, "");
}

// A bad line stops the script before it runs, naming the line and what is
// wrong; the lines before it have run and none after it does.
TEST(HeadlessScript, BadLineStopsTheScript)
{
    const struct {
        std::string_view line;
        std::string_view named; // a part of the message
    } cases[] = {
        {"reed IndoOne", "'reed'"},
        {"read Indo", "'Indo'"},
        {"read", "read KIND"},
        {"read IndoOne now", "read KIND"},
        {"source jp 127.0.0.1:1", "'jp'"},
        {"source indo http://127.0.0.1:1", "http://127.0.0.1:1"},
        {"source indo user:pw@127.0.0.1:1", "plain HTTP"},
        {"now 2026-02-29 10:00:00", "2026-02-29 10:00:00"},
        {"now 2026-03-11 24:00:00", "2026-03-11 24:00:00"},
        {"now 2026-03-11", "YYYY-MM-DD HH:MM:SS"},
        {"click Pk10 one 1", "'one'"},
        {"pause -5", "'-5'"},
        {"pause 60001", "'60001' (milliseconds, 0 to 60000)"},
        {"type IndoOne a\\qb", "\\q"},
        {"type IndoOne \\x00", "\\x00"},
        {"type IndoOne \\x4", "\\x"},
        {"trace maybe", "trace on|off"},
        {"history IndoOne many", "'many'"},
        {"history IndoOne -1", "'-1'"},
        {"history IndoOne 1 2", "history KIND [N]"},
        {"backtest", "backtest KIND"},
        {"backtest Indo", "'Indo'"},
        {"record", "record KIND"},
        {"forecasts IndoOne x", "bad number 'x'"},
        {"randomness IndoOne", "randomness KIND N"},
        {"randomness IndoOne -3", "'-3' (how many draws, 0 or more)"},
        {"Tick", "'Tick'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TempDir dir;
        const auto script = dir.Write("script",
            "now 2026-03-11 10:00:00\ntick\nclock\n" + std::string(c.line) + "\nclock\ntype IndoOne x\nlog IndoOne\n");
        const Finished run = testing::Run(Command {"yanchuan-headless", {"--script", script.string()}, "", {}});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "10:00:00\n");
        EXPECT_TRUE(run.err.starts_with("error: line 4: ")) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// A page's bytes shown both ways: the Chongqing time field, 11 bytes cut from
// the page, holds TAB, CR, LF, a backslash, control bytes and a GBK character,
// and ends in a lead byte whose trail the cut left behind; the period begins
// with a lead byte followed by a digit.
TEST(HeadlessScript, CellsAreEscapedWithAndWithoutRaw)
{
    std::string page;
    for (int i = 0; i < 6; ++i) {
        page += "<li class='openli1'>\x81"
                "26031104</li><li class='openli2'>3,0,7,1,9</li>"
                "<li class='openli3'>ab\t\r\n\\\x01\x7f\xC6\xDA\xC6\xDA</li>\n";
    }
    const PageServer server(Sequences({{std::string(kChongqingPath), {page}}}));
    ASSERT_GT(server.Port(), 0);
    const std::string script = SourcesOn(server) + "read Chongqing\ntable Chongqing\n";
    const struct {
        bool raw;
        std::string_view row; // after the row number
    } cases[] = {
        {false, "|\\x8126031104|3|0|7|1|9|ab\\t\\r\\n\\\\\\x01\\x7f期\\xc6"},
        {true,
            "|\x81"
            "26031104|3|0|7|1|9|ab\\t\\r\\n\\\\\\x01\\x7f\xC6\xDA\xC6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw ? "raw" : "utf8");
        const Finished run
            = RunScript(script, c.raw ? std::vector<std::string> {"--raw"} : std::vector<std::string> {});
        EXPECT_EQ(run.status, 0);
        std::string rows;
        for (int row = 1; row <= 6; ++row) {
            rows += std::to_string(row) + std::string(c.row) + "\n";
        }
        std::replace(rows.begin(), rows.end(), '|', '\t');
        const auto header = run.out.find('\n');
        ASSERT_NE(header, std::string::npos);
        EXPECT_EQ(run.out.substr(header + 1), rows);
        EXPECT_EQ(run.err, "");
    }
}

// Typed text read back by `log`: escapes in any case of hex digits, UTF-8 (or,
// with --raw, GBK) text, the spaces after the one that ends KIND, an empty text.
// 81 5C is one GBK character without --raw, and two bytes with it.
TEST(HeadlessScript, TypedTextIsReadBack)
{
    const struct {
        bool raw;
        std::string_view script;
        std::string_view out;
    } cases[] = {
        {false, "type IndoOne 期 a\\tb\\\\c\\x01\\xC6\nlog IndoOne\n", "期 a\\tb\\\\c\\x01\\xc6\n"},
        {false, "type VietOne   x \nlog VietOne\ntype VietOne\nlog VietOne\n", "  x \n\n"},
        {false, "type Pk10 \\x81\\\\\nlog Pk10\n", "乗\n"},
        {true, "type IndoOne \xC6\xDA\\xc6\\xDA\\r\nlog IndoOne\n", "\xC6\xDA\xC6\xDA\\r\n"},
        {true, "type Pk10 \\x81\\\\\nlog Pk10\n", "\x81\\\\\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Finished run = RunScript(
            std::string(c.script), c.raw ? std::vector<std::string> {"--raw"} : std::vector<std::string> {});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

// An offshore service's page listing these draws, newest first.
std::string OffshoreDraws(const std::vector<std::pair<std::string, std::string>>& draws)
{
    std::string page = R"({"code":0,"history":[)";
    for (const auto& [number, digits] : draws) {
        page += R"({"num":")" + number + R"(","result":")" + digits + R"(","time":"2026-03-11 09:50:00"},)";
    }
    return page + "]}";
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// IndoOne's draws 0588 to 0591 and 0593, whose forecasts go 2 (failed), 1
// (failed), 7 (held); 0591 and 0593 have no stored next period.
std::string FirstHistoryPage()
{
    return OffshoreDraws({{"20260311-0593", "5,5,5,5,3"}, {"20260311-0591", "0,0,0,9,0"},
        {"20260311-0590", "9,9,9,1,9"}, {"20260311-0589", "0,0,0,2,5"}, {"20260311-0588", "1,2,3,4,0"}});
}

// 0592 fills the gap: 0591's forecast 1 holds, 0592's forecast 3 fails on
// 0593. 0590 comes with other numbers.
std::string SecondHistoryPage()
{
    return OffshoreDraws({{"20260311-0592", "3,3,3,3,3"}, {"20260311-0590", "1,1,1,1,1"}});
}

const std::string kStoredByFirstPage = Tabbed({
    "20260311-0593|5|5|5|5|3",
    "20260311-0591|0|0|0|9|0",
    "20260311-0590|9|9|9|1|9",
    "20260311-0589|0|0|0|2|5",
    "20260311-0588|1|2|3|4|0",
});

// Each period is stored once, by the first read that brings it; a read that
// shows it with other numbers is reported and changes nothing. The backtest
// judges only draws whose next period is stored.
TEST(HeadlessHistory, ReadsAreStoredQueriedAndBacktested)
{
    const PageServer server(Sequences({{std::string(kOffshoreOnePath), {FirstHistoryPage(), SecondHistoryPage()}}}));
    ASSERT_GT(server.Port(), 0);
    const Finished run = RunScript("source indo " + server.Host()
        + "\nhistory IndoOne\nbacktest IndoOne\nread IndoOne\nhistory IndoOne\nhistory IndoOne 2\n"
          "history IndoOne 0\nbacktest IndoOne\nbacktest Pk10\nread IndoOne\nhistory IndoOne 3\n"
          "backtest IndoOne\nhistory VietOne\n");
    EXPECT_EQ(run.status, 0);
    const std::string none = "backtest IndoOne judged=0 held=0 failed=0 rate=- chance=0.81 low=- high=- p=- "
                             "longest_failed_run=0\n";
    EXPECT_EQ(run.out,
        none + kStoredByFirstPage + Tabbed({"20260311-0593|5|5|5|5|3", "20260311-0591|0|0|0|9|0"})
            + "backtest IndoOne judged=3 held=1 failed=2 rate=0.3333 chance=0.81 low=0.0615 high=0.7923 p=0.0946 "
              "longest_failed_run=2\n"
              "backtest Pk10 judged=0 held=0 failed=0 rate=- chance=0.84 low=- high=- p=- longest_failed_run=0\n"
            + Tabbed({"20260311-0593|5|5|5|5|3", "20260311-0592|3|3|3|3|3", "20260311-0591|0|0|0|9|0"})
            + "backtest IndoOne judged=5 held=2 failed=3 rate=0.4000 chance=0.81 low=0.1176 high=0.7693 p=0.0505 "
              "longest_failed_run=2\n");
    EXPECT_EQ(run.err, "history: IndoOne 20260311-0590 changed from 9,9,9,1,9 to 1,1,1,1,1\n");
}

// The checks take the newest N stored draws in period order, four lines a
// position; one draw is too few.
TEST(HeadlessHistory, RandomnessOfTheNewestDraws)
{
    const PageServer server(Sequences({{std::string(kOffshoreOnePath), {FirstHistoryPage(), SecondHistoryPage()}}}));
    ASSERT_GT(server.Port(), 0);
    const Finished run = RunScript("source indo " + server.Host()
        + "\nrandomness IndoOne 5\nread IndoOne\nread IndoOne\nrandomness IndoOne 1\nrandomness IndoOne 3\n");
    EXPECT_EQ(run.status, 0);
    const std::string tooFew = "randomness IndoOne too few draws\n";
    ASSERT_TRUE(run.out.starts_with(tooFew + tooFew)) << run.out;
    const std::string lines = run.out.substr(2 * tooFew.size());
    // 万 of 0591 to 0593 is 0, 3, 5: chi-square 7 on 9 degrees; small, small,
    // big: two runs where 7/3 are expected.
    EXPECT_TRUE(lines.starts_with("randomness IndoOne 1 uniform stat=7.0000 p=0.637 holm=1\n"
                                  "randomness IndoOne 1 bigsmall stat=-0.7071 p=0.48 holm=1\n"))
        << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 20);
}

// The draws go out to CSV and into another history, by default the one in
// XDG_DATA_HOME; an import keeps what is stored, reports a changed draw and
// names each line it skips.
TEST(HeadlessHistory, ExportAndImportRoundTrip)
{
    const PageServer server(testing::Pages({{std::string(kOffshoreOnePath), FirstHistoryPage()}}));
    ASSERT_GT(server.Port(), 0);
    const TempDir dir;
    const std::string first = (dir.Path() / "first.sqlite3").string();
    const std::string csv = (dir.Path() / "draws.csv").string();
    const std::vector<std::string> dataHome = {"XDG_DATA_HOME=" + (dir.Path() / "data").string()};
    ASSERT_EQ(RunScript("source indo " + server.Host() + "\nread IndoOne\n", {"--history", first}).status, 0);

    const Finished exported
        = testing::Run(Command {"yanchuan-headless", {"--export", "IndoOne", csv, "--history", first}, "", {}});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.err, "");
    const std::string text = FileText(csv);
    EXPECT_TRUE(text.ends_with("\n20260311-0588,1,2,3,4,0\n20260311-0589,0,0,0,2,5\n20260311-0590,9,9,9,1,9\n"
                               "20260311-0591,0,0,0,9,0\n20260311-0593,5,5,5,5,3\n"))
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);

    const Finished imported = testing::Run(Command {"yanchuan-headless", {"--import", "IndoOne", csv}, "", dataHome});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, "imported 5, skipped 0\n");
    EXPECT_EQ(imported.err, "5 new, 0 already stored\n");
    const Finished shown
        = RunScript("history IndoOne\n", {"--history", (dir.Path() / "data/yanchuan/history.sqlite3").string()});
    EXPECT_EQ(shown.out, kStoredByFirstPage);

    const std::string changes
        = dir.Write("changes.csv", "20260311-0594,7,7,7,7,7\r\n20260311-0590,1,1,1,1,1\n20260311-0595,7,7\n\n")
              .string();
    const Finished again = testing::Run(Command {"yanchuan-headless", {"--import", "IndoOne", changes}, "", dataHome});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, "imported 2, skipped 2\n");
    EXPECT_NE(again.err.find("line 3: "), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("line 4: "), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("history: IndoOne 20260311-0590 changed from 9,9,9,1,9 to 1,1,1,1,1\n"), std::string::npos)
        << again.err;
    EXPECT_TRUE(again.err.ends_with("\n1 new, 1 already stored\n")) << again.err;
    const Finished missing
        = testing::Run(Command {"yanchuan-headless", {"--import", "IndoOne", csv + ".gone"}, "", dataHome});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find(csv + ".gone"), std::string::npos) << missing.err;
}

// A file that never ends, or is no file, is refused before it is read; a file
// of a great many faulty lines, one of them of megabytes, is read in pieces
// and names only the first twenty.
TEST(HeadlessHistory, ImportRefusesWhatIsNoFileAndNamesTwentySkippedLines)
{
    const TempDir dir;
    const std::vector<std::string> history = {"--history", (dir.Path() / "history.sqlite3").string()};
    const auto import = [&](const std::string& file) {
        std::vector<std::string> args = {"--import", "Pk10", file};
        args.insert(args.end(), history.begin(), history.end());
        return testing::Run(Command {"yanchuan-headless", args, "", {}});
    };
    for (const std::string& file : {dir.Path().string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        const Finished refused = import(file);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "yanchuan-headless: cannot read " + file + ": it is not a regular file\n");
    }

    std::string text = "period,first\n" + std::string(8 << 20, '1') + "\n";
    for (int i = 0; i < 5000; ++i) {
        text += "504719,01,02\n";
    }
    text += "504719,03,07,10,01,05,09,02,06,08,04,2026-03-11 09:57\n";
    const Finished many = import(dir.Write("many.csv", text).string());
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(many.out, "imported 1, skipped 5001\n");
    std::string expected = "line 2: the line is longer than 1024 bytes\n";
    for (int line = 3; line <= 21; ++line) {
        expected += "line " + std::to_string(line) + ": 3 cells instead of 12\n";
    }
    EXPECT_EQ(many.err, expected + "4981 more skipped lines not shown\n1 new, 0 already stored\n");
}

// A forecast the history cannot keep (the file locked by another writer) is
// told at once; the log keeps it as it is.
TEST(HeadlessHistory, AForecastThatCannotBeKeptIsTold)
{
    const PageServer server(testing::Pages({{std::string(kOffshoreOnePath), FirstHistoryPage()}}));
    ASSERT_GT(server.Port(), 0);
    const TempDir dir;
    const std::string file = (dir.Path() / "history.sqlite3").string();
    ASSERT_EQ(RunScript("history IndoOne\n", {"--history", file}).status, 0);

    DbResult<Database> other = Database::Open(file, 0);
    ASSERT_TRUE(other.Ok());
    ASSERT_FALSE(other.Value().Begin());
    const Finished run = RunScript(
        "source indo " + server.Host() + "\nnow 2026-03-11 09:55:05\nread IndoOne\nanalyse IndoOne\nlog IndoOne\n",
        {"--history", file});
    other.Value().Rollback();
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("20260311-0594期后二杀：4,4"), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.ends_with("history: IndoOne: a forecast was not kept: cannot record the forecast: "
                                  "database is locked\n"))
        << run.err;
}

// A PK10 results page listing these draws, newest first, as the fixture's page does.
std::string Pk10Page(const std::vector<std::pair<std::string, std::string>>& draws)
{
    const std::string fixture = ReadFixture("pk10_trax.html");
    const std::size_t rows = fixture.find("<tr><td>");
    const std::size_t end = fixture.find("</table>");
    std::string page = fixture.substr(0, rows);
    for (const auto& [period, numbers] : draws) {
        page += "<tr><td>" + period + "</td><td>" + numbers + "</td><td>2026-03-11 09:57</td></tr>\n";
    }
    return page + fixture.substr(end);
}

// An evening of forecasts, kept in the ledger and judged by the draws of their
// own targets whatever the logs show: an analysis after a failed read repeats
// the last forecast, an older row's analysis is late, and neither counts; a
// gap leaves its forecast open until a read after a restart brings the draw.
// PK10 forecasts hold in their first period, or fail in both.
TEST(HeadlessHistory, TheLedgerOverAnEvening)
{
    const PageServer server(Sequences({
        {std::string(kOffshoreOnePath),
            {
                OffshoreDraws({{"20260311-0590", "1,2,3,4,0"}}),
                OffshoreDraws({{"20260311-0591", "0,0,0,9,0"}, {"20260311-0590", "1,2,3,4,0"}}),
                OffshoreDraws(
                    {{"20260311-0593", "5,5,5,5,3"}, {"20260311-0591", "0,0,0,9,0"}, {"20260311-0590", "1,2,3,4,0"}}),
                OffshoreDraws(
                    {{"20260311-0594", "0,0,0,4,1"}, {"20260311-0593", "5,5,5,5,3"}, {"20260311-0592", "2,2,2,2,2"}}),
            }},
        {std::string(kPk10Path),
            {
                Pk10Page({{"745010", "10,09,08,07,06,05,04,03,02,01"}}),
                Pk10Page({{"745011", "01,03,02,04,05,06,07,08,09,10"}, {"745010", "10,09,08,07,06,05,04,03,02,01"}}),
                Pk10Page({{"745012", "03,07,10,01,05,09,02,06,08,04"}, {"745011", "01,03,02,04,05,06,07,08,09,10"}}),
                Pk10Page({{"745013", "03,01,02,04,05,06,07,08,09,10"}, {"745012", "03,07,10,01,05,09,02,06,08,04"}}),
            }},
    }));
    const testing::ClosedPort closed;
    ASSERT_GT(server.Port(), 0);
    ASSERT_GT(closed.Port(), 0);
    const TempDir dir;
    const std::string file = (dir.Path() / "history.sqlite3").string();
    const std::string sources = "source indo " + server.Host() + "\nsource pk10 " + server.Host() + "\n";
    const Finished evening = RunScript(sources
            + "now 2026-03-11 09:51:05\n"
              // 0590 kills 2 for 0591; the failed read leaves the table, and its analysis repeats it.
              "read IndoOne\nanalyse IndoOne\nsource indo 127.0.0.1:"
            + std::to_string(closed.Port()) + "\nread IndoOne\nanalyse IndoOne\n"
            + sources
            // 0591 holds 0590's forecast and kills 1 for 0592; 0590 clicked again is late.
            + "read IndoOne\nanalyse IndoOne\nclick IndoOne 2 1\nanalyse IndoOne\n"
              // 0592 is missing: its forecast stays open; 0593 kills 4 for 0594.
              "read IndoOne\nanalyse IndoOne\n"
              // 745010 forecasts 02, which 745011 shows; 745011 forecasts 03, which
              // neither 745012 nor 745013 shows; 745012 forecasts 02, which 745013 shows.
              "read Pk10\nanalyse Pk10\nread Pk10\nanalyse Pk10\nread Pk10\nanalyse Pk10\nread Pk10\n"
              "record IndoOne\nrecord Pk10\nforecasts IndoOne\nforecasts Pk10 2\nrecord VietOne\n",
        {"--history", file});
    EXPECT_EQ(evening.status, 0) << evening.err;
    EXPECT_EQ(evening.out,
        "record IndoOne judged=1 held=1 failed=0 open=2 repeats=1 late=1 rate=1.0000 chance=0.81 low=0.2065 "
        "high=1.0000 p=1 longest_failed_run=0\n"
        "record Pk10 judged=3 held=2 failed=1 open=0 repeats=0 late=0 rate=0.6667 chance=0.84 low=0.2077 "
        "high=0.9385 p=0.407 longest_failed_run=1\n"
            + Tabbed({
                "2026-03-11 09:51:05|20260311-0593|20260311-0594|4|open",
                "2026-03-11 09:51:05|20260311-0590|20260311-0591|2|late",
                "2026-03-11 09:51:05|20260311-0591|20260311-0592|1|open",
                "2026-03-11 09:51:05|20260311-0590|20260311-0591|2|repeat",
                "2026-03-11 09:51:05|20260311-0590|20260311-0591|2|held",
                "2026-03-11 09:51:05|745012|745013,745014|2|held",
                "2026-03-11 09:51:05|745011|745012,745013|3|failed",
            })
            + "record VietOne judged=0 held=0 failed=0 open=0 repeats=0 late=0 rate=- chance=0.81 low=- high=- p=- "
              "longest_failed_run=0\n");

    // After a restart, 0592 and 0594 come in: the open forecasts are judged.
    const Finished after
        = RunScript(sources + "now 2026-03-11 09:58:05\nread IndoOne\nrecord IndoOne\n", {"--history", file});
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out,
        "record IndoOne judged=3 held=2 failed=1 open=0 repeats=1 late=1 rate=0.6667 chance=0.81 low=0.2077 "
        "high=0.9385 p=0.469 longest_failed_run=1\n");
}

// A history file that cannot be made is said once; the script runs without one.
TEST(HeadlessHistory, AHistoryThatCannotBeOpenedIsSaidAndTheScriptRuns)
{
    const TempDir dir;
    const std::string blocked = (dir.Write("blocker", "not a folder") / "history.sqlite3").string();
    const Finished run = RunScript(
        "now 2026-03-11 10:00:00\ntick\nclock\nhistory IndoOne\nbacktest Chongqing\n", {"--history", blocked});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
        "10:00:00\nbacktest Chongqing judged=0 held=0 failed=0 rate=- chance=0.81 low=- high=- p=- "
        "longest_failed_run=0\n");
    EXPECT_TRUE(run.err.starts_with("yanchuan-headless: cannot open the draw history " + blocked)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(HeadlessArguments, BadArgumentsAreRefused)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--script"},
        {"--raw", "--utf8"},
        {"--script", "-", "--script", "-"},
        {"--script", "/nonexistent/yanchuan-script"},
        {"--history"},
        {"--export", "IndoOne"},
        {"--import", "Indo", "draws.csv"},
        {"--export", "IndoOne", "draws.csv", "--script", "-"},
        {"--export", "IndoOne", "draws.csv", "--import", "IndoOne", "draws.csv"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        const Finished run = testing::Run(Command {"yanchuan-headless", args, "", {}});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

// Live mode tells the ledger's record on stderr as it changes: here as its
// start-up read brings the draw an earlier session's forecast named. The
// figures are those the record command gives.
TEST(HeadlessLive, TellsTheLedgersRecordAsADrawJudgesAForecast)
{
    Routes pages = Sequences({{std::string(kOffshoreOnePath),
        {OffshoreDraws({{"20260311-0590", "1,2,3,4,0"}}),
            OffshoreDraws({{"20260311-0591", "0,0,0,9,0"}, {"20260311-0590", "1,2,3,4,0"}})}}});
    // The sequence first: the first handler of a path answers it.
    const PageServer server([&pages, fixtures = FixturePages()](httplib::Server& http) {
        pages(http);
        fixtures(http);
    });
    ASSERT_GT(server.Port(), 0);
    const TempDir home;
    const std::string file = (home.Path() / "yanchuan" / "history.sqlite3").string();
    // 0590 kills 2 for 0591.
    ASSERT_EQ(RunScript("source indo " + server.Host() + "\nnow 2026-03-11 09:51:05\nread IndoOne\nanalyse IndoOne\n",
                  {"--history", file})
                  .status,
        0);
    home.Write("yanchuan/sources.ini",
        "[sources]\nindo = " + server.Host() + "\nviet = " + server.Host() + "\nchongqing = " + server.Host()
            + "\npk10 = " + server.Host() + "\n");
    testing::Process live(Command {"yanchuan-headless", {}, "",
        {"XDG_CONFIG_HOME=" + home.Path().string(), "XDG_DATA_HOME=" + home.Path().string()}});
    ASSERT_TRUE(live.Started());
    ASSERT_TRUE(live.WaitForOutput("\t20260311-0591\t", 60s));
    std::this_thread::sleep_for(1s);
    live.Signal(SIGTERM);
    const Finished run = live.Wait(30s);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("IndoOne: 准 0  ╳ 0  未判 0  命中率 - (随机 81.0%)  最长连错 0    "
                           "历史 准 1  ╳ 0  未判 0  命中率 100.0%\n"),
        std::string::npos)
        << run.err;
    EXPECT_TRUE(RunScript("record IndoOne\n", {"--history", file})
                    .out.starts_with("record IndoOne judged=1 held=1 failed=0 open=0 repeats=0 late=0 "));
}

// Live mode on the real clock for a few seconds against the test's pages: every
// line on stdout has one of the two forms, with a cell for each column of the
// table; stderr has only lottery lines and alerts (the fixtures' draws are
// long past); a signal ends it with status 0.
TEST(HeadlessLive, PrintsOnlyWellFormedLinesAndEndsCleanlyOnASignal)
{
    const PageServer server(FixturePages());
    ASSERT_GT(server.Port(), 0);
    const TempDir config;
    config.Write("yanchuan/sources.ini",
        "[sources]\nindo = " + server.Host() + "\nviet = " + server.Host() + "\nchongqing = " + server.Host()
            + "\npk10 = " + server.Host() + "\n");
    const std::string kinds = "(Pk10|Chongqing|VietFive|IndoFive|VietOne|IndoOne)";
    const std::regex tableLine("table " + kinds + " ([0-9]+)((\t[^\t]*)+)");
    const std::regex logLine("log " + kinds + " [+=].*");
    const std::regex errLine("(" + kinds + ": .+)|(alert " + kinds
        + " (late [0-9-]+|missed [0-9-]+|normal)(\t.*)?)|(alert (indo|viet|chongqing|pk10) (failing "
          "[0-9]+|normal)(\t.*)?)");
    const std::map<std::string, std::pair<int, int>> shapes = {
        {"Pk10", {11, 13}},
        {"Chongqing", {7, 8}},
        {"VietFive", {5, 7}},
        {"IndoFive", {6, 7}},
        {"VietOne", {5, 7}},
        {"IndoOne", {11, 7}},
    };
    for (const auto& [signal, running] : {std::pair {SIGTERM, 3s}, std::pair {SIGINT, 1s}}) {
        SCOPED_TRACE(strsignal(signal));
        testing::Process live(Command {"yanchuan-headless", {}, "",
            {"XDG_CONFIG_HOME=" + config.Path().string(), "XDG_DATA_HOME=" + config.Path().string()}});
        ASSERT_TRUE(live.Started());
        // The set-up's lines come once the signals are caught: a signal before
        // then would end the program the default way, however slow its start.
        ASSERT_TRUE(live.WaitForOutput("table IndoOne 0\t", 60s));
        std::this_thread::sleep_for(running);
        live.Signal(signal);
        const Finished run = live.Wait(30s);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("table IndoOne 0\t序号\t期号\t万\t千\t百\t十\t个\n"), std::string::npos) << run.out;

        std::size_t start = 0;
        for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = run.out.substr(start, end - start);
            std::smatch match;
            if (std::regex_match(line, match, tableLine)) {
                const auto [rows, columns] = shapes.at(match[1].str());
                EXPECT_LT(std::stoi(match[2]), rows) << line;
                EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), columns) << line;
            } else {
                EXPECT_TRUE(std::regex_match(line, logLine)) << line;
                EXPECT_EQ(line.find('\t'), std::string::npos) << line;
            }
            EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](unsigned char c) {
                return (c < 0x20 && c != '\t') || c == 0x7F;
            })) << line;
        }
        EXPECT_EQ(start, run.out.size()) << "the output ends in the middle of a line";

        start = 0;
        for (std::size_t end; (end = run.err.find('\n', start)) != std::string::npos; start = end + 1) {
            EXPECT_TRUE(std::regex_match(run.err.substr(start, end - start), errLine)) << run.err;
        }
        EXPECT_EQ(start, run.err.size()) << run.err;
    }
}

// Live mode's alerts on stderr against the test's services: the fixtures'
// draws are long past, so each lottery of the indo service is late at once; the
// viet service fails twice (an error status on a page that still shows a
// pending draw, so that the read fetches again) and then answers. Each alert
// is one line, told once.
TEST(HeadlessLive, TellsAlertsOnStderrOnceEach)
{
    const PageServer indo(FixturePages());
    auto requests = std::make_shared<std::atomic<int>>(0);
    const PageServer viet([requests](httplib::Server& server) {
        server.Get(".*", [requests](const httplib::Request&, httplib::Response& response) {
            if (++*requests <= 2) {
                response.status = 503;
                response.set_content(R"({"history":[{"num":"-"}]})", "text/html");
                return;
            }
            response.set_content(OffshorePage("20260311-0590", "1,2,3,4,5"), "text/html");
        });
    });
    ASSERT_GT(indo.Port(), 0);
    ASSERT_GT(viet.Port(), 0);
    const TempDir config;
    config.Write("yanchuan/sources.ini",
        "[sources]\nindo = " + indo.Host() + "\nviet = " + viet.Host() + "\nchongqing = " + indo.Host()
            + "\npk10 = " + indo.Host() + "\n[alerts]\nfailures_in_a_row = 2\nmissed = off\n");
    testing::Process live(Command {"yanchuan-headless", {}, "",
        {"XDG_CONFIG_HOME=" + config.Path().string(), "XDG_DATA_HOME=" + config.Path().string()}});
    ASSERT_TRUE(live.Started());
    ASSERT_TRUE(live.WaitForOutput("table IndoOne 0\t", 60s));
    std::this_thread::sleep_for(4s);
    live.Signal(SIGTERM);
    const Finished run = live.Wait(30s);
    EXPECT_EQ(run.status, 0);
    for (const std::string_view line :
        {"alert IndoOne late 20260311-0591\n", "alert viet failing 2\tHTTP 503, 25 bytes\n", "alert viet normal\n"}) {
        const std::size_t at = run.err.find(line);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << run.err;
        EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << line << " twice in\n" << run.err;
    }
    EXPECT_LT(run.err.find("alert viet failing"), run.err.find("alert viet normal")) << run.err;
}

// SIGTERM while a read waits on a service that accepts and never answers
// ends live mode at once, with status 0. A history file that is no database
// is said once at start-up, and the reads go on without it.
TEST(HeadlessLive, SignalDuringAStalledFetchEndsAtOnce)
{
    testing::RawServer silent([](testing::RawConnection& c) {
        c.ReadRequest();
        c.Hold();
    });
    const testing::ClosedPort closed;
    ASSERT_GT(silent.Port(), 0);
    ASSERT_GT(closed.Port(), 0);
    const TempDir config;
    const std::string refused = "127.0.0.1:" + std::to_string(closed.Port());
    config.Write("yanchuan/sources.ini",
        "[sources]\nindo = 127.0.0.1:" + std::to_string(silent.Port()) + "\nviet = " + refused
            + "\nchongqing = " + refused + "\npk10 = " + refused + "\n");
    const std::string history = config.Write("yanchuan/history.sqlite3", std::string(4096, 'x')).string();
    testing::Process live(Command {"yanchuan-headless", {}, "",
        {"XDG_CONFIG_HOME=" + config.Path().string(), "XDG_DATA_HOME=" + config.Path().string()}});
    ASSERT_TRUE(live.Started());
    ASSERT_TRUE(live.WaitForOutput("table IndoOne 0\t", 60s));
    // IndoOne is read at second 05 of every minute.
    const auto giveUp = std::chrono::steady_clock::now() + 70s;
    while (silent.Requests().empty() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(silent.Requests().empty()) << "no read reached the silent service";
    std::this_thread::sleep_for(300ms);

    const auto signalled = std::chrono::steady_clock::now();
    live.Signal(SIGTERM);
    const Finished run = live.Wait(10s);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 1500ms);
    EXPECT_EQ(run.status, 0);
    const std::string opening = "yanchuan-headless: cannot open the draw history " + history + ": ";
    EXPECT_TRUE(run.err.starts_with(opening)) << run.err;
    EXPECT_EQ(run.err.find(opening, 1), std::string::npos) << run.err;
}

// A user who starts live mode with no settings file is told, once, that the
// hosts read are the draw simulator's defaults, not a real results service.
TEST(HeadlessLive, WithoutASettingsFileSaysOnceThatTheSimulatorsHostsAreRead)
{
    const TempDir config;
    testing::Process live(Command {"yanchuan-headless", {}, "",
        {"XDG_CONFIG_HOME=" + config.Path().string(), "XDG_DATA_HOME=" + config.Path().string()}});
    ASSERT_TRUE(live.Started());
    ASSERT_TRUE(live.WaitForOutput("table IndoOne 0\t", 60s));
    live.Signal(SIGTERM);
    const Finished run = live.Wait(10s);
    const std::string told = "yanchuan-headless: no settings file at " + config.Path().string()
        + "/yanchuan/sources.ini: reading the draw simulator's default hosts (127.0.0.1:";
    EXPECT_TRUE(run.err.starts_with(told)) << run.err;
    EXPECT_EQ(run.err.find("no settings file", told.size()), std::string::npos) << run.err;
}

// Output that can no longer be written ends the program with a message and a
// status that says so: a pipe whose reader has gone (even when no line is
// due for minutes), and a full device.
TEST(HeadlessOutput, LostOutputEndsWithAMessage)
{
    const TempDir config;
    const testing::ClosedPort closed;
    ASSERT_GT(closed.Port(), 0);
    const std::string refused = "127.0.0.1:" + std::to_string(closed.Port());
    config.Write("yanchuan/sources.ini",
        "[sources]\nindo = " + refused + "\nviet = " + refused + "\nchongqing = " + refused + "\npk10 = " + refused
            + "\n");
    const std::string headless = std::string(std::getenv("YANCHUAN_BIN_DIR")) + "/yanchuan-headless";
    const struct {
        std::string name;
        std::string shell;
        std::string message;
    } cases[] = {
        {"live into head -1", R"("$0" | head -1 >/dev/null; echo "${PIPESTATUS[0]}")",
            "yanchuan-headless: the reader of standard output has gone\n"},
        {"live into /dev/full", R"("$0" >/dev/full; echo $?)",
            "yanchuan-headless: cannot write to standard output: No space left on device\n"},
        {"script into /dev/full", R"(printf 'clock\n' | "$0" --script - >/dev/full; echo $?)",
            "yanchuan-headless: cannot write to standard output: No space left on device\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished run = testing::Run(
            Command {"/bin/bash", {"-c", c.shell, headless}, "", {"XDG_CONFIG_HOME=" + config.Path().string()}}, 20s);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.out, "1\n");
        // Live mode's start-up reads may tell their refused fetches first.
        EXPECT_TRUE(run.err.ends_with(c.message)) << run.err;
    }
}

} // namespace
} // namespace yanchuan
