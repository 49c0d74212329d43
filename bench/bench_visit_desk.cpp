// SPDX-License-Identifier: MIT
// The desk's visit list over twenty years of a clinic, a million visits (--visits=N for another
// size): keystrokes in the name search, the scroll to the oldest visit, the history, save and
// settle of a selected visit and save of a new one, each timed up to the list's first paint
// beside a bare sqlite3 run of the desk's statements in the same run.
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
#include <QScrollBar>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

int visits = 1000000;

CountingDialogs dialogs;

// Fails the benchmark when a box was shown since `before` (the count at its start).
void reportMessages(benchmark::State &state, int before) {
    if (dialogs.count > before) {
        std::fprintf(stderr, "message box: %s\n", qPrintable(dialogs.lastText));
        state.SkipWithError("a message box was shown");
    }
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

    ReportList *visitList = desk->findChild<ReportList *>(QStringLiteral("超级列表框_门诊日志"));

    QLineEdit *search() const {
        return desk->findChild<QLineEdit *>(QStringLiteral("编辑框_查姓名"));
    }
    QLineEdit *edit(const QString &name) const { return desk->findChild<QLineEdit *>(name); }
    QPlainTextEdit *prescription() const {
        return desk->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_处方"));
    }
};

VisitDesk &visitDesk() {
    static VisitDesk desk;
    return desk;
}

int listedRows(const VisitDesk &d) {
    return d.visitList->rowCount();
}

// The visit list as the user sees it after an action: painted.
void paintList(VisitDesk &d) {
    d.visitList->repaint();
}

// Times one keystroke in the name search, up to the list's first paint, after `prepare` has
// typed into the box as a user does (the desk searching at each change).
template <typename Prepare, typename Keystroke>
void timeSearchKeystroke(benchmark::State &state, Prepare prepare, Keystroke keystroke) {
    VisitDesk &d = visitDesk();
    QLineEdit *search = d.search();
    for (auto _ : state) {
        state.PauseTiming();
        prepare(search);
        paintList(d);
        state.ResumeTiming();
        keystroke(search);
        paintList(d);
    }
    state.counters["rows"] = listedRows(d);
}

// One keystroke that narrows the list of every visit to one surname (a twentieth of all).
void BM_SearchOneSurname(benchmark::State &state) {
    timeSearchKeystroke(
        state, [](QLineEdit *search) { search->clear(); },
        [](QLineEdit *search) { search->insert(QStringLiteral("张")); });
}

// A full name pasted into the empty box: one change that matches every name.
void BM_SearchPastedFullName(benchmark::State &state) {
    timeSearchKeystroke(
        state, [](QLineEdit *search) { search->clear(); },
        [](QLineEdit *search) { search->insert(QStringLiteral("张伟伟")); });
}

// The keystroke that completes a full name typed one character at a time.
void BM_SearchFullName(benchmark::State &state) {
    timeSearchKeystroke(
        state,
        [](QLineEdit *search) {
            search->clear();
            search->insert(QStringLiteral("张"));
            search->insert(QStringLiteral("伟"));
        },
        [](QLineEdit *search) { search->insert(QStringLiteral("伟")); });
}

// The keystroke that empties the search box lists every visit again.
void BM_EmptySearchBox(benchmark::State &state) {
    timeSearchKeystroke(
        state,
        [](QLineEdit *search) {
            search->setText(QStringLiteral("张"));
            search->end(false);
        },
        [](QLineEdit *search) { search->backspace(); });
}

// The list of every visit, just shown (its rows not read yet), dragged to a place given in
// percent of its length: the rows there painted.
void timeDragTo(benchmark::State &state, qint64 percent) {
    VisitDesk &d = visitDesk();
    ReportList *list = d.visitList;
    d.search()->clear();
    QScrollBar *bar = list->verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        d.desk->ReloadVisitList();
        list->scrollToTop();
        paintList(d);
        state.ResumeTiming();
        bar->setValue(int(qint64(bar->maximum()) * percent / 100));
        paintList(d);
    }
    state.counters["rows"] = listedRows(d);
}

