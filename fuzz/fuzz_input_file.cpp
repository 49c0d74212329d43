// SPDX-License-Identifier: MIT
#include "fuzz/fuzz_input_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

QString fuzzInputPath() {
    // In memory where the machine has it: a rewrite on disk costs more than most reads.
    static const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                    ? QStringLiteral("/dev/shm")
                                    : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/korvan-fuzz-XXXXXX"));
    return dir.filePath(QStringLiteral("input"));
}

WorkbookRead readFuzzInput(const QString &path) {
    WorkbookLimits limits;
    limits.bytes = 48 * 1024;
    limits.cells = 20000;
    return readWorkbook(path, limits);
}
