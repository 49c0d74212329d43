// SPDX-License-Identifier: MIT
// Composing and ending one prescription sheet job: to a PDF file, and recorded only; beside a
// bare PDF page holding the same lines of text.
#include "bench/support/run_benchmarks.h"
#include "clinic/desk/prescription_layout.h"
#include "clinic/platform/qt_printer.h"
#include "clinic/platform/recording_printer.h"
#include "tests/support/filled_print_texts.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A sheet of eight entries, without an infusion card.
DeskPrintTexts filledDesk() {
    DeskPrintTexts desk = PrintFixture::filledDesk();
    // The fixture's prescription is replaced by eight copies of one entry: a name line, a usage
    // line and a blank line, each ended by CRLF. Clearing cardText leaves the sheet without an
    // infusion card.
    desk.prescription.clear();
    for (int i = 0; i < 8; ++i)
        desk.prescription +=
            QStringLiteral("阿莫西林胶囊 0.25g×24粒\r\n   用法：口服 一次2粒 一日3次\r\n\r\n");
    desk.cardText.clear();
    desk.drugFee = QStringLiteral("112.5");
    desk.total = QStringLiteral("115.5");
    return desk;
}

void prescriptionToPdf(benchmark::State &state) {
    QTemporaryDir folder;
    // The variable names the temporary folder for the job's PDF output. It is unset after the
    // loop.
    qputenv("KORVAN_PRINT_PDF", folder.path().toUtf8());
    const DeskPrintTexts desk = filledDesk();
    QtPrinter printer;
    for (auto _ : state) {
        PrintPrescriptionJob(printer, desk);
        // Each finished PDF is removed untimed, so deleting files stays out of the measurement and
        // files do not pile up over the iterations.
        state.PauseTiming();
        QFile::remove(printer.lastPdfFile());
        state.ResumeTiming();
    }
    qunsetenv("KORVAN_PRINT_PDF");
}
BENCHMARK(prescriptionToPdf)->Unit(benchmark::kMillisecond);

void prescriptionRecorded(benchmark::State &state) {
    const DeskPrintTexts desk = filledDesk();
    for (auto _ : state) {
        // A fresh printer each iteration starts with an empty operations list. Reading its size
        // keeps the job from being optimised away.
        RecordingPrinter printer;
        PrintPrescriptionJob(printer, desk);
        benchmark::DoNotOptimize(printer.operations.size());
    }
}
BENCHMARK(prescriptionRecorded)->Unit(benchmark::kMicrosecond);

// Baseline: an A5 PDF page with the prescription's lines drawn by QPainter, no layout.
void barePdfOfTheSameLines(benchmark::State &state) {
    QTemporaryDir folder;
    const DeskPrintTexts desk = filledDesk();
    // Splitting on CRLF gives 25 strings: eight names, eight usage lines and nine empty strings,
    // the last one after the final CRLF.
    const QStringList lines = desk.prescription.split(QStringLiteral("\r\n"));
    for (auto _ : state) {
        QPdfWriter writer(folder.filePath(QStringLiteral("bare.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter painter(&writer);
        int y = 100;
        for (const QString &line : lines) {
            painter.drawText(100, y, line);
            y += 300;
        }
        painter.end();
    }
}
BENCHMARK(barePdfOfTheSameLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    const auto summary = [](const TimingReporter &times) {
        // These names carry no suffix because these benchmarks set no MinTime, Repetitions or
        // Iterations.
        const double pdf = times.time("prescriptionToPdf");
        const double bare = times.time("barePdfOfTheSameLines");
        std::printf("prescription sheet to PDF %.2f ms, a bare PDF page of the same lines %.2f "
                    "ms, ratio %.2f; composing it recorded only %.1f us\n",
                    pdf, bare, pdf / bare, times.time("prescriptionRecorded"));
    };
    return runGuiBenchmarks(argc, argv, summary);
}
