// SPDX-License-Identifier: MIT
// The main of a benchmark program: runs the benchmarks picked on the command line and prints
// a summary of their times at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

// The console output, keeping the time of each benchmark's last run for the summary.
class TimingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    // In the benchmark's own unit; the name as printed, e.g. "BM_X/iterations:3". With
    // repetitions, the median of the runs. NaN for a benchmark that did not run.
    double time(const std::string &benchmarkName) const;

private:
    std::map<std::string, double> m_times;
};

using Summary = std::function<void(const TimingReporter &)>;

// The number of visits a run fills its database with: "--visits=N" on the command line (taken
// out of the arguments before Google Benchmark reads them), else the default.
int visitsToBenchmark(int &argc, char **argv, int defaultVisits);

int runBenchmarks(int argc, char **argv, const Summary &summary = {});

// The same inside a QApplication, on an offscreen screen of 1920x1080 unless QT_QPA_PLATFORM
// names a platform; beforeQuit runs after the benchmarks while the application still exists.
int runGuiBenchmarks(int argc, char **argv, const Summary &summary = {},
                     const std::function<void()> &beforeQuit = {});
