// SPDX-License-Identifier: MIT
// The visit log over a million visits spread over twenty years (--visits=N for another
// number): opening it, a query of one year and of every visit, and the deletion of 1,000
// ticked visits, each beside a bare sqlite3 run of the statements behind what it shows.
#include "bench/support/counting_dialogs.h"
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/data/statement.h"
#include "clinic/main/main_window.h"
#include "clinic/records/visit_log_window.h"
#include "clinic/ui/report_list.h"

#include <QFile>
#include <QLineEdit>
#include <QScrollBar>

#include <cstdio>
#include <string>

namespace {

int visits = 1000000;
constexpr int kTicked = 1000;
// The rows the list reads for its first screen.
constexpr int kFirstPage = 256;

CountingDialogs dialogs;

// A typical visit on its day of twenty years.
QVariantList datedVisit(int index) {
    QVariantList visit = typicalVisit(index);
    visit[VisitDate] = dayOverTwentyYears(index, visits);
    return visit;
}

DeskClinic &clinic() {
    return DeskClinic::shared({.visits = visits, .visit = datedVisit});
}

VisitLogWindow *openVisitLog() {
    return static_cast<VisitLogWindow *>(clinic().main().loadWorkWindow(WorkWindowKind::VisitLog));
}

int storedVisits() {
    Statement count(clinic().db().handle(), QStringLiteral("select count(*) from 门诊日志"));
    count.step();
    return sqlite3_column_int(count.handle(), 0);
}

// Stores new visits until there are as many as at the start again.
void refillVisits() {
    fillClinicRows(clinic().db(), {.visits = visits - storedVisits(), .visit = datedVisit});
}

const QString listedColumns =
    QStringLiteral("ID,姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,就诊日期,是否结算,备注");

// The listed columns of the query's rows, each field's UTF-8 bytes straight from sqlite3, the
// least a reader of these rows does. Gives the number of bytes read.
qsizetype bareReadOfTheListedColumns(const QString &sql) {
    Statement statement(clinic().db().handle(), sql);
    qsizetype bytes = 0;
    while (statement.step() == SQLITE_ROW) {
        for (int c = 0; c < 13; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement.handle(), c));
            bytes += sqlite3_column_bytes(statement.handle(), c);
        }
    }
    return bytes;
}

qsizetype bareReadOfEveryVisit() {
    return bareReadOfTheListedColumns(QStringLiteral("select ") + listedColumns +
                                      QStringLiteral(" from 门诊日志 order by ID desc"));
}

// The listed columns of the first screen's visits, read by their IDs.
qsizetype bareReadOfTheFirstPage(const std::vector<qint64> &ids) {
    QStringList first;
    for (size_t i = 0; i < ids.size() && i < size_t(kFirstPage); ++i)
        first << QString::number(ids[i]);
    if (first.isEmpty())
        return 0;
    return bareReadOfTheListedColumns(QStringLiteral("select ") + listedColumns +
                                      QStringLiteral(" from 门诊日志 where ID in (") +
                                      first.join(u',') + QStringLiteral(") order by ID desc"));
}

qsizetype bareReadOfCountAndFirstPage() {
    Statement ends(clinic().db().handle(),
                   QStringLiteral("select (select max(ID) from 门诊日志), (select min(ID) from "
                                  "门诊日志), (select count(*) from 门诊日志)"));
    ends.step();
    return bareReadOfTheListedColumns(
        QStringLiteral("select ") + listedColumns +
        QStringLiteral(" from 门诊日志 order by ID desc limit %1").arg(kFirstPage));
}

