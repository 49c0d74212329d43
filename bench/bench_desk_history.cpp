// SPDX-License-Identifier: MIT
// The prescription desk's history over a million visits spread over twenty years (--visits=N
// for another number): one year and every visit, each painted, beside a bare sqlite3 run of
// the statements behind what it shows (the range's IDs over the date index, then the first
// screen's six columns by ID).
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/ui/report_list.h"

#include <QLineEdit>

#include <cstdio>

namespace {

int visits = 1000000;

QVariantList datedVisit(int index) {
    QVariantList visit = typicalVisit(index);
    visit[VisitDate] = dayOverTwentyYears(index, visits);
    return visit;
}

DeskClinic &clinic() {
    return DeskClinic::shared({.visits = visits, .visit = datedVisit});
}

void timeHistory(benchmark::State &state, const QString &from, const QString &to) {
    PrescriptionWindow *desk = clinic().openDesk();
    desk->findChild<QLineEdit *>(QStringLiteral("编辑框_始"))->setText(from);
    desk->findChild<QLineEdit *>(QStringLiteral("编辑框_终"))->setText(to);
    for (auto _ : state) {
        desk->QueryHistory();
        desk->repaint();
    }
    state.counters["rows"] =
        desk->findChild<ReportList *>(QStringLiteral("超级列表框_门诊日志"))->rowCount();
    delete desk;
}

void BM_HistoryOfOneYear(benchmark::State &state) {
    timeHistory(state, QStringLiteral("2016-1-1"), QStringLiteral("2016-12-31"));
}

void BM_HistoryOfEveryVisit(benchmark::State &state) {
    timeHistory(state, QStringLiteral("2000-1-1"), QStringLiteral("2100-12-31"));
}

// Baseline: the range's IDs over the date index, newest first, and the six listed columns of
// the first screen's visits by ID, each field converted to text.
void timeBareHistory(benchmark::State &state, qint64 first, qint64 last) {
    Connection &db = clinic().db();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareHistoryRead(db, first, last));
}

void BM_BareHistoryOfOneYear(benchmark::State &state) {
    timeBareHistory(state, 20160101, 20161231);
}

void BM_BareHistoryOfEveryVisit(benchmark::State &state) {
    timeBareHistory(state, 20000101, 21001231);
}

} // namespace

BENCHMARK(BM_HistoryOfOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHistoryOfOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryOfEveryVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHistoryOfEveryVisit)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    visits = visitsToBenchmark(argc, argv, visits);
    const auto summary = [](const TimingReporter &times) {
        std::printf("%d visits:\n", visits);
        const auto line = [&times](const char *what, const char *name, const char *baseline,
                                   double goal) {
            const double ms = times.time(name);
            const double bare = times.time(baseline);
            std::printf("%-28s %7.1f ms (goal under %.0f ms), bare sqlite3 %7.1f ms, ratio %.2f\n",
                        what, ms, goal, bare, ms / bare);
        };
        line("desk history, one year", "BM_HistoryOfOneYear", "BM_BareHistoryOfOneYear", 100);
        line("desk history, every visit", "BM_HistoryOfEveryVisit", "BM_BareHistoryOfEveryVisit",
             300);
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
