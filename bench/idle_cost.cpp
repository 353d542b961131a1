#include "bench/child_process.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

// What the window and live mode cost while a user only watches: both run
// against the draw simulator for some minutes of wall-clock time, the window
// offscreen and on an X server of its own (Xvfb, counted beside it), and
// their CPU time and voluntary context switches (wake-ups that found nothing
// more to do) are read from /proc after a minute of warm-up and at the end.
//
//   idle_cost [--minutes N] [--bin DIR]
namespace {

using namespace yanchuan::bench;
using namespace std::chrono_literals;

constexpr auto kWarmUp = 60s;

struct Sample {
    std::chrono::milliseconds cpu;
    long switches;
};

std::optional<Sample> SampleOf(pid_t pid)
{
    const auto cpu = CpuTime(pid);
    const auto switches = VoluntarySwitches(pid);
    if (!cpu || !switches) {
        return std::nullopt;
    }
    return Sample {*cpu, *switches};
}

int Fail(const std::string& message)
{
    std::cerr << "idle_cost: " << message << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int minutes = 10;
    std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        const std::string_view value = argv[i + 1];
        if (arg == "--minutes") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), minutes);
            if (error != std::errc() || end != value.data() + value.size() || minutes < 1) {
                return Fail("usage: idle_cost [--minutes N] [--bin DIR]");
            }
        } else if (arg == "--bin") {
            bin = value;
        } else {
            return Fail("usage: idle_cost [--minutes N] [--bin DIR]");
        }
    }

    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("idle_cost." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::optional<RunningSimulator> simulator = StartSimulator(bin, 1, dir);
    if (!simulator) {
        return Fail("yanchuan-drawsim did not start");
    }
    WriteSources(dir / "config", simulator->ports);
    const std::vector<std::pair<std::string, std::string>> env {{"XDG_CONFIG_HOME", (dir / "config").string()},
        {"XDG_DATA_HOME", (dir / "data").string()}, {"QT_QPA_PLATFORM", "offscreen"}};
    // The window as a user has it: on an X server, here one of its own, whose
    // work drawing for the window is the window's cost too.
    std::optional<pid_t> server;
    std::optional<std::string> display;
    {
        int displayPipe = -1;
        server = Spawn("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, "",
            dir / "xvfb.err", &displayPipe);
        if (server) {
            if (const std::optional<std::string> number = ReadLine(displayPipe, 10000ms)) {
                display = ":" + *number;
            }
            close(displayPipe);
        }
    }
    std::vector<std::pair<std::string, std::string>> xEnv = env;
    xEnv.back() = {"QT_QPA_PLATFORM", "xcb"};
    xEnv.emplace_back("DISPLAY", display.value_or(":none"));

    struct Program {
        const char* name;
        std::optional<pid_t> pid;
        std::optional<Sample> before;
    };
    std::vector<Program> programs = {
        {"yanchuan (window, offscreen)", Spawn(bin / "yanchuan", {}, env, dir / "window.out", dir / "window.err"),
            std::nullopt},
        {"yanchuan (window, on Xvfb)",
            display ? Spawn(bin / "yanchuan", {}, xEnv, dir / "window-x.out", dir / "window-x.err") : std::nullopt,
            std::nullopt},
        {"  Xvfb, drawing for it", display ? server : std::nullopt, std::nullopt},
        {"yanchuan-headless (live)",
            Spawn(bin / "yanchuan-headless", {}, env, dir / "headless.out", dir / "headless.err"), std::nullopt},
    };
    std::this_thread::sleep_for(kWarmUp);
    for (Program& program : programs) {
        if (program.pid) {
            program.before = SampleOf(*program.pid);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::minutes(minutes));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-30s %14s %12s %14s\n", "program", "CPU ms / min", "% of a core", "wake-ups / s");
    bool ok = true;
    for (const Program& program : programs) {
        const std::optional<Sample> after = program.pid ? SampleOf(*program.pid) : std::nullopt;
        if (!program.before || !after) {
            std::printf("%-30s did not run; see %s\n", program.name, dir.c_str());
            ok = false;
            continue;
        }
        const double cpuMs = static_cast<double>((after->cpu - program.before->cpu).count());
        std::printf("%-30s %14.1f %12.3f %14.2f\n", program.name, cpuMs / (seconds / 60),
            cpuMs / (seconds * 1000) * 100, static_cast<double>(after->switches - program.before->switches) / seconds);
    }
    // The window before its X server, which it would not outlive quietly.
    for (const Program& program : programs) {
        if (program.pid && program.pid != server) {
            Stop(*program.pid, 5000ms);
        }
    }
    if (server) {
        Stop(*server, 5000ms);
    }
    Stop(simulator->pid, 10000ms);
    if (ok) {
        std::filesystem::remove_all(dir);
    }
    return ok ? 0 : 1;
}
