// SPDX-License-Identifier: MIT
// DateTextToNumber over the visit dates of a million visits (--visits=N for another number),
// as the usage statistics call it, beside a plain loop that reads the digits of the same texts.
#include "bench/support/run_benchmarks.h"
#include "clinic/util/date_text.h"

#include <QDate>
#include <QStringList>

#include <cstdio>

namespace {

int visits = 1000000;

const QStringList &visitDates() {
    static const QStringList dates = [] {
        QStringList made;
        const QDate first(2006, 1, 1);
        for (int i = 0; i < visits; ++i) {
            const QDate date = first.addDays(qint64(i) * 7305 / visits);
            // The desk writes two-digit fields; the calendars of the other windows write none.
            made << (i % 2 ? date.toString(QStringLiteral("yyyy-MM-dd"))
                           : date.toString(QStringLiteral("yyyy-M-d")));
        }
        return made;
    }();
    return dates;
}

void BM_DateNumbersOfVisits(benchmark::State &state) {
    const QStringList &dates = visitDates();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const QString &date : dates)
            sum += DateTextToNumber(date);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * dates.size());
}

// Baseline: every digit of the same texts read into a number, the least a reader of them does.
void BM_DigitsOfTheSameTexts(benchmark::State &state) {
    const QStringList &dates = visitDates();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const QString &date : dates) {
            qint64 number = 0;
            for (QChar c : date) {
                if (c.isDigit())
                    number = number * 10 + c.digitValue();
            }
            sum += number;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * dates.size());
}

} // namespace

BENCHMARK(BM_DateNumbersOfVisits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DigitsOfTheSameTexts)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    visits = visitsToBenchmark(argc, argv, visits);
    const auto summary = [](const TimingReporter &times) {
        const double ms = times.time("BM_DateNumbersOfVisits");
        const double floor = times.time("BM_DigitsOfTheSameTexts");
        std::printf("%d visit dates: DateTextToNumber %.1f ms, their digits read in a loop %.1f "
                    "ms, ratio %.2f\n",
                    visits, ms, floor, ms / floor);
    };
    return runBenchmarks(argc, argv, summary);
}
