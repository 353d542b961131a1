#include "qt/qt_timers.h"

#include <QTimer>

namespace yanchuan {

void QtTimers::After(std::chrono::milliseconds delay, std::function<void()> callback)
{
    // Precise: a read's pause and a fetch's drive are short, and the coarse
    // timer may stretch them by a twentieth.
    QTimer::singleShot(delay, Qt::PreciseTimer, &m_context, std::move(callback));
}

} // namespace yanchuan
