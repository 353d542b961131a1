#pragma once

#include "base/events.h"

#include <QObject>

namespace yanchuan {

// Later calls from the Qt event loop of the thread that makes the object.
// Callbacks still due when it goes do not run.
class QtTimers final : public Timers {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    void After(std::chrono::milliseconds delay, std::function<void()> callback) override;

private:
    QObject m_context;
};

} // namespace yanchuan
