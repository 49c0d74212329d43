// SPDX-License-Identifier: MIT
// The active worksheet of an Office Open XML workbook (.xlsx), read with minizip.
#pragma once

#include "clinic/records/workbook_reader.h"

WorkbookRead readXlsx(const QString &fileName, const WorkbookLimits &limits);
