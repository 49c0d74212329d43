// SPDX-License-Identifier: MIT
// Composing and ending one prescription sheet job: to a PDF file, and recorded only.
#include "clinic/desk/prescription_layout.h"
#include "clinic/platform/qt_printer.h"
#include "clinic/platform/recording_printer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

DeskPrintTexts filledDesk() {
    DeskPrintTexts desk;
    desk.number = QStringLiteral("编号：20260370012");
    desk.clinicName = QStringLiteral("康华社区卫生服务中心");
    desk.title = QStringLiteral("处   方   笺");
    desk.name = QStringLiteral("张三");
    desk.sex = QStringLiteral("男");
    desk.age = QStringLiteral("35");
    desk.department = QStringLiteral("内科");
    desk.address = QStringLiteral("东街1号");
    desk.phone = QStringLiteral("13800000000");
    desk.diagnosis = QStringLiteral("感冒");
    desk.allergy = QStringLiteral("未发现");
    desk.date = QStringLiteral("2026-03-07");
    desk.complaint = QStringLiteral("发热两天，咳嗽");
    for (int i = 0; i < 8; ++i)
        desk.prescription +=
            QStringLiteral("阿莫西林胶囊 0.25g×24粒\r\n   用法：口服 一次2粒 一日3次\r\n\r\n");
    desk.doctor = QStringLiteral("李医生");
    desk.dispenser = QStringLiteral("王药师");
    desk.checker = QStringLiteral("王药师");
    desk.drugFee = QStringLiteral("112.5");
    desk.otherFees = QStringLiteral("3");
    desk.total = QStringLiteral("115.5");
    return desk;
}

void prescriptionToPdf(benchmark::State &state) {
    QTemporaryDir folder;
    qputenv("KORVAN_PRINT_PDF", folder.path().toUtf8());
    const DeskPrintTexts desk = filledDesk();
    QtPrinter printer;
    for (auto _ : state) {
        PrintPrescriptionJob(printer, desk);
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
        RecordingPrinter printer;
        PrintPrescriptionJob(printer, desk);
        benchmark::DoNotOptimize(printer.operations.size());
    }
}
BENCHMARK(prescriptionRecorded)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