// Dragged to its end: the oldest visits painted.
void BM_ScrollToOldestVisit(benchmark::State &state) {
    timeDragTo(state, 100);
}

// Visits deleted over the years, scattered over the IDs, for the paging benchmarks with gaps.
constexpr int kDeletedVisits = 1000;

void BM_DragList(benchmark::State &state) {
    timeDragTo(state, state.range(0));
}

// The same, and the scroll to the oldest visit, with visits deleted here and there.
void BM_DragListWithGaps(benchmark::State &state) {
    deleteScatteredVisitsOnce(DeskClinic::shared({}).db(), kDeletedVisits);
    BM_DragList(state);
}

void BM_ScrollToOldestVisitWithGaps(benchmark::State &state) {
    deleteScatteredVisitsOnce(DeskClinic::shared({}).db(), kDeletedVisits);
    BM_ScrollToOldestVisit(state);
}

void timeHistory(benchmark::State &state, const QString &from, const QString &to) {
    VisitDesk &d = visitDesk();
    d.edit(QStringLiteral("编辑框_始"))->setText(from);
    d.edit(QStringLiteral("编辑框_终"))->setText(to);
    for (auto _ : state) {
        d.desk->QueryHistory();
        paintList(d);
    }
    state.counters["rows"] = listedRows(d);
}

void BM_HistoryOfOneYear(benchmark::State &state) {
    timeHistory(state, QStringLiteral("2019-1-1"), QStringLiteral("2019-12-31"));
}

void BM_HistoryOverAllVisits(benchmark::State &state) {
    timeHistory(state, QStringLiteral("2018-1-1"), QStringLiteral("2100-12-31"));
}

// Save or settle a visit selected in the list of one patient's visits, as after a search.
void selectSearchedVisit(VisitDesk &d) {
    d.search()->setText(QStringLiteral("张伟伟"));
    d.desk->LoadVisit(0);
    d.visitList->setSelectedRow(0);
}

void BM_SaveSelectedVisit(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    const int before = dialogs.count;
    selectSearchedVisit(d);
    for (auto _ : state) {
        d.desk->SaveVisit();
        paintList(d);
    }
    reportMessages(state, before);
    state.counters["rows"] = listedRows(d);
}

void BM_SettleSelectedVisit(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    const int before = dialogs.count;
    selectSearchedVisit(d);
    d.edit(QStringLiteral("编辑框_电话"))->setText(QStringLiteral("13800138000"));
    // A settlement needs a billed medicine, which adds to the prescription: each repetition
    // starts from the same one.
    d.prescription()->clear();
    d.desk->findChild<ItemListBox *>(QStringLiteral("列表框_药品"))->setSelectedRow(0);
    d.desk->AddMedicineToPrescription();
    for (auto _ : state) {
        d.desk->SettleVisit();
        paintList(d);
    }
    reportMessages(state, before);
    state.counters["rows"] = listedRows(d);
}

// A new visit is inserted and shown at the top of the list of every visit.
void BM_SaveNewVisit(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    const int before = dialogs.count;
    d.search()->clear();
    for (auto _ : state) {
        state.PauseTiming();
        d.desk->StartNewVisit();
        d.edit(QStringLiteral("编辑框_姓名"))->setText(QStringLiteral("新病人"));
        d.prescription()->setPlainText(QStringLiteral("维生素C片"));
        paintList(d);
        state.ResumeTiming();
        d.desk->SaveVisit();
        paintList(d);
    }
    reportMessages(state, before);
    state.counters["rows"] = listedRows(d);
}

// Baselines: the desk's statements straight on sqlite3, over the desk's database, reading the
// rows the list first paints.
Connection &deskDatabase() {
    visitDesk();
    return DeskClinic::shared({}).db();
}

const std::vector<int> listedColumns = {0, 1, 2, 3, 4, 5};

// What a name search reads at once: the IDs of the visits whose name contains the name, then
// the first page the list shows, by their IDs.
std::vector<qint64> bareNamedIds(Connection &db, const QString &name) {
    Statement named(db.handle(), VisitListQueries::visitsNamed);
    named.bind({QLatin1Char('%') + name + QLatin1Char('%')});
    std::vector<qint64> ids;
    while (named.step() == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(named.handle(), 0));
    std::sort(ids.begin(), ids.end(), std::greater<>());
    return ids;
}

