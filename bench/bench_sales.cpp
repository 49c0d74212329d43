// SPDX-License-Identifier: MIT
// The statistics window over 200,000 visits (about a hundred a day for five and a half
// years, each prescribing one to three of 600 catalogue medicines): the visit statistics
// and the medicine usage of one year, beside the bare read of the same rows and beside the
// usage computed with one catalogue query per counted line.
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/report_list.h"
#include "clinic/main/main_window.h"
#include "clinic/records/bar_chart.h"
#include "clinic/records/drug_usage.h"
#include "clinic/records/sales_queries.h"
#include "clinic/records/sales_window.h"

#include <QCoreApplication>
#include <QDate>

namespace {

constexpr int kVisits = 200000;
constexpr int kMedicines = 600;
const QDate kFirstDay(2019, 1, 1);
const QString kYearStart = QStringLiteral("2021-01-01");
const QString kYearEnd = QStringLiteral("2021-12-31");

QString medicineName(int index) {
    static const QStringList names = {"阿莫西林胶囊 0.25g×24粒", "头孢克肟分散片 0.1g×6片",
                                      "复方甘草片 100片×1瓶",    "布洛芬缓释胶囊 0.3g×20粒",
                                      "葡萄糖注射液 250ml×1瓶",  "维生素C片 0.1g×100片"};
    return QString::number(index / names.size()) + names.at(index % names.size());
}

// Prices from 0.5 to 30 in steps of 0.05.
QVariantList catalogueRow(int index) {
    return {medicineName(index),
            QStringLiteral("口服"),
            QStringLiteral("盒"),
            QString::number(0.5 + (index * 37 % 590) * 0.05, 'f', 2),
            QStringLiteral("A%1").arg(index),
            QStringLiteral("yp"),
            QStringLiteral("西成药·抗生素")};
}

// One to three medicines, each with its usage line and a blank line, as the desk writes them.
QVariantList salesVisit(int index) {
    QString prescription;
    for (int k = 0; k <= index % 3; ++k) {
        prescription += medicineName((index * 7 + k * 131) % kMedicines) +
                        QStringLiteral("\r\n   用法：口服 一日3次\r\n\r\n");
    }
    // A typical visit with this prescription, on one of the year's days, one in ten unsettled.
    QVariantList visit = typicalVisit(index);
    visit[VisitPrescription] = prescription;
    visit[VisitDate] = kFirstDay.addDays(index / 100).toString(QStringLiteral("yyyy-MM-dd"));
    visit[VisitSettled] = index % 10 ? QStringLiteral("已结算") : QStringLiteral("未结算");
    visit[VisitTotal] = index % 10 ? QString::number(5 + index % 97 * 0.37, 'f', 2) : QString();
    return visit;
}

DeskClinic &clinic() {
    return DeskClinic::shared({.visits = kVisits,
                               .medicines = kMedicines,
                               .visit = salesVisit,
                               .medicine = catalogueRow});
}

SalesWindow &salesWindow() {
    static SalesWindow *window =
        static_cast<SalesWindow *>(clinic().main().loadWorkWindow(WorkWindowKind::Sales));
    return *window;
}

Recordset &recordset() {
    return clinic().main().recordset();
}

// The window's query button for one year, until the chart has drawn its 365 bars.
void BM_VisitStatisticsOneYear(benchmark::State &state) {
    SalesWindow &w = salesWindow();
    for (auto _ : state) {
        w.VisitStatistics(kYearStart, kYearEnd);
        QCoreApplication::processEvents();
    }
    state.counters["bars"] = w.柱状图控件1->barCount();
}

// Baseline: reading the same rows' two columns straight from the database.
void BM_BareReadOfTheYearsVisits(benchmark::State &state) {
    clinic();
    const QString sql = QStringLiteral("select 就诊日期,总价 from 门诊日志 where 就诊日期 between "
                                       "'%1' and '%2' order by ID asc")
                            .arg(kYearStart, kYearEnd);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareTextRead(clinic().db(), sql, {0, 1}));
}

// The usage tab's query button for one year, list filled.
void BM_DrugUsageOneYear(benchmark::State &state) {
    SalesWindow &w = salesWindow();
    for (auto _ : state)
        w.DrugUsageStatistics(20210101, 20211231);
    state.counters["rows"] = w.超级列表框1->rowCount();
}

// The same computation without the window: the prescriptions of the year, each name priced
// once, or (the baseline) one catalogue query per counted line.
void timeUsageComputation(benchmark::State &state, bool rememberPrices) {
    clinic();
    qsizetype rows = 0;
    for (auto _ : state) {
        const QByteArray text = CollectPrescriptions(recordset(), 20210101, 20211231);
        PriceLookup lookup = CataloguePrices(recordset());
        rows = TallyDrugUsage(text, rememberPrices ? RememberPrices(lookup) : lookup).size();
    }
    state.counters["rows"] = double(rows);
}

void BM_DrugUsagePricedOncePerName(benchmark::State &state) {
    timeUsageComputation(state, true);
}

void BM_DrugUsageQueryPerLine(benchmark::State &state) {
    timeUsageComputation(state, false);
}

} // namespace

BENCHMARK(BM_VisitStatisticsOneYear)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BareReadOfTheYearsVisits)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_DrugUsageOneYear)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_DrugUsagePricedOncePerName)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_DrugUsageQueryPerLine)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv) {
    return runGuiBenchmarks(argc, argv, {}, DeskClinic::dropShared);
}
