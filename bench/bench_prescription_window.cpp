// SPDX-License-Identifier: MIT
// Creating the prescription desk and opening its name pick list on a database of 200,000
// visits and 5,000 catalogue rows, against a bare sqlite3 read of the same rows.
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/main/main_window.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <cstdio>

namespace {

int visits = 200000;

DeskClinic &database() {
    return DeskClinic::shared({.visits = visits, .medicines = 5000});
}

// The first creation of a run: no page of the database has been decrypted yet.
void BM_CreatePrescriptionWindowFirstInRun(benchmark::State &state) {
    MainWindow &main = database().main();
    for (auto _ : state) {
        state.PauseTiming();
        main.数据库连接1.close();
        main.openDatabase();
        state.ResumeTiming();
        QWidget *window = main.loadWorkWindow(WorkWindowKind::Prescription);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

void BM_CreatePrescriptionWindow(benchmark::State &state) {
    MainWindow &main = database().main();
    for (auto _ : state) {
        QWidget *window = main.loadWorkWindow(WorkWindowKind::Prescription);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// The rows the creation reads, by the desk's own statements: the catalogue's names and IDs,
// the six listed columns of every visit newest first, and the settings row.
void BM_BareReadOfTheDesksRows(benchmark::State &state) {
    Connection &db = database().db();
    for (auto _ : state) {
        qsizetype chars = bareTextRead(db, QStringLiteral("select * from yaopin"), {0, 1});
        chars += bareTextRead(db, everyListedVisit, {0, 1, 2, 3, 4, 5});
        chars += bareTextRead(db, QStringLiteral("select * from shezhi"), {2, 3, 4});
        benchmark::DoNotOptimize(chars);
    }
}

void BM_OpenNamePickList(benchmark::State &state) {
    PrescriptionWindow *window = database().openDesk();
    QLineEdit *name = window->编辑框_姓名;
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), name->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(name, &press);
    }
    delete window;
}

} // namespace

BENCHMARK(BM_CreatePrescriptionWindowFirstInRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CreatePrescriptionWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfTheDesksRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNamePickList)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    visits = visitsToBenchmark(argc, argv, visits);
    const auto summary = [](const TimingReporter &times) {
        std::printf("%d visits:\n", visits);
        const double create = times.time("BM_CreatePrescriptionWindow");
        const double bare = times.time("BM_BareReadOfTheDesksRows");
        std::printf("desk creation %.1f ms (goal under 300; first in a run %.1f ms), bare read "
                    "%.1f ms, ratio %.2f (goal at most 3); name pick list %.1f ms (goal under "
                    "150)\n",
                    create, times.time("BM_CreatePrescriptionWindowFirstInRun/iterations:3"), bare,
                    create / bare, times.time("BM_OpenNamePickList"));
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