// A field of the process's memory status in KiB (VmRSS: resident now, VmHWM: the peak).
qint64 memoryKiB(const QByteArray &field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Starts a new peak of resident memory from what is resident now.
void resetMemoryPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void expectMessages(benchmark::State &state, const QString &last) {
    if (dialogs.lastText != last)
        state.SkipWithError("unexpected message box");
}

// Creation, the count and the first paint, which reads the first screen's rows; the most
// memory the open took beyond what the process held before.
void BM_OpenVisitLog(benchmark::State &state) {
    clinic();
    int rows = 0;
    qint64 heldKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetMemoryPeak();
        const qint64 before = memoryKiB("VmRSS");
        state.ResumeTiming();
        VisitLogWindow *window = openVisitLog();
        window->repaint();
        state.PauseTiming();
        heldKiB = std::max(heldKiB, memoryKiB("VmHWM") - before);
        rows = window->超级列表框_门诊日志->rowCount();
        delete window;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["peak_KiB"] = double(heldKiB);
}

// Visits deleted over the years, scattered over the IDs, for the benchmarks with gaps.
constexpr int kDeletedVisits = 1000;

void BM_OpenVisitLogWithGaps(benchmark::State &state) {
    deleteScatteredVisitsOnce(clinic().db(), kDeletedVisits);
    BM_OpenVisitLog(state);
}

// The log, just opened (its rows not read yet), dragged to a place given in percent of its
// length: the rows there painted.
void BM_DragVisitLog(benchmark::State &state) {
    clinic();
    for (auto _ : state) {
        state.PauseTiming();
        VisitLogWindow *window = openVisitLog();
        window->repaint();
        QScrollBar *bar = window->超级列表框_门诊日志->verticalScrollBar();
        state.ResumeTiming();
        bar->setValue(int(qint64(bar->maximum()) * state.range(0) / 100));
        window->repaint();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

void BM_DragVisitLogWithGaps(benchmark::State &state) {
    deleteScatteredVisitsOnce(clinic().db(), kDeletedVisits);
    BM_DragVisitLog(state);
}

// Baseline: the page of 256 rows at a place of the list (percent of its length), read by the
// ID it starts with, found outside the timing.
void BM_BarePageAt(benchmark::State &state) {
    Statement place(clinic().db().handle(),
                    QStringLiteral("select ID from 门诊日志 order by ID desc limit 1 offset ?"));
    place.bind({qint64(visits) * state.range(0) / 100});
    place.step();
    const QString page = QStringLiteral("select ") + listedColumns +
                         QStringLiteral(" from 门诊日志 where ID <= %1 order by ID desc limit %2")
                             .arg(sqlite3_column_int64(place.handle(), 0))
                             .arg(kFirstPage);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareReadOfTheListedColumns(page));
}

// Baseline: the count and the first screen's rows, read bare.
void BM_BareReadOfCountAndFirstPage(benchmark::State &state) {
    clinic();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareReadOfCountAndFirstPage());
}

// What reading the whole log costs, as the window once did at its open.
void BM_BareReadOfEveryVisit(benchmark::State &state) {
    clinic();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareReadOfEveryVisit());
}

// A query and the first paint of its list.
void timeQuery(benchmark::State &state, const QString &from, const QString &to) {
    VisitLogWindow *window = openVisitLog();
    window->编辑框_始->setText(from);
    window->编辑框_终->setText(to);
    dialogs.lastText.clear();
    for (auto _ : state) {
        window->QueryVisitLogByDate();
        window->repaint();
    }
    expectMessages(state, QString());
    state.counters["rows"] = window->超级列表框_门诊日志->rowCount();
    delete window;
}

void BM_QueryOneYear(benchmark::State &state) {
    timeQuery(state, QStringLiteral("2016-1-1"), QStringLiteral("2016-12-31"));
}

void BM_QueryEveryVisit(benchmark::State &state) {
    timeQuery(state, QStringLiteral("2000-1-1"), QStringLiteral("2100-12-31"));
}

// Baseline: the range's IDs over the date index and the first screen's rows by ID, bare.
void timeBareQuery(benchmark::State &state, qint64 first, qint64 last) {
    clinic();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bareReadOfTheFirstPage(bareIdsInDateRange(clinic().db(), first, last)));
}

void BM_BareQueryOneYear(benchmark::State &state) {
    timeBareQuery(state, 20160101, 20161231);
}

void BM_BareQueryEveryVisit(benchmark::State &state) {
    timeBareQuery(state, 20000101, 21001231);
}

