// SPDX-License-Identifier: MIT
// The main of a benchmark program: runs the benchmarks picked on the command line and prints
// a summary of their times at the end.
#include "bench/support/run_benchmarks.h"

#include <QApplication>

#include <cmath>
#include <string>

void TimingReporter::ReportRuns(const std::vector<Run> &runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs)
        m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
}

double TimingReporter::time(const std::string &benchmarkName) const {
    // Repeated runs report their median as an aggregate of its own name.
    for (const std::string &name : {benchmarkName + "_median", benchmarkName}) {
        if (const auto found = m_times.find(name); found != m_times.end())
            return found->second;
    }
    return std::nan("");
}

int visitsToBenchmark(int &argc, char **argv, int defaultVisits) {
    int visits = defaultVisits;
    const std::string flag = "--visits=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(flag, 0) == 0)
            visits = std::stoi(argument.substr(flag.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return visits;
}

int runBenchmarks(int argc, char **argv, const Summary &summary) {
    benchmark::Initialize(&argc, argv);
    if (summary) {
        TimingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        summary(reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

int runGuiBenchmarks(int argc, char **argv, const Summary &summary,
                     const std::function<void()> &beforeQuit) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KORVAN_BENCH_SCREEN);
    QApplication app(argc, argv);
    const int result = runBenchmarks(argc, argv, summary);
    if (beforeQuit)
        beforeQuit();
    return result;
}
