// SPDX-License-Identifier: MIT
// The workbook reader given raw file bytes: the .xls path (compound file, BIFF records), and
// whatever else the bytes start like.
#include "fuzz/fuzz_input_file.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzInputPath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    readFuzzInput(path);
    return 0;
}
