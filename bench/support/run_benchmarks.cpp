// SPDX-License-Identifier: MIT
// The main of a benchmark program: runs the benchmarks picked on the command line and prints
// a summary of their times at the end.
#include "bench/support/run_benchmarks.h"

#include <QApplication>

#include <cmath>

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
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = runBenchmarks(argc, argv, summary);
    if (beforeQuit)
        beforeQuit();
    return result;
}
