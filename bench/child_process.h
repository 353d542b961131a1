#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// The benchmarks that measure the real programs from outside: starting them,
// the draw simulator they read from, and what /proc tells of them.
namespace yanchuan::bench {

// A child process with its standard output and error sent to files, or its
// output to a pipe when `outPipe` is given.
std::optional<pid_t> Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& env, const std::filesystem::path& out,
    const std::filesystem::path& err, int* outPipe = nullptr);

// The child's exit status once it has ended within `limit`, or nothing.
std::optional<int> WaitFor(pid_t child, std::chrono::milliseconds limit);

// Asks the child to end, and kills it when it has not ended within `limit`;
// its exit status, or nothing when it had to be killed.
std::optional<int> Stop(pid_t child, std::chrono::milliseconds limit);

// The first line the child writes on the pipe, within `limit`.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds limit);

// "VmHWM:     23456 kB" from /proc/PID/status, in kB.
std::optional<long> PeakResidentKb(pid_t pid);

// The CPU time the process has used, user and system, from /proc/PID/stat.
std::optional<std::chrono::milliseconds> CpuTime(pid_t pid);

// The times the process has given up the CPU of its own accord, from
// /proc/PID/status: each is a wake-up that found nothing more to do.
std::optional<long> VoluntarySwitches(pid_t pid);

// yanchuan-drawsim from `bin`, on ports of its own, logging into dir/drawsim.log.
struct RunningSimulator {
    pid_t pid;
    std::array<int, 4> ports; // by SourceId
};
std::optional<RunningSimulator> StartSimulator(
    const std::filesystem::path& bin, std::uint64_t seed, const std::filesystem::path& dir);

// configHome/yanchuan/sources.ini naming the simulator's ports.
void WriteSources(const std::filesystem::path& configHome, const std::array<int, 4>& ports);

} // namespace yanchuan::bench
