// SPDX-License-Identifier: MIT
// Creating the prescription desk and opening its name pick list, each up to its first paint,
// over twenty years of a clinic (a million visits, --visits=N for another size) and 5,000
// catalogue rows, beside a bare sqlite3 run of the statements the desk runs for them.
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/data/statement.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/visit_list_queries.h"
#include "clinic/main/main_window.h"
#include "clinic/ui/item_list_box.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <cstdio>
#include <string>

namespace {

int visits = 1000000;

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
        window->repaint();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

void BM_CreatePrescriptionWindow(benchmark::State &state) {
    MainWindow &main = database().main();
    for (auto _ : state) {
        QWidget *window = main.loadWorkWindow(WorkWindowKind::Prescription);
        window->repaint();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

struct NewestAndCount {
    qint64 newest = 0;
    qint64 visits = 0;
};

// The newest visit and the number of visits, as the visit list and the name list ask first.
NewestAndCount bareNewestAndCount(Connection &db) {
    Statement count(db.handle(), VisitQueries::newestAndCount);
    count.step();
    return {sqlite3_column_int64(count.handle(), 0), sqlite3_column_int64(count.handle(), 1)};
}

// The statements the creation runs: the catalogue's names and IDs, the newest visit and the
// count, the first page of the visit list (its six columns, newest first, by ID), and the
// settings row.
void BM_BareReadOfTheDesksRows(benchmark::State &state) {
    Connection &db = database().db();
    for (auto _ : state) {
        qsizetype chars = bareTextRead(db, QStringLiteral("select * from yaopin"), {0, 1});
        const qint64 newest = bareNewestAndCount(db).newest;
        chars += bareTextRead(db,
                              QStringLiteral("select ID,姓名,性别,年龄,就诊日期,是否结算 from "
                                             "门诊日志 where ID <= %1 order by ID desc limit 256")
                                  .arg(newest),
                              {0, 1, 2, 3, 4, 5});
        chars += bareTextRead(db, QStringLiteral("select * from shezhi"), {2, 3, 4});
        benchmark::DoNotOptimize(chars);
    }
}

// A press in the name field, up to the list's first paint.
void BM_OpenNamePickList(benchmark::State &state) {
    PrescriptionWindow *window = database().openDesk();
    QLineEdit *name = window->findChild<QLineEdit *>(QStringLiteral("编辑框_姓名"));
    auto *pickList = window->findChild<ItemListBox *>(QStringLiteral("列表框_弹出下拉"));
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), name->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(name, &press);
        pickList->repaint();
    }
    state.counters["names"] = pickList->count();
    delete window;
}

// The statements the name list runs: the newest visit and the count, then the names of the
// rows its first paint asks for, by ID in table order: the last page (the list's end, a page of
// 256 rows or less) and the first.
void BM_BareReadOfTheFirstNames(benchmark::State &state) {
    Connection &db = database().db();
    const QString names = QStringLiteral(
        "select ID,姓名 from 门诊日志 where ID > %1 and ID <= %2 order by ID limit %3");
    for (auto _ : state) {
        const NewestAndCount ends = bareNewestAndCount(db);
        const qint64 lastPage = ends.visits - (ends.visits - 1) / 256 * 256;
        benchmark::DoNotOptimize(bareTextRead(
            db, names.arg(ends.newest - lastPage).arg(ends.newest).arg(lastPage), {1}));
        benchmark::DoNotOptimize(bareTextRead(db, names.arg(0).arg(ends.newest).arg(256), {1}));
    }
}

} // namespace

// Repeated runs: the summary compares medians.
#define DESK_BENCHMARK(name)                                                                       \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)

BENCHMARK(BM_CreatePrescriptionWindowFirstInRun)->Unit(benchmark::kMillisecond)->Iterations(3);
DESK_BENCHMARK(BM_CreatePrescriptionWindow);
DESK_BENCHMARK(BM_BareReadOfTheDesksRows);
DESK_BENCHMARK(BM_OpenNamePickList);
DESK_BENCHMARK(BM_BareReadOfTheFirstNames);

int main(int argc, char **argv) {
    visits = visitsToBenchmark(argc, argv, visits);
    const auto summary = [](const TimingReporter &times) {
        const std::string runs = "/min_time:0.300/repeats:5";
        std::printf("%d visits, each action up to its first paint beside a bare sqlite3 run of "
                    "its statements (medians, ms):\n",
                    visits);
        const double create = times.time("BM_CreatePrescriptionWindow" + runs);
        const double bare = times.time("BM_BareReadOfTheDesksRows" + runs);
        std::printf("  desk creation                    %9.2f, bare %9.2f, ratio %5.1f  (first "
                    "in a run %.1f)\n",
                    create, bare, create / bare,
                    times.time("BM_CreatePrescriptionWindowFirstInRun/iterations:3"));
        const double names = times.time("BM_OpenNamePickList" + runs);
        const double bareNames = times.time("BM_BareReadOfTheFirstNames" + runs);
        std::printf("  press in the name field          %9.2f, bare %9.2f, ratio %5.1f  goal "
                    "under 100\n",
                    names, bareNames, names / bareNames);
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
