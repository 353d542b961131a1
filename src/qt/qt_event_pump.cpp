/*
 * Runs pending Qt events in place; a pause spins a nested loop, so events keep being handled while
 * it waits.
 */
#include "qt/qt_event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace yanchuan {

void QtEventPump::ProcessEvents() { QCoreApplication::processEvents(); }

void QtEventPump::Pause(std::chrono::milliseconds duration)
{
    // A zero or negative pause still runs the waiting events once.
    if (duration.count() <= 0) {
        ProcessEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace yanchuan
