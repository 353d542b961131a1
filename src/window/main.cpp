#include "desk/history_file.h"
#include "desk/start_up.h"
#include "net/curl_page_fetch.h"
#include "qt/qt_event_pump.h"
#include "qt/qt_timers.h"
#include "window/fonts.h"
#include "window/main_window.h"
#include "window/translation.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include <iostream>
#include <string>

namespace {

// The history file the command line names with --history, or the user's own;
// a wrong argument ends the program with the parser's message.
std::string HistoryFileFromArguments(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The six lotteries' draws, forecasts and kill logs."));
    parser.addHelpOption();
    const QCommandLineOption history(QStringLiteral("history"),
        QStringLiteral("Keep the draw history in FILE instead of the user's data folder."), QStringLiteral("FILE"));
    parser.addOption(history);
    parser.process(app);
    if (!parser.isSet(history)) {
        return yanchuan::HistoryFilePath();
    }
    return QFile::encodeName(parser.value(history)).toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace yanchuan;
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
    Desk desk(fetch, clock, events, start.options);

    MainWindow window(desk);
    window.show();
    desk.OnMainWindowCreated();
    return app.exec();
}
