#include "desk/history_file.h"
#include "desk/start_up.h"
#include "net/curl_page_fetch.h"
#include "qt/qt_event_pump.h"
#include "window/fonts.h"
#include "window/main_window.h"
#include "window/translation.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace yanchuan;
    QApplication app(argc, argv);
    fonts::SetUpFonts();
    InstallTranslations(QLocale::system());

    QtEventPump events;
    CurlPageFetch fetch(events);
    SystemClock clock;
    // Read before the desk, so that the history outlives it; without it the
    // window works as it always did.
    const StartUp start = ReadStartUp("yanchuan", HistoryFilePath(), kWatchedPendingPause,
        [](const std::string& problem) { std::cerr << problem << '\n'; });
    Desk desk(fetch, clock, events, start.options);

    MainWindow window(desk);
    window.show();
    desk.OnMainWindowCreated();
    return app.exec();
}
