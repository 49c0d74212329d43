// SPDX-License-Identifier: MIT
// The statistics window over a million visits spread over twenty years (--visits=N for
// another number), each prescribing one to three of 5,000 catalogue medicines: the visit
// statistics and the medicine usage of one year, each beside a bare read of the same rows.
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/report_list.h"
#include "clinic/main/main_window.h"
#include "clinic/records/bar_chart.h"
#include "clinic/records/sales_window.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

namespace {

int visits = 1000000;
constexpr int kMedicines = 5000;
const QString kYearStart = QStringLiteral("2016-01-01");
const QString kYearEnd = QStringLiteral("2016-12-31");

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
    visit[VisitDate] = dayOverTwentyYears(index, visits);
    visit[VisitSettled] = index % 10 ? QStringLiteral("已结算") : QStringLiteral("未结算");
    visit[VisitTotal] = index % 10 ? QString::number(5 + index % 97 * 0.37, 'f', 2) : QString();
    return visit;
}

DeskClinic &clinic() {
    return DeskClinic::shared(
        {.visits = visits, .medicines = kMedicines, .visit = salesVisit, .medicine = catalogueRow});
}

SalesWindow &salesWindow() {
    static SalesWindow *window =
        static_cast<SalesWindow *>(clinic().main().loadWorkWindow(WorkWindowKind::Sales));
    return *window;
}

// The window's query button for one year, until the chart has drawn its 365 bars.
void BM_VisitStatisticsOneYear(benchmark::State &state) {
    SalesWindow &w = salesWindow();
    for (auto _ : state) {
        w.VisitStatistics(kYearStart, kYearEnd);
        w.repaint();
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

// The usage tab's query button for one year, list filled and painted.
void BM_DrugUsageOneYear(benchmark::State &state) {
    SalesWindow &w = salesWindow();
    for (auto _ : state) {
        w.DrugUsageStatistics(20160101, 20161231);
        w.repaint();
    }
    state.counters["rows"] = w.超级列表框1->rowCount();
}

// Baseline: the same rows read bare: the date of every visit (the usage's date rule is applied
// in the program), the year's prescriptions and the name and price of every medicine.
void BM_BareReadOfTheUsagesRows(benchmark::State &state) {
    clinic();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bareTextRead(clinic().db(), QStringLiteral("select ID,就诊日期 from 门诊日志"), {1}));
        benchmark::DoNotOptimize(bareTextRead(
            clinic().db(),
            QStringLiteral(
                "select 内容 from 门诊日志 where 就诊日期 between '%1' and '%2' order by ID")
                .arg(kYearStart, kYearEnd),
            {0}));
        benchmark::DoNotOptimize(
            bareTextRead(clinic().db(),
                         QStringLiteral("select yaoname,danjia from yaopin order by ID"), {0, 1}));
    }
}

} // namespace

BENCHMARK(BM_VisitStatisticsOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfTheYearsVisits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrugUsageOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfTheUsagesRows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    visits = visitsToBenchmark(argc, argv, visits);
    const auto summary = [](const TimingReporter &times) {
        std::printf("%d visits, %d medicines:\n", visits, kMedicines);
        const auto line = [&times](const char *what, const char *name, const char *baseline,
                                   double goal) {
            const double ms = times.time(name);
            const double bare = times.time(baseline);
            std::printf("%-30s %7.1f ms (goal under %.0f ms), bare sqlite3 %7.1f ms, ratio %.2f\n",
                        what, ms, goal, bare, ms / bare);
        };
        line("visit statistics, one year", "BM_VisitStatisticsOneYear",
             "BM_BareReadOfTheYearsVisits", 100);
        line("medicine usage, one year", "BM_DrugUsageOneYear", "BM_BareReadOfTheUsagesRows", 300);
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
