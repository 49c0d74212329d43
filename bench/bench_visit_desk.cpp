// SPDX-License-Identifier: MIT
// The desk's visit list over 200,000 visits: a keystroke in the name search, the history
// over every visit, and save and settle of a selected visit.
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/report_list.h"
#include "clinic/main/app_globals.h"
#include "clinic/main/main_window.h"
#include "clinic/platform/dialogs.h"
#include "clinic/util/paths.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kVisits = 200000;

// A message box would stop the run: count them instead.
class CountingDialogs final : public DialogBackend {
public:
    void information(QWidget *, const QString &, const QString &) override { ++shown; }
    void plainMessage(QWidget *, const QString &, const QString &) override { ++shown; }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }
    int shown = 0;
};
CountingDialogs dialogs;

void reportMessages(benchmark::State &state) {
    if (dialogs.shown > 0)
        state.SkipWithError("a message box was shown");
}

struct VisitDesk {
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> main;
    PrescriptionWindow *desk = nullptr;

    VisitDesk() {
        qputenv("KORVAN_ROOT", dir.path().toUtf8());
        QDir().mkpath(Paths::counterFolder());
        main = std::make_unique<MainWindow>();
        main->openDatabase();
        Connection &db = main->数据库连接1;
        const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
        const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平");
        db.execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < kVisits; ++i) {
            const QString name = QString(surnames[i % surnames.size()]) +
                                 given[(i / 7) % given.size()] + given[(i / 3) % given.size()];
            const int day = i / 100; // about a hundred visits a day, oldest first
            const QDate date = QDate(2018, 1, 1).addDays(day);
            db.execute(
                QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,"
                               "过敏史,内容,就诊日期,是否结算,总价) values "
                               "(?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {name, i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                 QString::number(20 + i % 60), QStringLiteral("内儿科"),
                 QStringLiteral("13800138000"), QStringLiteral("城关镇幸福路%1号").arg(i % 300),
                 QStringLiteral("咳嗽三天"), QStringLiteral("上呼吸道感染"),
                 QStringLiteral("未发现"),
                 QStringLiteral("阿莫西林胶囊 0.25g×24粒\r\n   用法：口服\r\n\r\n"
                                "复方甘草片 100片\r\n   用法：口服\r\n\r\n"),
                 date.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("已结算"),
                 QStringLiteral("16.3")});
        }
        db.execute(QStringLiteral("COMMIT"));
        main->show();
        desk =
            static_cast<PrescriptionWindow *>(main->loadWorkWindow(WorkWindowKind::Prescription));
    }

    QLineEdit *search() const { return desk->编辑框_查姓名; }
};

VisitDesk &visitDesk() {
    static VisitDesk desk;
    return desk;
}

// One keystroke that narrows the list to the visits of one surname (a twentieth of all).
void BM_SearchKeystrokeOneSurname(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    for (auto _ : state) {
        state.PauseTiming();
        d.search()->blockSignals(true);
        d.search()->clear();
        d.search()->blockSignals(false);
        state.ResumeTiming();
        d.search()->insert(QStringLiteral("张"));
    }
    state.counters["rows"] = d.desk->超级列表框_门诊日志->rowCount();
}

// One more keystroke that narrows the list to one full name.
void BM_SearchKeystrokeFullName(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    for (auto _ : state) {
        state.PauseTiming();
        d.search()->blockSignals(true);
        d.search()->setText(QStringLiteral("张伟"));
        d.search()->blockSignals(false);
        state.ResumeTiming();
        d.search()->insert(QStringLiteral("伟"));
    }
    state.counters["rows"] = d.desk->超级列表框_门诊日志->rowCount();
}

// The keystroke that empties the search box lists every visit again.
void BM_SearchKeystrokeBackToAll(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    for (auto _ : state) {
        state.PauseTiming();
        d.search()->blockSignals(true);
        d.search()->setText(QStringLiteral("张"));
        d.search()->end(false);
        d.search()->blockSignals(false);
        state.ResumeTiming();
        d.search()->backspace();
    }
    state.counters["rows"] = d.desk->超级列表框_门诊日志->rowCount();
}

void BM_HistoryOverAllVisits(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    d.desk->编辑框_始->setText(QStringLiteral("2018-1-1"));
    d.desk->编辑框_终->setText(QStringLiteral("2030-12-31"));
    for (auto _ : state)
        d.desk->QueryHistory();
    state.counters["rows"] = d.desk->超级列表框_门诊日志->rowCount();
}

void BM_HistoryOfOneMonth(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    d.desk->编辑框_始->setText(QStringLiteral("2019-3-1"));
    d.desk->编辑框_终->setText(QStringLiteral("2019-3-31"));
    for (auto _ : state)
        d.desk->QueryHistory();
    state.counters["rows"] = d.desk->超级列表框_门诊日志->rowCount();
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
    state.counters["rows"] = d.desk->超级列表框_门诊日志->rowCount();
}

void BM_SettleSelectedVisit(benchmark::State &state) {
    VisitDesk &d = visitDesk();
    selectSearchedVisit(d);
    d.desk->编辑框_电话->setText(QStringLiteral("13800138000"));
    for (auto _ : state)
        d.desk->SettleVisit();
    reportMessages(state);
    state.counters["rows"] = d.desk->超级列表框_门诊日志->rowCount();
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
    state.counters["rows"] = d.desk->超级列表框_门诊日志->rowCount();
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setBackend(&dialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