// Every 200th row of the full list: ticked visits spread over all of them.
int tickedRow(int i) {
    return i * (visits / kTicked);
}

// The deletion and the reload of the full list that follows it, painted.
void BM_DeleteTickedVisits(benchmark::State &state) {
    VisitLogWindow *window = openVisitLog();
    ReportList *list = window->超级列表框_门诊日志;
    for (auto _ : state) {
        state.PauseTiming();
        refillVisits();
        window->ReloadVisitLogList();
        for (int i = 0; i < kTicked; ++i)
            list->setTicked(tickedRow(i), true);
        state.ResumeTiming();
        window->DeleteCheckedVisits();
        window->repaint();
    }
    expectMessages(state, QStringLiteral("删除成功"));
    state.counters["rows"] = list->rowCount();
    delete window;
}

// The same visits deleted by ID in one transaction, then the count and the first screen.
void BM_BareDeleteAndReadOfEveryVisit(benchmark::State &state) {
    Connection &db = clinic().db();
    for (auto _ : state) {
        state.PauseTiming();
        refillVisits();
        std::vector<qint64> ids;
        {
            Statement all(db.handle(), QStringLiteral("select ID from 门诊日志 order by ID desc"));
            for (int row = 0; all.step() == SQLITE_ROW; ++row) {
                if (row % (visits / kTicked) == 0)
                    ids.push_back(sqlite3_column_int64(all.handle(), 0));
            }
        }
        state.ResumeTiming();
        sqlite3_exec(db.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        {
            Statement remove(db.handle(), QStringLiteral("delete from 门诊日志 where ID = ?"));
            for (qint64 id : ids) {
                sqlite3_reset(remove.handle());
                sqlite3_bind_int64(remove.handle(), 1, id);
                remove.step();
            }
        }
        sqlite3_exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(bareReadOfCountAndFirstPage());
    }
    state.counters["rows"] = storedVisits();
}

} // namespace

BENCHMARK(BM_OpenVisitLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfCountAndFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfEveryVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQueryOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryEveryVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQueryEveryVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragVisitLog)->Unit(benchmark::kMillisecond)->Arg(25)->Arg(50)->Arg(75);
BENCHMARK(BM_BarePageAt)->Unit(benchmark::kMillisecond)->Arg(25)->Arg(50)->Arg(75);
// With gaps from here on: the deletion benchmarks leave more of them.
BENCHMARK(BM_DragVisitLogWithGaps)->Unit(benchmark::kMillisecond)->Arg(25)->Arg(50)->Arg(75);
BENCHMARK(BM_OpenVisitLogWithGaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteTickedVisits)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareDeleteAndReadOfEveryVisit)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv) {
    Dialogs::setBackend(&dialogs);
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
        line("opening the visit log", "BM_OpenVisitLog", "BM_BareReadOfCountAndFirstPage", 200);
        std::printf("%-28s %7.1f ms\n", "(bare read of every visit)",
                    times.time("BM_BareReadOfEveryVisit"));
        line("opening it, visits deleted", "BM_OpenVisitLogWithGaps",
             "BM_BareReadOfCountAndFirstPage", 200);
        for (const char *place : {"25", "50", "75"}) {
            const std::string arg = std::string("/") + place;
            line((std::string("drag to ") + place + "%").c_str(), ("BM_DragVisitLog" + arg).c_str(),
                 ("BM_BarePageAt" + arg).c_str(), 50);
            line("  visits deleted", ("BM_DragVisitLogWithGaps" + arg).c_str(),
                 ("BM_BarePageAt" + arg).c_str(), 50);
        }
        line("query of one year", "BM_QueryOneYear", "BM_BareQueryOneYear", 150);
        line("query of every visit", "BM_QueryEveryVisit", "BM_BareQueryEveryVisit", 300);
        line("deleting 1,000 ticked visits", "BM_DeleteTickedVisits/iterations:10",
             "BM_BareDeleteAndReadOfEveryVisit/iterations:10", 500);
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
