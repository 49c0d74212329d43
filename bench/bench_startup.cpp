// SPDX-License-Identifier: MIT
// Time from process start to the login window shown, on the offscreen platform: with an
// existing database, and on a first start that writes the template; beside a Qt program that
// only shows one window.
#include "bench/support/run_benchmarks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child starts with the environment that BenchRoot has just changed.
extern char **environ;

namespace {

namespace fs = std::filesystem;

const fs::path Program = fs::path(KORVAN_BIN_DIR) / "KorvanMedvessa";

// Creates a temporary root, points the program at it through the environment for its lifetime, and
// removes the whole tree when destroyed.
struct BenchRoot {
    BenchRoot() {
        // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable array and
        // not a string literal.
        char pattern[] = "/tmp/korvan-bench-XXXXXX";
        path = mkdtemp(pattern);
        setenv("KORVAN_ROOT", path.c_str(), 1);
        setenv("KORVAN_QUIT_WHEN_LOGIN_SHOWN", "1", 1);
        // The last argument 0 keeps a platform the caller has already chosen; the other variables
        // are overwritten.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        unsetenv("KORVAN_UPDATE_SERVER");
    }
    ~BenchRoot() { fs::remove_all(path); }
    // The file that each first-start iteration deletes before it starts the program.
    fs::path database() const { return path / "D" / "Medvessa" / "chufang.mdb"; }
    fs::path path;
};

// Starts the program and gives the seconds until it reports the login window shown.
double secondsToLoginWindow(const fs::path &started = Program) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and the child closes the read end
    // it inherited.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string program = started.string();
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    // The clock starts before the spawn, so process creation counts toward the measured time.
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that read returns 0 once the child closes its output;
    // without this, the loop would block forever when the marker never comes.
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    double seconds = -1;
    ssize_t got = 0;
    // Output is collected across reads because the marker can arrive split over two chunks. A
    // failed spawn skips the loop and returns -1.
    while (spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, size_t(got));
        if (output.find("LoginWindow shown") != std::string::npos) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    close(pipeFds[0]);
    // Reaps the child after the clock has stopped, so the wait for it to exit is not timed.
    if (spawned == 0)
        waitpid(child, nullptr, 0);
    return seconds;
}

void run(benchmark::State &state, bool firstStart) {
    BenchRoot root;
    fs::create_directories(root.path / "C" / "korvan");
    // An untimed start before the loop, so that every timed start finds the database it wrote.
    if (!firstStart && secondsToLoginWindow() < 0) {
        state.SkipWithError("the program did not show its login window");
        return;
    }
    for (auto _ : state) {
        if (firstStart)
            fs::remove(root.database());
        const double seconds = secondsToLoginWindow();
        if (seconds < 0) {
            state.SkipWithError("the program did not show its login window");
            return;
        }
        // Hands the measured seconds to the library, which only uses them because the benchmarks
        // are registered with UseManualTime.
        state.SetIterationTime(seconds);
    }
}

void BM_StartToLoginWindow(benchmark::State &state) {
    run(state, false);
}
void BM_FirstStartToLoginWindow(benchmark::State &state) {
    run(state, true);
}

// Baseline: a Qt program that shows one window, the least a start-up to a window costs.
void BM_StartOfAQtWindow(benchmark::State &state) {
    BenchRoot root;
    for (auto _ : state) {
        const double seconds = secondsToLoginWindow(KORVAN_FLOOR_PROGRAM);
        if (seconds < 0) {
            state.SkipWithError("the floor program did not show its window");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

// The fixed iteration counts become part of the names that main looks up
// ("/iterations:20/manual_time"), so changing one means changing both.
BENCHMARK(BM_StartOfAQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartToLoginWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstStartToLoginWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int main(int argc, char **argv) {
    const auto summary = [](const TimingReporter &times) {
        const double floor = times.time("BM_StartOfAQtWindow/iterations:20/manual_time");
        const double start = times.time("BM_StartToLoginWindow/iterations:20/manual_time");
        const double first = times.time("BM_FirstStartToLoginWindow/iterations:10/manual_time");
        std::printf("start to the login window %.1f ms (first start %.1f ms), a Qt program "
                    "showing one window %.1f ms, ratio %.2f\n",
                    start, first, floor, start / floor);
    };
    // The plain runner is used because this process shows no window of its own; only the spawned
    // programs do.
    return runBenchmarks(argc, argv, summary);
}
