// SPDX-License-Identifier: MIT
// What the fuzz targets share: one scratch file that each input is written to, and the small
// bounds the reader is run with, so that the fuzzer explores rather than waits. Run them with
// a small stack (scripts/fuzz.sh: ulimit -s 512), which the reader's threads get too, so that
// recursion per nesting level shows as a crash.
#pragma once

#include "clinic/records/workbook_reader.h"

#include <QString>

// The path of this process's scratch file, in a folder removed at exit.
QString fuzzInputPath();
WorkbookRead readFuzzInput(const QString &path);
