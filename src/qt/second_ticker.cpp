/*
 * Drives the once-a-second tick from a single-shot precise timer, re-armed on each timeout with
 * the pacer's delay so that callbacks stay just after each wall-clock second boundary.
 */
#include "qt/second_ticker.h"

#include <chrono>

namespace yanchuan {

SecondTicker::SecondTicker(const Clock& clock, std::function<void(const DateTime&)> tick, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_tick(std::move(tick))
    , m_timer(this)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SecondTicker::OnTimeout);
}

void SecondTicker::Start() { m_timer.start(SecondPacer::DelayToNextSecond(m_clock.Now())); }

void SecondTicker::OnTimeout()
{
    const SecondPacer::Step step = m_pacer.OnTimer(m_clock.Now());
    m_timer.start(step.delay);
    // An early callback for a second that has already ticked only re-arms the timer.
    if (step.second) {
        m_tick(LocalDateTime(*step.second));
    }
}

} // namespace yanchuan
