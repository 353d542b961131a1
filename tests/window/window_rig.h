#pragma once

#include "desk/desk.h"
#include "qt/qt_event_pump.h"
#include "qt/qt_timers.h"
#include "support/fake_fetch.h"
#include "window/desk_window.h"

#include <QString>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace yanchuan::testing {

// A page of tests/fixtures, byte for byte; empty when it cannot be read.
inline std::string FixturePage(const std::string& name)
{
    const char* sourceDir = std::getenv("YANCHUAN_SOURCE_DIR");
    std::ifstream in(std::string(sourceDir ? sourceDir : ".") + "/tests/fixtures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fake fetch with every results page of tests/fixtures at the URLs the
// readers build from the sources' default hosts; the two offshore services
// serve the same pages.
inline FakeFetch FixtureFetch()
{
    const Sources sources = DefaultSources();
    const auto url = [&](SourceId source, const char* path) { return "http://" + sources.Host(source) + path; };
    FakeFetch fetch;
    for (const SourceId offshore : {SourceId::Indo, SourceId::Viet}) {
        fetch.Serve(url(offshore, "/others/draw.php"), {FixturePage("offshore_draw.json")});
        fetch.Serve(url(offshore, "/others/draw_ffc.php"), {FixturePage("offshore_draw_ffc.json")});
    }
    fetch.Serve(url(SourceId::Chongqing, "/Game/GetNum.aspx?iType=3"), {FixturePage("chongqing_getnum.html")});
    fetch.Serve(url(SourceId::Pk10, "/bulletin/trax.html"), {FixturePage("pk10_trax.html")});
    return fetch;
}

// The window as the program builds and starts it, over the test's fetch, with a
// clock that stands where the test sets it and a draw history in memory.
class WindowRig {
public:
    // A read that brings no page fetches again after `pause`; a test that
    // wants it to end at once passes none.
    WindowRig(PageFetch& fetch, Sources sources, std::chrono::milliseconds pause = kWatchedPendingPause)
        : m_history(HistoryStore::OpenInMemory().Value())
        , m_window(fetch, m_clock, m_events, {std::move(sources), pause, &m_history, &m_timers})
    { }
    WindowRig(const WindowRig&) = delete;
    WindowRig& operator=(const WindowRig&) = delete;

    Desk& TheDesk() { return m_window.TheDesk(); }
    FixedClock& TheClock() { return m_clock; }
    MainWindow& Window() { return m_window.Window(); }

    template <typename T> T* Find(const QString& name) { return Window().findChild<T*>(name); }
    // The object names of the form are UTF-8 literals.
    template <typename T> T* Find(const char* name) { return Find<T>(QString::fromUtf8(name)); }

private:
    QtEventPump m_events;
    QtTimers m_timers;
    FixedClock m_clock;
    HistoryStore m_history;
    DeskWindow m_window;
};

} // namespace yanchuan::testing
