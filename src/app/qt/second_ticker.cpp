/*
 * Calls a callback once per wall-clock second from a single-shot precise timer that SecondPacer
 * re-arms after every timeout, passing the local date and time of each second the pacer reports.
 */
#include "app/qt/second_ticker.h"

#include <chrono>

namespace yanchuan {

SecondTicker::SecondTicker(std::function<void(const DateTime&)> tick, QObject* parent)
    : QObject(parent)
    , m_tick(std::move(tick))
    , m_timer(this)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SecondTicker::OnTimeout);
}

void SecondTicker::Start() { m_timer.start(SecondPacer::DelayToNextSecond(std::chrono::system_clock::now())); }

void SecondTicker::OnTimeout()
{
    const SecondPacer::Step step = m_pacer.OnTimer(std::chrono::system_clock::now());
    // Re-armed before the callback runs, so the chain of timeouts goes on whatever the callback
    // does.
    m_timer.start(step.delay);
    if (step.second) {
        m_tick(LocalDateTime(*step.second));
    }
}

} // namespace yanchuan
