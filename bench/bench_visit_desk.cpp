// SPDX-License-Identifier: MIT
// The desk's visit list over 200,000 visits (--visits=N for another size, 1000000 for twenty
// years of a clinic): a keystroke in the name search, the history over every visit, save and
// settle of a selected visit and save of a new one, each beside a bare sqlite3 run of the
// same statement in the same run.
#include "bench/support/counting_dialogs.h"
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/data/statement.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/visit_list_queries.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/report_list.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

int visits = 200000;

CountingDialogs dialogs;

// Fails the benchmark when a box was shown since `before` (the count at its start).
void reportMessages(benchmark::State &state, int before) {
    if (dialogs.count > before)
        state.SkipWithError("a message box was shown");
}

// About a hundred visits a day from 2018 on, oldest first, under twenty surnames.
QVariantList deskVisit(int index) {
    static const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
    static const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平");
    const QString name = QString(surnames[index % surnames.size()]) +
                         given[(index / 7) % given.size()] + given[(index / 3) % given.size()];
    const QDate date = QDate(2018, 1, 1).addDays(index / 100);
    return {name,
            index % 2 ? QStringLiteral("男") : QStringLiteral("女"),
            QString::number(20 + index % 60),
            QStringLiteral("内儿科"),
            QStringLiteral("13800138000"),
            QStringLiteral("城关镇幸福路%1号").arg(index % 300),
            QStringLiteral("咳嗽三天"),
            QStringLiteral("上呼吸道感染"),
            QStringLiteral("未发现"),
            QStringLiteral("阿莫西林胶囊 0.25g×24粒\r\n   用法：口服\r\n\r\n"
                           "复方甘草片 100片\r\n   用法：口服\r\n\r\n"),
            date.toString(QStringLiteral("yyyy-MM-dd")),
            QStringLiteral("已结算"),
            QStringLiteral("16.3")};
}

// The desk every benchmark works on, over the shared clinic.
struct VisitDesk {
    PrescriptionWindow *desk =
        DeskClinic::shared({.visits = visits, .visit = deskVisit}).openDesk();

    QLineEdit *search() const { return desk->编辑框_查姓名; }
};

VisitDesk &visitDesk() {
    static VisitDesk desk;
    return desk;
}

int listedRows(const VisitDesk &d) {
    return d.desk->超级列表框_门诊日志->rowCount();
}

// Times one keystroke in the name search after `prepare` has set the box, untimed and
// without signals.
template <typename Prepare, typename Keystroke>
void timeSearchKeystroke(benchmark::State &state, Prepare prepare, Keystroke keystroke) {
    VisitDesk &d = visitDesk();
    QLineEdit *search = d.search();
    for (auto _ : state) {
        state.PauseTiming();
        search->blockSignals(true);
        prepare(search);
        search->blockSignals(false);
        state.ResumeTiming();
        keystroke(search);
    }
    state.counters["rows"] = listedRows(d);
}

// One keystroke that narrows the list to the visits of one surname (a twentieth of all).
void BM_SearchKeystrokeOneSurname(benchmark::State &state) {
    timeSearchKeystroke(
        state, [](QLineEdit *search) { search->clear(); },
        [](QLineEdit *search) { search->insert(QStringLiteral("张")); });
}

// One more keystroke that narrows the list to one full name.
void BM_SearchKeystrokeFullName(benchmark::State &state) {
    timeSearchKeystroke(
        state, [](QLineEdit *search) { search->setText(QStringLiteral("张伟")); },
        [](QLineEdit *search) { search->insert(QStringLiteral("伟")); });
}

// The keystroke that empties the search box lists every visit again.
void BM_SearchKeystrokeBackToAll(benchmark::State &state) {
    timeSearchKeystroke(
        state,
        [](QLineEdit *search) {
            search->setText(QStringLiteral("张"));
            search->end(false);
        },
        [](QLineEdit *search) { search->backspace(); });
}

void timeHistory(benchmark::State &state, const QString &from, const QString &to) {
    VisitDesk &d = visitDesk();
    d.desk->编辑框_始->setText(from);
    d.desk->编辑框_终->setText(to);
    for (auto _ : state)
        d.desk->QueryHistory();
    state.counters["rows"] = listedRows(d);
}