qsizetype bareSearch(Connection &db, const QString &name) {
    return bareFirstPageById(db, bareNamedIds(db, name));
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

// What a keystroke that adds to the name reads when nothing was stored since the last one:
// whether anything was, then the first page of the visits it keeps, by their IDs.
void BM_BareNarrowedSearch(benchmark::State &state) {
    Connection &db = deskDatabase();
    const std::vector<qint64> ids = bareNamedIds(db, QStringLiteral("张伟伟"));
    for (auto _ : state) {
        Statement version(db.handle(), QStringLiteral("PRAGMA data_version"));
        version.step();
        benchmark::DoNotOptimize(sqlite3_column_int64(version.handle(), 0));
        benchmark::DoNotOptimize(bareFirstPageById(db, ids));
    }
}

qint64 newestVisit(Connection &db) {
    Statement count(db.handle(), VisitQueries::newestAndCount);
    count.step();
    return sqlite3_column_int64(count.handle(), 0);
}

// What the list of every visit reads at once: the newest visit and the count, then the first
// page by ID.
void BM_BareCountAndFirstPage(benchmark::State &state) {
    Connection &db = deskDatabase();
    for (auto _ : state) {
        const qint64 newest = newestVisit(db);
        QString firstRows = everyListedVisit;
        firstRows.replace(QStringLiteral(" order by ID desc"),
                          QStringLiteral(" where ID <= %1 order by ID desc limit 256").arg(newest));
        benchmark::DoNotOptimize(bareTextRead(db, firstRows, listedColumns));
    }
}

// The oldest page of the list, read by ID from the table's start.
void BM_BareOldestPage(benchmark::State &state) {
    Connection &db = deskDatabase();
    const qint64 newest = newestVisit(db);
    QString oldestRows = everyListedVisit;
    oldestRows.replace(QStringLiteral(" order by ID desc"),
                       QStringLiteral(" where ID <= %1 order by ID asc limit 256").arg(newest));
    for (auto _ : state)
        benchmark::DoNotOptimize(bareTextRead(db, oldestRows, listedColumns));
}

// The page of 256 rows at a place of the list (percent of its length), read by the ID it starts
// with, found outside the timing.
void BM_BarePageAt(benchmark::State &state) {
    Connection &db = deskDatabase();
    Statement place(db.handle(),
                    QStringLiteral("select ID from 门诊日志 order by ID desc limit 1 offset ?"));
    place.bind({qint64(visits) * state.range(0) / 100});
    place.step();
    QString page = everyListedVisit;
    page.replace(QStringLiteral(" order by ID desc"),
                 QStringLiteral(" where ID <= %1 order by ID desc limit 256")
                     .arg(sqlite3_column_int64(place.handle(), 0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bareTextRead(db, page, listedColumns));
}

// What the history reads: the range's IDs over the date index, then the first page by ID.
void timeBareHistory(benchmark::State &state, qint64 first, qint64 last) {
    Connection &db = deskDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareHistoryRead(db, first, last));
}

void BM_BareHistoryOfOneYear(benchmark::State &state) {
    timeBareHistory(state, 20190101, 20191231);
}

void BM_BareHistoryOverAllVisits(benchmark::State &state) {
    timeBareHistory(state, 20180101, 21001231);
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

// Each action and baseline runs in repetitions; the summary compares their medians.
#define DESK_BENCHMARK(name)                                                                       \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)

DESK_BENCHMARK(BM_SearchOneSurname);
DESK_BENCHMARK(BM_SearchPastedFullName);
DESK_BENCHMARK(BM_SearchFullName);
DESK_BENCHMARK(BM_EmptySearchBox);
DESK_BENCHMARK(BM_ScrollToOldestVisit);
DESK_BENCHMARK(BM_HistoryOfOneYear);
DESK_BENCHMARK(BM_HistoryOverAllVisits);
DESK_BENCHMARK(BM_SaveSelectedVisit);
DESK_BENCHMARK(BM_SettleSelectedVisit);
DESK_BENCHMARK(BM_SaveNewVisit);
DESK_BENCHMARK(BM_BareSearchOneSurname);
DESK_BENCHMARK(BM_BareSearchFullName);
DESK_BENCHMARK(BM_BareNarrowedSearch);
DESK_BENCHMARK(BM_BareCountAndFirstPage);
DESK_BENCHMARK(BM_BareOldestPage);
DESK_BENCHMARK(BM_BareHistoryOfOneYear);
DESK_BENCHMARK(BM_BareHistoryOverAllVisits);
DESK_BENCHMARK(BM_BareInsertVisit);
DESK_BENCHMARK(BM_BareUpdateVisit);
// Three places of the list; the gapped cases last, as they delete visits.
DESK_BENCHMARK(BM_DragList)->Arg(25)->Arg(50)->Arg(75);
DESK_BENCHMARK(BM_BarePageAt)->Arg(25)->Arg(50)->Arg(75);
DESK_BENCHMARK(BM_DragListWithGaps)->Arg(25)->Arg(50)->Arg(75);
DESK_BENCHMARK(BM_ScrollToOldestVisitWithGaps);

int main(int argc, char **argv) {
    visits = visitsToBenchmark(argc, argv, visits);
    Dialogs::setBackend(&dialogs);
    const auto summary = [](const TimingReporter &times) {
        std::printf("%d visits, each desk action up to its first paint beside a bare sqlite3 run "
                    "of its statements (medians, ms):\n",
                    visits);
        const struct {
            const char *action;
            const char *desk;
            const char *bare;
            const char *goal;
        } pairs[] = {
            {"search keystroke, one surname", "BM_SearchOneSurname", "BM_BareSearchOneSurname", ""},
            {"full name pasted", "BM_SearchPastedFullName", "BM_BareSearchFullName", ""},
            {"search keystroke, full name", "BM_SearchFullName", "BM_BareNarrowedSearch",
             "under 50"},
            {"empty the search box", "BM_EmptySearchBox", "BM_BareCountAndFirstPage", ""},
            {"scroll to the oldest visit", "BM_ScrollToOldestVisit", "BM_BareOldestPage",
             "under 50"},
            {"history, one year", "BM_HistoryOfOneYear", "BM_BareHistoryOfOneYear", "under 100"},
            {"history over every visit", "BM_HistoryOverAllVisits", "BM_BareHistoryOverAllVisits",
             ""},
            {"save a selected visit", "BM_SaveSelectedVisit", "BM_BareUpdateVisit", ""},
            {"settle a selected visit", "BM_SettleSelectedVisit", "BM_BareUpdateVisit", ""},
            {"save a new visit", "BM_SaveNewVisit", "BM_BareInsertVisit", ""},
        };
        const std::string runs = "/min_time:0.300/repeats:5";
        const auto line = [&times, &runs](const std::string &action, const std::string &desk,
                                          const std::string &bare, const char *goal) {
            const double deskMs = times.time(desk + runs);
            const double bareMs = times.time(bare + runs);
            std::printf("  %-32s %9.2f, bare %9.2f, ratio %5.1f  %s%s\n", action.c_str(), deskMs,
                        bareMs, deskMs / bareMs, *goal ? "goal " : "", goal);
        };
        for (const auto &pair : pairs)
            line(pair.action, pair.desk, pair.bare, pair.goal);
        std::printf("with %d visits deleted here and there:\n", kDeletedVisits);
        line("scroll to the oldest visit", "BM_ScrollToOldestVisitWithGaps", "BM_BareOldestPage",
             "under 50");
        for (const char *place : {"25", "50", "75"}) {
            const std::string arg = std::string("/") + place;
            line(std::string("drag to ") + place + "%, without gaps", "BM_DragList" + arg,
                 "BM_BarePageAt" + arg, "under 50");
            line(std::string("drag to ") + place + "%, with gaps", "BM_DragListWithGaps" + arg,
                 "BM_BarePageAt" + arg, "under 50");
        }
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
