/*
 * Starts child programs with their output sent to files or to a pipe, waits for them or stops
 * them, and reads their memory, CPU time and context switches from /proc. StartSimulator builds on
 * Spawn and ReadLine: it asks the simulator for ports of its own, reads the one line naming them,
 * and hands those ports to WriteSources. The /proc readers need a child that WaitFor or Stop has
 * not yet reaped, since its /proc entry goes once it is reaped.
 */
#include "bench/child_process.h"

#include "drawsim/draw_simulator.h"
#include "readers/sources.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace yanchuan::bench {

using namespace std::chrono_literals;

namespace {

// The value of a "Name:   value" line of /proc/PID/status.
std::optional<long> StatusValue(pid_t pid, std::string_view name)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon must follow the name directly, so one name that is a prefix of another never
        // matches; for "VmHWM:   23456 kB", >> skips the spaces, reads 23456 and stops at " kB".
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            std::istringstream in(line.substr(name.size() + 1));
            long value = 0;
            if (in >> value) {
                return value;
            }
        }
    }
    // Also reached when the process is gone, since the status file then fails to open.
    return std::nullopt;
}

} // namespace

std::optional<pid_t> Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& env, const std::filesystem::path& out,
    const std::filesystem::path& err, int* outPipe)
{
    int pipeEnds[2] = {-1, -1};
    if (outPipe && pipe(pipeEnds) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        if (outPipe) {
            // The child's stdout becomes the pipe's write end, and both original ends are closed
            // in the child.
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        } else if (!std::freopen(out.c_str(), "w", stdout)) {
            // 127 tells a failed redirect or exec apart from the program's own exit codes.
            _exit(127);
        }
        if (!std::freopen(err.c_str(), "w", stderr)) {
            _exit(127);
        }
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv {const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data()); // a bare name is looked for on PATH
        _exit(127);
    }
    if (outPipe) {
        // The parent closes the write end so that reads return end of file once the child closes
        // its stdout; the caller owns the returned read end and must close it.
        close(pipeEnds[1]);
        *outPipe = pipeEnds[0];
    }
    return child;
}

std::optional<int> WaitFor(pid_t child, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs, so this polls every 5 ms and the status can come
        // up to 5 ms late.
        if (waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(5ms);
    }
}

std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string line;
    while (line.find('\n') == std::string::npos) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd in {fd, POLLIN, 0};
        // All reads share one deadline: each poll waits only for the milliseconds left.
        if (left <= 0ms || poll(&in, 1, static_cast<int>(left.count())) != 1) {
            return std::nullopt;
        }
        char buffer[256];
        // Bytes after the first newline are dropped, so later lines on the pipe are lost.
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

std::optional<long> PeakResidentKb(pid_t pid) { return StatusValue(pid, "VmHWM"); }

std::optional<int> Stop(pid_t child, std::chrono::milliseconds limit)
{
    kill(child, SIGTERM);
    std::optional<int> status = WaitFor(child, limit);
    if (!status) {
        // Kill and reap only after SIGTERM went unanswered, so a nullopt result always means the
        // child was killed.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return status;
}

std::optional<std::chrono::milliseconds> CpuTime(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The name in parentheses may hold spaces: the fields count from after it.
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos) {
        return std::nullopt;
    }
    // end + 2 skips ") ", so the first field read is the line's third.
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) {
            utime = std::atoll(field.c_str());
        } else if (i == 15) {
            stime = std::atoll(field.c_str());
        }
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    // With 100 ticks a second, utime 250 and stime 50 give 300 * 1000 / 100 = 3000 ms; 100 is used
    // when sysconf gives no answer.
    return std::chrono::milliseconds((utime + stime) * 1000 / (ticks > 0 ? ticks : 100));
}

std::optional<long> VoluntarySwitches(pid_t pid) { return StatusValue(pid, "voluntary_ctxt_switches"); }

std::optional<RunningSimulator> StartSimulator(
    const std::filesystem::path& bin, std::uint64_t seed, const std::filesystem::path& dir)
{
    int portsPipe = -1;
    // Port 0 lets the simulator choose each port, and its first line on the pipe names them.
    const auto drawsim = Spawn(bin / "yanchuan-drawsim",
        {"--indo-port", "0", "--viet-port", "0", "--chongqing-port", "0", "--pk10-port", "0", "--seed",
            std::to_string(seed)},
        {}, {}, dir / "drawsim.log", &portsPipe);
    if (!drawsim) {
        return std::nullopt;
    }
    const std::optional<std::string> portsLine = ReadLine(portsPipe, 10000ms);
    close(portsPipe);
    const auto ports = portsLine ? drawsim::ParsePortsLine(*portsLine) : std::nullopt;
    if (!ports) {
        // The child is killed and reaped so a failed start leaves no process behind.
        kill(*drawsim, SIGKILL);
        waitpid(*drawsim, nullptr, 0);
        return std::nullopt;
    }
    return RunningSimulator {*drawsim, *ports};
}

void WriteSources(const std::filesystem::path& configHome, const std::array<int, 4>& ports)
{
    std::filesystem::create_directories(configHome / "yanchuan");
    std::ofstream ini(configHome / "yanchuan" / "sources.ini");
    ini << "[sources]\n";
    for (const SourceId source : kAllSources) {
        // Each SourceId's value serves as the index into the four ports.
        ini << SourceKey(source) << " = 127.0.0.1:" << ports[static_cast<std::size_t>(source)] << '\n';
    }
}

} // namespace yanchuan::bench