void BM_HistoryOverAllVisits(benchmark::State &state) {
    timeHistory(state, QStringLiteral("2018-1-1"), QStringLiteral("2030-12-31"));
}

void BM_HistoryOfOneMonth(benchmark::State &state) {
    timeHistory(state, QStringLiteral("2019-3-1"), QStringLiteral("2019-3-31"));
}

// Save or settle a visit selected in the list of one patient's visits, as after a search.
void selectSearchedVisit(VisitDesk &d) {
    d.search()->setText(QStringLiteral("张伟伟"));
    d.desk->LoadVisit(0);
    d.desk->超级列表框_门诊日志->setSelectedRow(0);
}

void BM_SaveSelectedVisit(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    const int before = dialogs.count;
    selectSearchedVisit(d);
    for (auto _ : state)
        d.desk->SaveVisit();
    reportMessages(state, before);
    state.counters["rows"] = listedRows(d);
}

void BM_SettleSelectedVisit(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    const int before = dialogs.count;
    selectSearchedVisit(d);
    d.desk->编辑框_电话->setText(QStringLiteral("13800138000"));
    // A settlement needs a billed medicine.
    d.desk->列表框_药品->setSelectedRow(0);
    d.desk->AddMedicineToPrescription();
    for (auto _ : state)
        d.desk->SettleVisit();
    reportMessages(state, before);
    state.counters["rows"] = listedRows(d);
}

// A new visit is inserted and the list of every visit shown again, newest first.
void BM_SaveNewVisitAndReloadAll(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    const int before = dialogs.count;
    d.search()->clear();
    for (auto _ : state) {
        state.PauseTiming();
        d.desk->StartNewVisit();
        d.desk->编辑框_姓名->setText(QStringLiteral("新病人"));
        d.desk->编辑框_处方->setPlainText(QStringLiteral("维生素C片"));
        state.ResumeTiming();
        d.desk->SaveVisit();
    }
    reportMessages(state, before);
    state.counters["rows"] = listedRows(d);
}

// Baselines: the same statements straight on sqlite3, over the desk's database.
Connection &deskDatabase() {
    visitDesk();
    return DeskClinic::shared({}).db();
}

const std::vector<int> listedColumns = {0, 1, 2, 3, 4, 5};

// What a name search reads at once: the IDs of the visits whose name contains the name, then
// the first chunk of rows the view shows, by their IDs.
qsizetype bareSearch(Connection &db, const QString &name) {
    Statement named(db.handle(), VisitListQueries::visitsNamed);
    named.bind({QLatin1Char('%') + name + QLatin1Char('%')});
    std::vector<qint64> ids;
    while (named.step() == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(named.handle(), 0));
    std::sort(ids.begin(), ids.end(), std::greater<>());
    QStringList shown;
    for (size_t row = 0; row < std::min<size_t>(ids.size(), 256); ++row)
        shown << QString::number(ids[row]);
    QString firstRows = everyListedVisit;
    firstRows.replace(
        QStringLiteral(" order by"),
        QStringLiteral(" where ID in (%1) order by").arg(shown.join(QLatin1Char(','))));
    return bareTextRead(db, firstRows, listedColumns);
}

void BM_BareSearchOneSurname(benchmark::State &state) {
    Connection &db = deskDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSearch(db, QStringLiteral("张")));
}

void BM_BareSearchFullName(benchmark::State &state) {
    Connection &db = deskDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSearch(db, QStringLiteral("张伟伟")));
}

// What the list of every visit reads at once: the newest visit and the count, then the first
// chunk of rows the view shows.
void BM_BareCountEveryVisit(benchmark::State &state) {
    Connection &db = deskDatabase();
    for (auto _ : state) {
        Statement count(db.handle(), VisitListQueries::newestAndCount);
        count.step();
        const qint64 newest = sqlite3_column_int64(count.handle(), 0);
        QString firstRows = everyListedVisit;
        firstRows.replace(QStringLiteral(" order by ID desc"),
                          QStringLiteral(" where ID <= %1 order by ID desc limit 256").arg(newest));
        benchmark::DoNotOptimize(sqlite3_column_int64(count.handle(), 1));
        benchmark::DoNotOptimize(bareTextRead(db, firstRows, listedColumns));
    }
}

