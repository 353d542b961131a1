#pragma once

#include "draw_book.h"
#include "readers/sources.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A local stand-in for the four results services: one HTTP server per source,
// on 127.0.0.1 only, serving that source's pages from a DrawBook at the
// simulated time.
namespace yanchuan::drawsim {

struct SimulatorOptions {
    // By SourceId; 0 takes any free port.
    std::array<std::uint16_t, 4> ports = {DefaultPort(SourceId::Indo), DefaultPort(SourceId::Viet),
        DefaultPort(SourceId::Chongqing), DefaultPort(SourceId::Pk10)};
    std::uint64_t seed = 1;
    // How long an offshore page shows its newest draw as pending, at the start;
    // a control sets it for each service.
    int pendingSeconds = 8;
    // A clock that stands where it is set (starting at the local time of
    // construction) instead of the local wall clock.
    bool manualClock = false;
};

// Besides the pages, every port answers four controls: GET /_sim/now?t=YYYY-MM-DDTHH:MM:SS
// sets the manual clock (GET /_sim/now shows the simulated time),
// GET /_sim/fail?rate=R&seed=N makes that fraction of page requests fail,
// GET /_sim/stall?source=S&seconds=N makes source S hold its requests unanswered
// for N seconds of real time, and GET /_sim/pending?source=S&seconds=N makes the
// offshore service S show each newest draw as pending for N seconds after its
// draw time. The same controls are member functions, for tests in the same
// process.
//
// Each request is logged as one line: "YYYY-MM-DD HH:MM:SS SOURCE GET TARGET
// OUTCOME", stamped with the simulated second it came in; a held request's
// outcome begins "held N s, ". A page's outcome is "dropped", or "200 N bytes
// newest PERIOD", PERIOD the newest draw the page listed with its numbers (as
// the page prints it), followed by " pending" when a pending draw stood above it.
class DrawSimulator final {
public:
    explicit DrawSimulator(SimulatorOptions options);
    ~DrawSimulator();
    DrawSimulator(const DrawSimulator&) = delete;
    DrawSimulator& operator=(const DrawSimulator&) = delete;

    // Where each request's line goes: called from the serving threads, one
    // call at a time.
    void SetRequestLog(std::function<void(const std::string&)> log);

    // Binds the four ports and serves each on threads of its own; nothing, or
    // why a port could not be bound (and then nothing is served).
    std::optional<std::string> Start();
    // Stops serving and waits for the threads; the destructor does it too.
    void Stop();

    // The bound port of the source, once started.
    std::uint16_t Port(SourceId source) const;

    // Sets the manual clock; false, with no effect, when the clock is real.
    bool SetNow(const DateTime& now);
    DateTime Now() const;
    // From now on each page request fails with the given probability, its
    // connection closed before any of the body; the choices come from a
    // generator seeded with `seed`, so a run repeats exactly.
    void SetFailures(double rate, std::uint64_t seed);
    // For `duration` from now, every request to the source's port but a
    // control is held unanswered until the stall ends, and then handled as
    // usual; a duration of 0 ends a stall at once. A held request keeps one of
    // the port's four serving threads, so a fifth waits behind them unlogged.
    void Stall(SourceId source, std::chrono::seconds duration);
    // From now on the offshore source's pages show each newest draw as pending
    // for `duration` after its draw time; false, with no effect, for a source
    // whose pages list no pending draws.
    bool SetPending(SourceId source, std::chrono::seconds duration);

    const DrawBook& Book() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The line the program prints once it listens, "ports indo=N viet=N
// chongqing=N pk10=N", and the ports by source read back from it; nothing for
// a line of another shape.
std::string PortsLine(const DrawSimulator& simulator);
std::optional<std::array<int, 4>> ParsePortsLine(std::string_view line);

} // namespace yanchuan::drawsim
