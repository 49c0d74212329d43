// SPDX-License-Identifier: MIT
// The medicine catalogue over 20,000 and 100,000 rows: a keystroke in the search box (query
// and refill of the grid) and the export of 20,000 shown rows, each beside a bare SQLite
// read of the same rows and columns.
#include "bench/support/counting_dialogs.h"
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/desk/report_list.h"
#include "clinic/main/main_window.h"
#include "clinic/records/medicine_window.h"
#include "clinic/util/pinyin.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <map>

namespace {

CountingDialogs dialogs;

// Forty medicines in five categories, each in many strengths and pack sizes.
QVariantList catalogueMedicine(int index) {
    static const char *const stems[] = {"阿莫西林胶囊",
                                        "头孢克肟片",
                                        "阿奇霉素片",
                                        "左氧氟沙星片",
                                        "葡萄糖注射液",
                                        "氯化钠注射液",
                                        "复方氨基酸注射液",
                                        "甘露醇注射液",
                                        "硝苯地平片",
                                        "阿司匹林肠溶片",
                                        "美托洛尔片",
                                        "复方丹参滴丸",
                                        "氨茶碱片",
                                        "复方甘草片",
                                        "沐舒坦口服液",
                                        "蒙脱石散",
                                        "奥美拉唑胶囊",
                                        "多潘立酮片",
                                        "维生素C片",
                                        "维生素B1片",
                                        "地塞米松注射液",
                                        "布洛芬缓释胶囊",
                                        "对乙酰氨基酚片",
                                        "安乃近片",
                                        "红霉素软膏",
                                        "碘伏",
                                        "板蓝根颗粒",
                                        "感冒清热颗粒",
                                        "连花清瘟胶囊",
                                        "六味地黄丸",
                                        "黄芪",
                                        "当归",
                                        "甘草",
                                        "川芎",
                                        "白术",
                                        "注射费",
                                        "输液费",
                                        "换药费",
                                        "口服",
                                        "静脉滴注"};
    static const char *const categories[] = {"西成药·抗生素",   "西成药·输液",
                                             "西成药·心血管",   "西成药·呼吸",
                                             "西成药·消化",     "西成药·维生素激素",
                                             "西成药·解热镇痛", "西成药·外用",
                                             "西成药·中成药",   "中药",
                                             "收费项目",        "用法"};
    const int stem = index % 40;
    const QString name =
        QString::fromUtf8(stems[stem]) +
        QStringLiteral(" %1mg×%2").arg(5 * (index / 40 % 50 + 1)).arg(index % 7 + 6);
    return {name,
            QStringLiteral("口服 一次1片 一日3次"),
            QStringLiteral("盒"),
            QString::number(1.5 + index % 90),
            QStringLiteral("A%1").arg(index % 60),
            PinyinInitials(name),
            QString::fromUtf8(categories[stem * 12 / 40])};
}

struct Catalogue {
    explicit Catalogue(int rows)
        : clinic({.medicines = rows, .medicine = catalogueMedicine}),
          window(static_cast<MedicineWindow *>(
              clinic.main().loadWorkWindow(WorkWindowKind::Medicine))) {}
    DeskClinic clinic;
    MedicineWindow *window;
};

std::map<int, std::unique_ptr<Catalogue>> catalogues;

Catalogue &catalogue(int rows) {
    std::unique_ptr<Catalogue> &held = catalogues[rows];
    if (!held)
        held = std::make_unique<Catalogue>(rows);
    return *held;
}

const QString kGridSql =
    QStringLiteral("select yaoname,yongfa,danwei,danjia,douwei,ping,fenlei from yaopin "
                   "where ping like '%%1%'");

// The search box holds `before` (set without a search); the timed keystroke types `typed`,
// or erases the last character when `typed` is empty.
void timeKeystroke(benchmark::State &state, const QString &before, const QString &typed) {
    Catalogue &c = catalogue(int(state.range(0)));
    QLineEdit *search = c.window->编辑框_查询;
    for (auto _ : state) {
        state.PauseTiming();
        search->blockSignals(true);
        search->setText(before);
        search->end(false);
        search->blockSignals(false);
        state.ResumeTiming();
        if (typed.isEmpty())
            search->backspace();
        else
            search->insert(typed);
    }
    state.counters["rows"] = c.window->超级列表框1->rowCount();
    if (dialogs.count > 0)
        state.SkipWithError("a message box was shown");
}

// A bare SQLite read of the rows a search for the key lists, every grid column: as bytes, as
// the grid keeps them (it converts only the cells it draws), or as text, as the export writes
// every cell.
void timeBareRead(benchmark::State &state, const QString &key, bool asText = false) {
    Catalogue &c = catalogue(int(state.range(0)));
    qsizetype read = 0;
    for (auto _ : state) {
        read = asText ? bareTextRead(c.clinic.db(), kGridSql.arg(key), {0, 1, 2, 3, 4, 5, 6})
                      : bareByteRead(c.clinic.db(), kGridSql.arg(key), {0, 1, 2, 3, 4, 5, 6});
    }
    benchmark::DoNotOptimize(read);
}

// The keystroke "z" lists about a sixth of the rows (the medicines whose initials hold z).
void BM_KeystrokeNarrows(benchmark::State &state) {
    timeKeystroke(state, QString(), QStringLiteral("z"));
}
void BM_BareReadNarrowed(benchmark::State &state) {
    timeBareRead(state, QStringLiteral("z"));
}

// Erasing the only character lists every row again: the largest refill.
void BM_KeystrokeBackToAll(benchmark::State &state) {
    timeKeystroke(state, QStringLiteral("z"), QString());
}
void BM_BareReadAll(benchmark::State &state) {
    timeBareRead(state, QString());
}

// The same read of the 20,000 rows the export writes, every cell as text.
void BM_BareReadForExport(benchmark::State &state) {
    timeBareRead(state, QString(), true);
}

void BM_Export(benchmark::State &state) {
    Catalogue &c = catalogue(int(state.range(0)));
    c.window->编辑框_查询->clear();
    QTemporaryDir dir;
    dialogs.fileAnswer = dir.filePath(QStringLiteral("catalogue.xls"));
    for (auto _ : state)
        c.window->ExportDrugListToExcel();
    dialogs.fileAnswer.clear();
    state.counters["rows"] = c.window->超级列表框1->rowCount();
    state.counters["bytes"] = double(QFile(dir.filePath(QStringLiteral("catalogue.xls"))).size());
    if (dialogs.lastText != QStringLiteral("导出完毕"))
        state.SkipWithError("the export did not end with its message");
    dialogs.count = 0;
}

} // namespace

BENCHMARK(BM_KeystrokeNarrows)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadNarrowed)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeBackToAll)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadAll)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadForExport)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    Dialogs::setBackend(&dialogs);
    return runGuiBenchmarks(argc, argv, {}, [] { catalogues.clear(); });
}
