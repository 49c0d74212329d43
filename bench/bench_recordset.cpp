// SPDX-License-Identifier: MIT
// Reading every visit through the shared recordset against a bare sqlite3 step loop.
#include "bench/support/run_benchmarks.h"
#include "bench/support/visit_database.h"
#include "clinic/data/recordset.h"

#include <QStringList>

#include <cstdio>

namespace {

const QStringList visitColumns = {"ID",   "姓名", "性别",   "年龄", "科别",     "电话",     "住址",
                                  "主诉", "诊断", "过敏史", "内容", "就诊日期", "是否结算", "总价"};
const QString allVisits = QStringLiteral("select * from 门诊日志 order by ID desc");

VisitDatabase &database() {
    static VisitDatabase db({.visits = 200000});
    return db;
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

BENCHMARK(BM_RecordsetReadsEveryVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStepLoopReadsEveryVisit)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return runBenchmarks(argc, argv, [](const TimingReporter &times) {
        const double recordset = times.time("BM_RecordsetReadsEveryVisit");
        const double bare = times.time("BM_BareStepLoopReadsEveryVisit");
        std::printf("recordset %.1f ms, bare loop %.1f ms, ratio %.2f (goal at most 1.5)\n",
                    recordset, bare, recordset / bare);
    });
}
