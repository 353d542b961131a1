#pragma once

#include "base/clock.h"
#include "qt/second_pacer.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace yanchuan {

// The one-second clock on the Qt event loop, aligned to the wall-clock second.
// Each tick is handed the second it stands for, read from the same precise
// clock that aligns the timer (the desk's clock, so that a test can set it). Each callback arms the next one before the
// tick runs, so a tick that falls due while this one waits in a nested event loop (a read waiting for the network or
// for a pending draw) runs inside it, and no wall-clock second runs twice.
class SecondTicker final : public QObject {
    Q_OBJECT

public:
    SecondTicker(const Clock& clock, std::function<void(const DateTime&)> tick, QObject* parent = nullptr);
    void Start();
    // The timer itself, a child of the ticker, for a window that names its controls.
    QTimer& Timer() { return m_timer; }

private:
    void OnTimeout();

    const Clock& m_clock;
    std::function<void(const DateTime&)> m_tick;
    SecondPacer m_pacer;
    QTimer m_timer;
};

} // namespace yanchuan
