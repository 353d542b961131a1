#include "desk/desk.h"
#include "desk/history_file.h"
#include "desk/sources_file.h"
#include "net/curl_page_fetch.h"
#include "qt/qt_event_pump.h"
#include "window/fonts.h"
#include "window/main_window.h"

#include <QApplication>

#include <chrono>
#include <iostream>

namespace {

// How long a read waits before it fetches a page again that still shows the
// newest draw as pending.
constexpr std::chrono::milliseconds kPendingPause {1000};

} // namespace

int main(int argc, char** argv)
{
    using namespace yanchuan;
    QApplication app(argc, argv);
    fonts::SetUpFonts();

    const Sources sources
        = LoadSources(SourcesFilePath(), [](const std::string& message) { std::cerr << message << '\n'; });
    QtEventPump events;
    CurlPageFetch fetch(events);
    SystemClock clock;
    // Opened before the desk, so that it outlives it; without it the window
    // works as it always did.
    DbResult<HistoryStore> history = OpenHistoryFile(HistoryFilePath());
    if (!history.Ok()) {
        std::cerr << "yanchuan: " << history.Error().message << "; going on without it" << std::endl;
    }
    Desk desk(fetch, clock, events, sources);
    desk.SetPendingPause(kPendingPause);
    desk.SetHistory(history.Ok() ? &history.Value() : nullptr);

    MainWindow window(desk);
    fetch.SetOutcomeSink([&window](const FetchOutcome& outcome) { window.ShowFetchOutcome(outcome); });
    window.show();
    desk.OnMainWindowCreated();
    const int status = app.exec();
    fetch.SetOutcomeSink(nullptr);
    return status;
}
