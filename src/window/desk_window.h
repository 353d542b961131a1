#pragma once

#include "desk/desk.h"
#include "window/main_window.h"

namespace yanchuan {

// The window as every program that shows it assembles it: the desk over the
// front end's fetch, clock and events, the main window over the desk, shown,
// and the desk told that its window stands (in real time, that starts the
// reads of start-up). The program, the window tests, the screenshots and the
// benchmarks all build it here, so that none of them shows a window put
// together otherwise.
class DeskWindow final {
public:
    // `askForSources`: there is no settings file yet, and the window asks for
    // the hosts before the reads of start-up, which start as its dialog closes.
    DeskWindow(
        PageFetch& fetch, const Clock& clock, EventPump& events, DeskOptions options = {}, bool askForSources = false);
    DeskWindow(const DeskWindow&) = delete;
    DeskWindow& operator=(const DeskWindow&) = delete;

    Desk& TheDesk() { return m_desk; }
    MainWindow& Window() { return m_window; }

private:
    Desk m_desk;
    MainWindow m_window;
};

} // namespace yanchuan
