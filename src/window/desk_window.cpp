/*
 * Builds the desk and the window over it, shows the window, then tells the desk its window stands,
 * either at once or when the hosts dialog closes.
 */
#include "window/desk_window.h"

#include <utility>

namespace yanchuan {

DeskWindow::DeskWindow(PageFetch& fetch, const Clock& clock, EventPump& events, DeskOptions options, bool askForSources)
    : m_desk(fetch, clock, events, std::move(options))
    , m_window(m_desk)
{
    m_window.show();
    if (askForSources) {
        m_window.AskForSources([this] { m_desk.OnMainWindowCreated(); });
    } else {
        m_desk.OnMainWindowCreated();
    }
}

} // namespace yanchuan
