// SPDX-License-Identifier: MIT
// The active worksheet of a BIFF workbook stream: the "Workbook" or "Book" stream of an .xls
// file (BIFF5 and BIFF8), or a bare worksheet stream of BIFF2 to BIFF5 records.
#pragma once

#include "clinic/records/workbook_reader.h"

#include <QByteArray>

// True when the bytes start with a BOF record of any BIFF version.
bool startsWithBiffBof(const QByteArray &bytes);
WorkbookRead readBiff(const QByteArray &stream, const WorkbookLimits &limits);
