// SPDX-License-Identifier: MIT
// Opening the templates window and switching its type filter over 5,000 templates, against
// a bare sqlite3 read of the same rows and columns.
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/main/main_window.h"
#include "clinic/records/template_window.h"

#include <QComboBox>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int templateCount = 5000;
const QString types[] = {QStringLiteral("个人组套"), QStringLiteral("中药方剂"),
                         QStringLiteral("病例模板")};

void executeOrExit(Connection &db, const QString &sql, const QVariantList &values = {}) {
    if (!db.execute(sql, values)) {
        std::fprintf(stderr, "filling the templates failed: %s\n", qPrintable(db.lastError()));
        std::exit(1);
    }
}

// Templates of the three types in turn, each a body of a dozen prescription lines.
DeskClinic &clinic() {
    static DeskClinic &shared = []() -> DeskClinic & {
        DeskClinic &filled = DeskClinic::shared({});
        Connection &db = filled.db();
        executeOrExit(db, QStringLiteral("BEGIN"));
        executeOrExit(db, QStringLiteral("delete from 个人组套"));
        QString body;
        for (int line = 0; line < 12; ++line)
            body += QStringLiteral("药品%1 0.25g×24粒\r\n   用法：口服\r\n\r\n").arg(line);
        for (int i = 0; i < templateCount; ++i)
            executeOrExit(
                db, QStringLiteral("insert into 个人组套 (名称,拼音,内容,类型) values (?,?,?,?)"),
                {QStringLiteral("组套%1 上呼吸道感染").arg(i), QStringLiteral("zt"), body,
                 types[i % 3]});
        executeOrExit(db, QStringLiteral("COMMIT"));
        return filled;
    }();
    return shared;
}

void BM_OpenTemplateWindow(benchmark::State &state) {
    MainWindow &main = clinic().main();
    for (auto _ : state) {
        QWidget *window = main.loadWorkWindow(WorkWindowKind::Template);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// The list the window opens with: every template's ID and name.
void BM_BareReadOfAllTemplates(benchmark::State &state) {
    Connection &db = clinic().db();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bareTextRead(db, QStringLiteral("select ID,名称 from 个人组套"), {0, 1}));
}

// Times switching the type filter from one item to another, the filter set back before each.
void timeFilterSwitch(benchmark::State &state, int from, int to) {
    auto *window =
        static_cast<TemplateWindow *>(clinic().main().loadWorkWindow(WorkWindowKind::Template));
    QComboBox *filter = window->组合框_模板类型;
    for (auto _ : state) {
        state.PauseTiming();
        filter->setCurrentIndex(from);
        state.ResumeTiming();
        filter->setCurrentIndex(to);
    }
    delete window;
}

// Choosing "中药方剂" in the filter; before each choice the filter shows every template.
void BM_ChooseOneType(benchmark::State &state) {
    timeFilterSwitch(state, 0, 2);
}

// Back to "请选择" from a type: every template again.
void BM_ChooseAllTypes(benchmark::State &state) {
    timeFilterSwitch(state, 2, 0);
}

void BM_BareReadOfOneType(benchmark::State &state) {
    Connection &db = clinic().db();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareTextRead(
            db, QStringLiteral("select ID,名称 from 个人组套 where 类型 = '中药方剂'"), {0, 1}));
}

} // namespace

BENCHMARK(BM_OpenTemplateWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfAllTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseOneType)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfOneType)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseAllTypes)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    const auto summary = [](const TimingReporter &times) {
        std::printf("5,000 templates: opening %.2f ms, choosing 中药方剂 %.2f ms, back to all "
                    "%.2f ms (goal under 50 each); bare reads: all %.2f ms, one type %.2f ms\n",
                    times.time("BM_OpenTemplateWindow"), times.time("BM_ChooseOneType"),
                    times.time("BM_ChooseAllTypes"), times.time("BM_BareReadOfAllTemplates"),
                    times.time("BM_BareReadOfOneType"));
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
