// SPDX-License-Identifier: MIT
// The .xlsx reader given the parts of a package (see xlsx_parts.h), zipped before each read so
// that the entries' checksums hold and the fuzzer reaches the XML behind them.
#include "fuzz/fuzz_input_file.h"
#include "fuzz/xlsx_parts.h"
#include "tests/updater/zip_builder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QDateTime time(QDate(2024, 1, 1), QTime(0, 0));
    QList<ZipEntry> entries;
    const auto parts = splitXlsxParts(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const auto &[name, bytes] : parts)
        entries << zipFileEntry(name, bytes, time);
    const QString path = fuzzInputPath();
    if (entries.isEmpty() || !writeZip(path, entries))
        return 0; // a name minizip cannot store, say: nothing for the reader
    readFuzzInput(path);
    return 0;
}
