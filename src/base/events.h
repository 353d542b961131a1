#pragma once

#include <chrono>
#include <functional>

// How the core lets the front end handle what is waiting (clicks, ticks,
// painting) in the middle of an operation, and how it asks to be called back
// later. Everything runs on one thread: a handler that runs inside
// ProcessEvents runs to its end, nested in the operation that called it.
namespace yanchuan {

class EventPump {
public:
    virtual ~EventPump() = default;
    // Handles every event already waiting, then returns; never waits for more.
    virtual void ProcessEvents() = 0;
    // Waits the given time while handling events as they come.
    virtual void Pause(std::chrono::milliseconds duration) = 0;
};

// For a front end with nothing to handle: the pause passes without doing anything.
class NoEvents final : public EventPump {
public:
    void ProcessEvents() override { }
    void Pause(std::chrono::milliseconds) override { }
};

// The front end's event loop as a source of later calls, for work that waits
// without holding the thread: a read's pause before it fetches again, a fetch
// looking after its transfers. A callback runs on the loop's thread, from the
// loop itself, never inside After; one that is due when the Timers go away
// does not run.
class Timers {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Timers() = default;
    // The monotonic time the delays count in.
    virtual TimePoint Now() const = 0;
    virtual void After(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
};

} // namespace yanchuan
