// SPDX-License-Identifier: MIT
// The visit log over 200,000 visits: opening it, a query by visit dates and the deletion of
// 1,000 ticked visits, each beside a bare sqlite3 run over the same rows.
#include "bench/support/counting_dialogs.h"
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/data/statement.h"
#include "clinic/main/main_window.h"
#include "clinic/records/visit_log_window.h"
#include "clinic/ui/report_list.h"

#include <QLineEdit>

#include <cstdio>

namespace {

constexpr int kVisits = 200000;
constexpr int kTicked = 1000;

CountingDialogs dialogs;

DeskClinic &clinic() {
    return DeskClinic::shared({.visits = kVisits});
}

VisitLogWindow *openVisitLog() {
    return static_cast<VisitLogWindow *>(clinic().main().loadWorkWindow(WorkWindowKind::VisitLog));
}

int storedVisits() {
    Statement count(clinic().db().handle(), QStringLiteral("select count(*) from 门诊日志"));
    count.step();
    return sqlite3_column_int(count.handle(), 0);
}

// Stores new visits until there are kVisits again.
void refillVisits() {
    fillClinicRows(clinic().db(), {.visits = kVisits - storedVisits()});
}

// The columns the list shows, of every visit newest first, as the window reads them: each
// field's UTF-8 bytes straight from sqlite3, the least a reader of these rows does. Gives the
// number of bytes read.
qsizetype bareReadOfTheListedColumns() {
    Statement statement(clinic().db().handle(),
                        QStringLiteral("select ID,姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,"
                                       "就诊日期,是否结算,备注 from 门诊日志 order by ID desc"));
    qsizetype bytes = 0;
    while (statement.step() == SQLITE_ROW) {
        for (int c = 0; c < 13; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement.handle(), c));
            bytes += sqlite3_column_bytes(statement.handle(), c);
        }
    }
    return bytes;
}

void expectMessages(benchmark::State &state, const QString &last) {
    if (dialogs.lastText != last)
        state.SkipWithError("unexpected message box");
}

// Creation, the full list and the first paint.
void BM_OpenVisitLog(benchmark::State &state) {
    clinic();
    int rows = 0;
    for (auto _ : state) {
        VisitLogWindow *window = openVisitLog();
        window->repaint();
        state.PauseTiming();
        rows = window->超级列表框_门诊日志->rowCount();
        delete window;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_BareReadOfEveryVisit(benchmark::State &state) {
    clinic();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareReadOfTheListedColumns());
}

// A query reads every visit and lists those in the range.
void timeQuery(benchmark::State &state, const QString &from, const QString &to) {
    VisitLogWindow *window = openVisitLog();
    window->编辑框_始->setText(from);
    window->编辑框_终->setText(to);
    dialogs.lastText.clear();
    for (auto _ : state)
        window->QueryVisitLogByDate();
    expectMessages(state, QString());
    state.counters["rows"] = window->超级列表框_门诊日志->rowCount();
    delete window;
}

void BM_QueryOneMonth(benchmark::State &state) {
    timeQuery(state, QStringLiteral("2024-3-1"), QStringLiteral("2024-3-31"));
}

void BM_QueryEveryVisit(benchmark::State &state) {
    timeQuery(state, QStringLiteral("2000-1-1"), QStringLiteral("2100-12-31"));
}

// Every 200th row of the full list: ticked visits spread over all of them.
int tickedRow(int i) {
    return i * (kVisits / kTicked);
}

// The deletion and the reload of the full list that follows it.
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
    }
    expectMessages(state, QStringLiteral("删除成功"));
    state.counters["rows"] = list->rowCount();
    delete window;
}

// The same visits deleted by ID in one transaction, then the same full read.
void BM_BareDeleteAndReadOfEveryVisit(benchmark::State &state) {
    Connection &db = clinic().db();
    for (auto _ : state) {
        state.PauseTiming();
        refillVisits();
        std::vector<qint64> ids;
        {
            Statement all(db.handle(), QStringLiteral("select ID from 门诊日志 order by ID desc"));
            for (int row = 0; all.step() == SQLITE_ROW; ++row) {
                if (row % (kVisits / kTicked) == 0)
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
        benchmark::DoNotOptimize(bareReadOfTheListedColumns());
    }
    state.counters["rows"] = storedVisits();
}

} // namespace

BENCHMARK(BM_OpenVisitLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfEveryVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryOneMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryEveryVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteTickedVisits)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareDeleteAndReadOfEveryVisit)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv) {
    Dialogs::setBackend(&dialogs);
    const auto summary = [](const TimingReporter &times) {
        const auto line = [&times](const char *what, const char *name, const char *baseline,
                                   double goal) {
            const double ms = times.time(name);
            const double bare = times.time(baseline);
            std::printf("%-28s %7.1f ms (goal under %.0f ms), bare sqlite3 %7.1f ms, ratio %.2f\n",
                        what, ms, goal, bare, ms / bare);
        };
        line("opening the visit log", "BM_OpenVisitLog", "BM_BareReadOfEveryVisit", 300);
        line("query of one month", "BM_QueryOneMonth", "BM_BareReadOfEveryVisit", 150);
        line("query of every visit", "BM_QueryEveryVisit", "BM_BareReadOfEveryVisit", 150);
        line("deleting 1,000 ticked visits", "BM_DeleteTickedVisits/iterations:10",
             "BM_BareDeleteAndReadOfEveryVisit/iterations:10", 500);
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
