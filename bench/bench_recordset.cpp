// SPDX-License-Identifier: MIT
// Reading every visit through the shared recordset against a bare sqlite3 step loop.
#include "bench/support/run_benchmarks.h"
#include "bench/support/visit_database.h"
#include "clinic/data/recordset.h"

#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

const QStringList visitColumns = {"ID",   "姓名", "性别",   "年龄", "科别",     "电话",     "住址",
                                  "主诉", "诊断", "过敏史", "内容", "就诊日期", "是否结算", "总价"};
const QString allVisits = QStringLiteral("select * from 门诊日志 order by ID desc");

// Filled by main before any benchmark runs, so no timing includes building it.
std::unique_ptr<VisitDatabase> filled;

VisitDatabase &database() {
    return *filled;
}

void BM_RecordsetReadsEveryVisit(benchmark::State &state) {
    Recordset recordset;
    recordset.bind(&database().connection);
    for (auto _ : state) {
        qsizetype chars = 0;
        recordset.open(allVisits, Recordset::SelectStatement);
        for (recordset.first(); !recordset.endReached(); recordset.next()) {
            for (const QString &column : visitColumns)
                chars += recordset.text(column).size();
        }
        recordset.close();
        benchmark::DoNotOptimize(chars);
    }
}

// The same rows and fields as text, straight from sqlite3.
void BM_BareStepLoopReadsEveryVisit(benchmark::State &state) {
    std::vector<int> columns(visitColumns.size());
    for (int c = 0; c < int(columns.size()); ++c)
        columns[c] = c;
    for (auto _ : state)
        benchmark::DoNotOptimize(bareTextRead(database().connection, allVisits, columns));
}

} // namespace

// Several reads each: the program's shared recordset keeps its memory from one read to the
// next, as the benchmark's does after its first.
BENCHMARK(BM_RecordsetReadsEveryVisit)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(BM_BareStepLoopReadsEveryVisit)->Unit(benchmark::kMillisecond)->MinTime(5);

int main(int argc, char **argv) {
    const int visits = visitsToBenchmark(argc, argv, 1000000);
    filled = std::make_unique<VisitDatabase>(ClinicRows{.visits = visits});
    return runBenchmarks(argc, argv, [visits](const TimingReporter &times) {
        // With --benchmark_repetitions, both are medians.
        const double recordset = times.time("BM_RecordsetReadsEveryVisit/min_time:5.000");
        const double bare = times.time("BM_BareStepLoopReadsEveryVisit/min_time:5.000");
        std::printf("%d visits: recordset %.1f ms, bare loop %.1f ms, ratio %.2f (goal at most "
                    "1.5)\n",
                    visits, recordset, bare, recordset / bare);
    });
}
