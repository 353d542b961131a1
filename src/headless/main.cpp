#include "headless/history_io.h"
#include "headless/live.h"
#include "headless/script.h"
#include "net/curl_page_fetch.h"
#include "settings/history_file.h"
#include "settings/start_up.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kUsage
    = "usage: yanchuan-headless [--utf8|--raw] [--history FILE]\n"
      "       yanchuan-headless --script FILE [--raw] [--history FILE]   (FILE may be -)\n"
      "       yanchuan-headless --export KIND FILE [--history FILE]\n"
      "       yanchuan-headless --import KIND FILE [--history FILE]\n";

using namespace yanchuan;

// What the command line asks for.
struct Options {
    bool raw = false;
    bool utf8 = false;
    const char* script = nullptr;
    const char* history = nullptr;
    // --export or --import, with its lottery and file.
    std::string_view transfer;
    LotteryKind transferKind = LotteryKind::IndoOne;
    const char* transferFile = nullptr;
};

int RunScript(const std::string& path, bool raw, const StartUp& start)
{
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) {
            std::cerr << "yanchuan-headless: cannot open script " << path << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        in = &file;
    }
    // Nothing is waiting in a script, so a fetch has no events to let run.
    CurlPageFetch fetch;
    ScriptClock clock;
    ScriptEvents events;
    Desk desk(fetch, clock, events, start.options);
    ScriptRunner runner(desk, clock, std::cout, std::cerr, raw);
    desk.OnMainWindowCreated();
    return runner.Run(*in);
}

int UsageError(std::string_view what)
{
    std::cerr << "yanchuan-headless: " << what << '\n' << kUsage;
    return 2;
}

// Takes the option at argv[i] and its values; an exit status when the
// program is to end at once.
std::optional<int> TakeOption(int argc, char** argv, int& i, Options& options)
{
    const std::string_view arg = argv[i];
    const auto values = [&](int count) { return i + count < argc; };
    if (arg == "--raw") {
        options.raw = true;
    } else if (arg == "--utf8") {
        options.utf8 = true;
    } else if (arg == "--script" || arg == "--history") {
        const char*& value = arg == "--script" ? options.script : options.history;
        if (!values(1)) {
            return UsageError(std::string(arg) + " needs a FILE");
        }
        if (value) {
            return UsageError(std::string(arg) + " is given twice");
        }
        value = argv[++i];
    } else if (arg == "--export" || arg == "--import") {
        if (!values(2)) {
            return UsageError(std::string(arg) + " needs a KIND and a FILE");
        }
        if (!options.transfer.empty()) {
            return UsageError("only one of --export and --import, once");
        }
        const auto kind = KindFromName(argv[i + 1]);
        if (!kind) {
            return UsageError("unknown lottery '" + std::string(argv[i + 1])
                + "' (one of Pk10, Chongqing, VietFive, IndoFive, VietOne, IndoOne)");
        }
        options.transfer = arg;
        options.transferKind = *kind;
        options.transferFile = argv[i + 2];
        i += 2;
    } else if (arg == "--help" || arg == "-h") {
        std::cout << kUsage;
        return 0;
    } else {
        return UsageError("unknown argument '" + std::string(arg) + "'");
    }
    return std::nullopt;
}

// Moves the draws of one lottery out of or into the history, then ends.
int Transfer(const Options& options)
{
    const std::string file = options.history ? options.history : HistoryFilePath();
    DbResult<HistoryStore> history = OpenHistoryFile(file);
    if (!history.Ok()) {
        std::cerr << "yanchuan-headless: " << history.Error().message << std::endl;
        return 2;
    }
    if (options.transfer == "--export") {
        return ExportDraws(history.Value(), options.transferKind, options.transferFile, std::cerr);
    }
    return ImportDraws(history.Value(), options.transferKind, options.transferFile, std::cout, std::cerr);
}

// Script mode keeps its history in memory unless it is given a file; live mode
// keeps it in the user's data folder. Either goes on without one it cannot open.
StartUp ReadRunStartUp(const Options& options)
{
    std::optional<std::string> file;
    if (options.history) {
        file = options.history;
    } else if (!options.script) {
        file = HistoryFilePath();
    }
    return ReadStartUp("yanchuan-headless", file, options.script ? std::chrono::milliseconds(0) : kWatchedPendingPause,
        [](const std::string& problem) { std::cerr << problem << std::endl; });
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (const auto status = TakeOption(argc, argv, i, options)) {
            return *status;
        }
    }
    if (options.raw && options.utf8) {
        return UsageError("--raw and --utf8 exclude each other");
    }
    if (!options.transfer.empty() && (options.script || options.raw || options.utf8)) {
        return UsageError(std::string(options.transfer) + " takes no other option than --history");
    }
    std::ios::sync_with_stdio(false);
    // A reader of standard output that has gone is a write error to report,
    // not a signal that ends the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    if (!options.transfer.empty()) {
        return Transfer(options);
    }
    const StartUp start = ReadRunStartUp(options);
    return options.script ? RunScript(options.script, options.raw, start) : RunLive(start, options.raw);
}
