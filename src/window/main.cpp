#include "net/curl_page_fetch.h"
#include "qt/qt_event_pump.h"
#include "qt/qt_timers.h"
#include "settings/history_file.h"
#include "settings/sources_file.h"
#include "settings/start_up.h"
#include "window/desk_window.h"
#include "window/fonts.h"
#include "window/translation.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <string_view>

namespace {

const QCommandLineOption kHistoryOption(QStringLiteral("history"),
    QStringLiteral("Keep the draw history in FILE instead of the user's data folder."), QStringLiteral("FILE"));

void DescribeArguments(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("The six lotteries' draws, forecasts and kill logs."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(kHistoryOption);
}

// --help and --version answer on a terminal without a display: they are
// answered before the window's application, which needs one, exists.
bool AsksForHelpOrVersion(int argc, char** argv)
{
    constexpr std::array<std::string_view, 6> kAsks = {"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            return false;
        }
        if (std::find(kAsks.begin(), kAsks.end(), argument) != kAsks.end()) {
            return true;
        }
    }
    return false;
}

// The history file the command line names with --history, or the user's own;
// a wrong argument ends the program with the parser's message.
std::string HistoryFileFromArguments(const QCoreApplication& app)
{
    QCommandLineParser parser;
    DescribeArguments(parser);
    parser.process(app);
    if (!parser.isSet(kHistoryOption)) {
        return yanchuan::HistoryFilePath();
    }
    return QFile::encodeName(parser.value(kHistoryOption)).toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace yanchuan;
    QCoreApplication::setApplicationName(QStringLiteral("yanchuan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(YANCHUAN_VERSION));
    if (AsksForHelpOrVersion(argc, argv)) {
        const QCoreApplication terminal(argc, argv);
        HistoryFileFromArguments(terminal); // prints and ends the program
        return 0;
    }
    QApplication app(argc, argv);
    // Desktops find the window's entry and icon by this name, on Wayland above all.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.yanchuan.yanchuan"));
    const std::string historyFile = HistoryFileFromArguments(app);
    fonts::SetUpFonts();
    InstallTranslations(QLocale::system());

    QtEventPump events;
    QtTimers timers;
    CurlPageFetch fetch(events, {}, &timers);
    SystemClock clock;
    // Read before the desk, so that the history outlives it; without it the
    // window works as it always did.
    StartUp start = ReadStartUp("yanchuan", historyFile, kWatchedPendingPause,
        [](const std::string& problem) { std::cerr << problem << '\n'; });
    start.options.timers = &timers;
    start.options.alerts
        = LoadAlerts(start.settingsFile, [](const std::string& problem) { std::cerr << problem << '\n'; });
    // The first run, outside run.sh's demo: the hosts are asked for before any read.
    const bool firstRun
        = !qEnvironmentVariableIsSet("YANCHUAN_DEMO_SETTINGS") && !start.settingsFile.empty() && !start.settingsFound;
    const DeskWindow window(fetch, clock, events, start.options, firstRun);
    return app.exec();
}
