// SPDX-License-Identifier: MIT
// Opening the settings window with 500 installed font families and three printers, against
// a bare read of the settings row and the same filter over the same family names.
#include "bench/support/desk_clinic.h"
#include "bench/support/run_benchmarks.h"
#include "clinic/main/main_window.h"
#include "clinic/main/settings_window.h"
#include "tests/support/fixed_system_lists.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdio>

namespace {

// A Chinese Windows' mix: Latin names, vertical "@" faces, Chinese names and names that
// begin with a digit, "宋体" among them.
const FixedFonts &fiveHundredFamilies() {
    static const FixedFonts fonts = [] {
        QStringList names;
        for (int i = 0; names.size() < 500; ++i) {
            switch (i % 4) {
            case 0:
                names << QStringLiteral("Latin Family %1").arg(i);
                break;
            case 1:
                names << QStringLiteral("@方正字体%1").arg(i);
                break;
            case 2:
                names << QStringLiteral("方正字体%1").arg(i);
                break;
            default:
                names << QStringLiteral("%1号字体").arg(i);
            }
            if (i == 250)
                names << QStringLiteral("宋体");
        }
        return FixedFonts(names);
    }();
    return fonts;
}

const FixedPrinters kPrinters({{QStringLiteral("HP_LaserJet_M1005"),
                                QStringLiteral("Brother_HL-2260"), QStringLiteral("PDF")}},
                              QStringLiteral("Brother_HL-2260"));

MainWindow &clinic() {
    return DeskClinic::shared({}).main();
}

void BM_OpenSettingsWindow(benchmark::State &state) {
    MainWindow &main = clinic();
    for (auto _ : state) {
        auto *window = new SettingsWindow(main, kPrinters, fiveHundredFamilies());
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// The same with the machine's own fonts and printers.
void BM_OpenSettingsWindowSystemLists(benchmark::State &state) {
    MainWindow &main = clinic();
    for (auto _ : state) {
        auto *window = new SettingsWindow(main);
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// The data the opening reads and lists, without windows: every column of the settings row
// straight from sqlite3 and the font names that pass the filter.
void BM_BareSettingsRowAndFontFilter(benchmark::State &state) {
    Connection &db = DeskClinic::shared({}).db();
    const QStringList families = fiveHundredFamilies().families();
    const QRegularExpression listed(QStringLiteral("^[^A-Za-z@].*"));
    for (auto _ : state) {
        qsizetype chars = bareTextRead(db, QStringLiteral("select * from shezhi"),
                                       {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14});
        QStringList names;
        for (const QString &family : families) {
            if (listed.match(family).hasMatch())
                names << family;
        }
        benchmark::DoNotOptimize(chars += names.size());
    }
}

} // namespace

BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSettingsWindowSystemLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSettingsRowAndFontFilter)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    const auto summary = [](const TimingReporter &times) {
        const double open = times.time("BM_OpenSettingsWindow");
        const double bare = times.time("BM_BareSettingsRowAndFontFilter");
        std::printf("settings window with 500 font families %.2f ms (goal under 100; with this "
                    "machine's fonts %.2f ms), bare row read and font filter %.3f ms\n",
                    open, times.time("BM_OpenSettingsWindowSystemLists"), bare);
    };
    return runGuiBenchmarks(argc, argv, summary, DeskClinic::dropShared);
}
