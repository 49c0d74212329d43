// SPDX-License-Identifier: MIT
// The desk's billing: a category switch on a catalogue of 5,000 rows, and a medicine pick on
// a desk whose billing list already holds 200 rows.
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/desk/item_list_box.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/report_list.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>

namespace {

constexpr int kMedicines = 5000;
constexpr int kBilledRows = 200;

const QStringList categories = {
    "西成药·抗生素",     "西成药·输液", "西成药·呼吸",   "西成药·消化",
    "西成药·心血管",     "西成药·神经", "西成药·内分泌", "西成药·解热镇痛",
    "西成药·维生素激素", "西成药·外用", "西成药·中成药", "西成药·其他",
    "收费项目",          "用法",        "中药"};

// Every third medicine an infusion; the categories in turn.
QVariantList catalogueRow(int index) {
    return {QStringLiteral("药品%1 0.25g×24粒").arg(index),
            index % 3 ? QStringLiteral("口服") : QStringLiteral("静脉滴注 每日一次"),
            QStringLiteral("盒"),
            QStringLiteral("6.55"),
            QStringLiteral("A%1").arg(index),
            QStringLiteral("yp"),
            categories.at(index % categories.size())};
}

DeskClinic &catalogue() {
    return DeskClinic::shared({.medicines = kMedicines, .medicine = catalogueRow});
}

// Clicks two category buttons in turn, each refilling the medicine list (about 333 rows).
void BM_CategorySwitch(benchmark::State &state) {
    PrescriptionWindow *desk = catalogue().openDesk();
    QPushButton *buttons[] = {desk->findChild<QPushButton *>(QStringLiteral("按钮1")),
                              desk->findChild<QPushButton *>(QStringLiteral("按钮11"))};
    int turn = 0;
    for (auto _ : state) {
        buttons[turn++ % 2]->click();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = desk->findChild<ItemListBox *>(QStringLiteral("列表框_药品"))->count();
    delete desk;
}

// A text every category holds: the whole catalogue comes back.
void BM_CategorySwitchEveryRow(benchmark::State &state) {
    PrescriptionWindow *desk = catalogue().openDesk();
    for (auto _ : state) {
        desk->LoadDrugListByCategory(QString());
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = desk->findChild<ItemListBox *>(QStringLiteral("列表框_药品"))->count();
    delete desk;
}

// One pick on a desk with 200 billed rows and their 200 prescription entries; after each
// pick the desk is put back (untimed) so that every pick meets the same desk.
void BM_PickOnDeskWith200Rows(benchmark::State &state) {
    PrescriptionWindow *desk = catalogue().openDesk();
    auto *medicines = desk->findChild<ItemListBox *>(QStringLiteral("列表框_药品"));
    auto *bill = desk->findChild<ReportList *>(QStringLiteral("超级列表框_结算"));
    auto *prescriptionBox = desk->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_处方"));
    for (int i = 0; i < kBilledRows; ++i) {
        medicines->setSelectedRow(i);
        desk->AddMedicineToPrescription();
    }
    const QString prescription = prescriptionBox->toPlainText();
    QStringList cells;
    for (int row = 0; row < bill->rowCount(); ++row)
        for (int column = 0; column < bill->columnCount(); ++column)
            cells << bill->cell(row, column);
    medicines->setSelectedRow(kBilledRows);
    QCoreApplication::processEvents();

    for (auto _ : state) {
        desk->AddMedicineToPrescription();
        QCoreApplication::processEvents();
        state.PauseTiming();
        bill->setRows(cells);
        prescriptionBox->setPlainText(prescription);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = bill->rowCount() + 1;
    delete desk;
}

// Baseline: the names and IDs of every medicine read bare, the rows the whole-catalogue list
// shows.
void BM_BareReadOfEveryMedicine(benchmark::State &state) {
    catalogue();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareTextRead(
            catalogue().db(),
            QStringLiteral("select ID,yaoname from yaopin where fenlei like '%%'"), {0, 1}));
    }
}

} // namespace

BENCHMARK(BM_CategorySwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategorySwitchEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfEveryMedicine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickOnDeskWith200Rows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    const auto summary = [](const TimingReporter &times) {
        const double every = times.time("BM_CategorySwitchEveryRow");
        const double bare = times.time("BM_BareReadOfEveryMedicine");
        std::printf(
            "%d medicines: the whole catalogue listed %.1f ms, its rows read bare %.1f ms, "
            "ratio %.2f; a category switch %.1f ms; a pick beside 200 billed rows %.1f ms\n",
            kMedicines, every, bare, every / bare, times.time("BM_CategorySwitch"),
            times.time("BM_PickOnDeskWith200Rows"));
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
