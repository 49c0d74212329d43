// SPDX-License-Identifier: MIT
// XlsWriter saving a catalogue export of seven texts per row, at the most rows a worksheet
// holds (65,536 with the title row; a larger table is refused).
#include "clinic/util/xls_writer.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void saveCatalogue(benchmark::State &state) {
    TextTable table = {{QStringLiteral("药物名称"), QStringLiteral("用法用量"),
                        QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("斗位"),
                        QStringLiteral("拼音"), QStringLiteral("分类")}};
    for (qsizetype i = 1; i < state.range(0); ++i) {
        table << QStringList{QStringLiteral("阿莫西林胶囊 0.25g×%1粒").arg(i % 48),
                             i % 3 ? QStringLiteral("口服 一次2粒 一日3次") : QString(),
                             QStringLiteral("盒"),
                             QString::number(12.5 + i % 100),
                             QStringLiteral("A%1").arg(i % 40),
                             QStringLiteral("amxljn025g%1l").arg(i % 48),
                             QStringLiteral("西成药·抗生素")};
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("数据共%1条.xls").arg(table.size() - 1));
    for (auto _ : state) {
        XlsWriter writer;
        if (writer.XlsSave(table, path) != XlsSaveResult::Saved)
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * table.size());
}
BENCHMARK(saveCatalogue)->Arg(XlsWriter::kMaxCells)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
