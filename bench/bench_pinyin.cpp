// SPDX-License-Identifier: MIT
// PinyinInitials over 1 MB (GBK) of medicine names.
#include "clinic/util/gbk.h"
#include "clinic/util/pinyin.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Builds text by cycling through the six names until its GBK length reaches 1,048,576 bytes. The
// loop stops after the piece that crosses that limit, so the text can run slightly over one
// megabyte. With chineseOnly set, each name keeps only its Han characters.
QString megabyteOfNames(bool chineseOnly) {
    const QStringList names = {
        QStringLiteral("阿莫西林胶囊 0.25g×24粒"), QStringLiteral("复方甘草口服溶液 100ml"),
        QStringLiteral("注射用头孢曲松钠 1.0g"),   QStringLiteral("人参归脾丸（浓缩丸）"),
        QStringLiteral("维生素C注射液 2ml:0.5g"),  QStringLiteral("白术、党参、川芎、炙甘草"),
    };
    QString text;
    qsizetype bytes = 0;
    for (qsizetype i = 0; bytes < 1024 * 1024; ++i) {
        QString piece;
        for (QChar c : names[i % names.size()]) {
            if (!chineseOnly || c.script() == QChar::Script_Han)
                piece += c;
        }
        bytes += Gbk::byteLength(piece);
        text += piece;
    }
    return text;
}

void pinyinOfText(benchmark::State &state) {
    // Arg 0 gives the mixed names and arg 1 the Han-only ones. The byte length is taken once,
    // outside the loop, so the reported rate counts GBK bytes.
    const QString text = megabyteOfNames(state.range(0) != 0);
    const qsizetype bytes = Gbk::byteLength(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(PinyinInitials(text));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(pinyinOfText)->ArgName("chineseOnly")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void pinyinOfGbkBytes(benchmark::State &state) {
    // The text is encoded before the loop so only PinyinInitialsOfGbk is timed. The rate is
    // counted from the encoded array's own size.
    const QByteArray gbk = Gbk::fromUnicode(megabyteOfNames(state.range(0) != 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PinyinInitialsOfGbk(gbk));
    state.SetBytesProcessed(state.iterations() * gbk.size());
}
BENCHMARK(pinyinOfGbkBytes)->ArgName("chineseOnly")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
