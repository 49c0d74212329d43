// SPDX-License-Identifier: MIT
// The desk's visit list over 200,000 visits: a keystroke in the name search, the history
// over every visit, and save and settle of a selected visit.
#include "bench/support/counting_dialogs.h"
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/report_list.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr int kVisits = 200000;

CountingDialogs dialogs;

void reportMessages(benchmark::State &state) {
    if (dialogs.count > 0)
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
        DeskClinic::shared({.visits = kVisits, .visit = deskVisit}).openDesk();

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
    selectSearchedVisit(d);
    for (auto _ : state)
        d.desk->SaveVisit();
    reportMessages(state);
    state.counters["rows"] = listedRows(d);
}

void BM_SettleSelectedVisit(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    selectSearchedVisit(d);
    d.desk->编辑框_电话->setText(QStringLiteral("13800138000"));
    for (auto _ : state)
        d.desk->SettleVisit();
    reportMessages(state);
    state.counters["rows"] = listedRows(d);
}

// A new visit is inserted and the whole list reloaded, newest first.
void BM_SaveNewVisitAndReloadAll(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    d.search()->clear();
    for (auto _ : state) {
        state.PauseTiming();
        d.desk->StartNewVisit();
        d.desk->编辑框_姓名->setText(QStringLiteral("新病人"));
        d.desk->编辑框_处方->setPlainText(QStringLiteral("维生素C片"));
        state.ResumeTiming();
        d.desk->SaveVisit();
    }
    reportMessages(state);
    state.counters["rows"] = listedRows(d);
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

int main(int argc, char **argv) {
    Dialogs::setBackend(&dialogs);
    return runGuiBenchmarks(argc, argv, {}, DeskClinic::dropShared);
}
