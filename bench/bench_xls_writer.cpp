// SPDX-License-Identifier: MIT
// XlsWriter saving a catalogue export of seven texts per row, at the most rows a worksheet
// holds (65,536 with the title row; a larger table is refused), beside the same texts turned
// into GBK and written to a file in one piece.
#include "bench/support/run_benchmarks.h"
#include "clinic/util/gbk.h"
#include "clinic/util/xls_writer.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

TextTable catalogueTable(qsizetype rows) {
    TextTable table = {{QStringLiteral("药物名称"), QStringLiteral("用法用量"),
                        QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("斗位"),
                        QStringLiteral("拼音"), QStringLiteral("分类")}};
    for (qsizetype i = 1; i < rows; ++i) {
        table << QStringList{QStringLiteral("阿莫西林胶囊 0.25g×%1粒").arg(i % 48),
                             i % 3 ? QStringLiteral("口服 一次2粒 一日3次") : QString(),
                             QStringLiteral("盒"),
                             QString::number(12.5 + i % 100),
                             QStringLiteral("A%1").arg(i % 40),
                             QStringLiteral("amxljn025g%1l").arg(i % 48),
                             QStringLiteral("西成药·抗生素")};
    }
    return table;
}

void BM_SaveCatalogue(benchmark::State &state) {
    const TextTable table = catalogueTable(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("数据共%1条.xls").arg(table.size() - 1));
    for (auto _ : state) {
        XlsWriter writer;
        if (writer.XlsSave(table, path) != XlsSaveResult::Saved)
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * table.size());
}

// Baseline: the cells' GBK bytes written to a file in one piece, without any record around them.
void BM_WriteTheSameTextsBare(benchmark::State &state) {
    const TextTable table = catalogueTable(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bare.bin"));
    for (auto _ : state) {
        QByteArray bytes;
        for (const QStringList &row : table) {
            for (const QString &cell : row)
                bytes += Gbk::fromUnicode(cell);
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * table.size());
}

} // namespace

BENCHMARK(BM_SaveCatalogue)->Arg(XlsWriter::kMaxCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheSameTextsBare)->Arg(XlsWriter::kMaxCells)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    const auto summary = [](const TimingReporter &times) {
        const std::string rows = "/" + std::to_string(XlsWriter::kMaxCells);
        const double ms = times.time("BM_SaveCatalogue" + rows);
        const double floor = times.time("BM_WriteTheSameTextsBare" + rows);
        std::printf("%lld rows: XlsWriter %.1f ms, the texts in GBK written bare %.1f ms, ratio "
                    "%.2f\n",
                    static_cast<long long>(XlsWriter::kMaxCells), ms, floor, ms / floor);
    };
    return runBenchmarks(argc, argv, summary);
}
