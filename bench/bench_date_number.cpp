// SPDX-License-Identifier: MIT
// DateTextToNumber over 200,000 visit dates, as the usage statistics call it.
#include "clinic/util/date_text.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QStringList>

namespace {

void dateNumbersOfVisits(benchmark::State &state) {
    QStringList dates;
    const QDate first(2019, 1, 1);
    for (int i = 0; i < 200000; ++i) {
        const QDate date = first.addDays(i / 60);
        // The desk writes two-digit fields; the calendars of the other windows write none.
        dates << (i % 2 ? date.toString(QStringLiteral("yyyy-MM-dd"))
                        : date.toString(QStringLiteral("yyyy-M-d")));
    }
    for (auto _ : state) {
        qint64 sum = 0;
        for (const QString &date : dates)
            sum += DateTextToNumber(date);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * dates.size());
}
BENCHMARK(dateNumbersOfVisits)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