void BM_BareReadEveryVisit(benchmark::State &state) {
    Connection &db = deskDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareTextRead(db, everyListedVisit, listedColumns));
}

// The statement of a save, and the listed columns of the one row it stored (the inserted
// one, or the given ID).
void bareStoreAndReadBack(Connection &db, const char *sql, qint64 id = 0) {
    sqlite3_exec(db.handle(), sql, nullptr, nullptr, nullptr);
    QString readBack = everyListedVisit;
    readBack.replace(QStringLiteral(" order by ID desc"),
                     QStringLiteral(" where ID = %1")
                         .arg(id != 0 ? id : sqlite3_last_insert_rowid(db.handle())));
    benchmark::DoNotOptimize(bareTextRead(db, readBack, listedColumns));
}

void BM_BareInsertVisit(benchmark::State &state) {
    Connection &db = deskDatabase();
    for (auto _ : state)
        bareStoreAndReadBack(db, "insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,"
                                 "过敏史,内容,就诊日期,是否结算) values ('新病人','','','','','',"
                                 "'','','未发现','维生素C片','2026-12-12','未结算')");
}

void BM_BareUpdateVisit(benchmark::State &state) {
    Connection &db = deskDatabase();
    for (auto _ : state)
        bareStoreAndReadBack(db,
                             "update 门诊日志 set 姓名 = '张伟伟',性别 = '男',年龄 = '35',科别 = "
                             "'内儿科',电话 = '13800138000',住址 = '城关镇幸福路1号',主诉 = "
                             "'咳嗽三天',诊断 = '上呼吸道感染',过敏史 = '未发现',内容 = "
                             "'阿莫西林胶囊 0.25g×24粒',就诊日期 = '2018-01-01' where ID = 1",
                             1);
}

} // namespace

BENCHMARK(BM_SearchKeystrokeOneSurname)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SearchKeystrokeFullName)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SearchKeystrokeBackToAll)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_HistoryOverAllVisits)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_HistoryOfOneMonth)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SaveSelectedVisit)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SettleSelectedVisit)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SaveNewVisitAndReloadAll)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BareSearchOneSurname)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BareSearchFullName)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BareCountEveryVisit)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BareReadEveryVisit)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BareInsertVisit)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BareUpdateVisit)->Unit(benchmark::kMillisecond)->MinTime(1);

int main(int argc, char **argv) {
    visits = visitsToBenchmark(argc, argv, visits);
    Dialogs::setBackend(&dialogs);
    const auto summary = [](const TimingReporter &times) {
        std::printf("%d visits, desk action beside a bare sqlite3 run of its statement:\n", visits);
        const struct {
            const char *action;
            const char *desk;
            const char *bare;
        } pairs[] = {
            {"search keystroke, one surname", "BM_SearchKeystrokeOneSurname",
             "BM_BareSearchOneSurname"},
            {"search keystroke, full name", "BM_SearchKeystrokeFullName", "BM_BareSearchFullName"},
            {"empty the search box", "BM_SearchKeystrokeBackToAll", "BM_BareCountEveryVisit"},
            {"history over every visit", "BM_HistoryOverAllVisits", "BM_BareReadEveryVisit"},
            {"save a selected visit", "BM_SaveSelectedVisit", "BM_BareUpdateVisit"},
            {"settle a selected visit", "BM_SettleSelectedVisit", "BM_BareUpdateVisit"},
            {"save a new visit", "BM_SaveNewVisitAndReloadAll", "BM_BareInsertVisit"},
        };
        for (const auto &pair : pairs) {
            // Every benchmark here runs for at least a second, which its printed name says.
            const std::string minTime = "/min_time:1.000";
            const double desk = times.time(pair.desk + minTime);
            const double bare = times.time(pair.bare + minTime);
            std::printf("  %-32s %9.2f ms, bare %9.2f ms, ratio %.1f\n", pair.action, desk, bare,
                        desk / bare);
        }
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
