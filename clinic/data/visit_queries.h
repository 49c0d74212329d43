// SPDX-License-Identifier: MIT
// Statements over the visits that several windows share: the visits of a range of date
// numbers, found over the date index, and the rows of given visits read by their IDs.
#pragma once

#include <QString>

#include <optional>
#include <vector>

class Recordset;

namespace VisitQueries {

// The IDs of the visits whose date number lies between the two bound numbers, served by the
// date index.
extern const QString idsInDateRangeStatement;

// The IDs of the visits whose 就诊日期 has a date number (DateNumber()) from first to last,
// both included, newest first. Read over the date index: no visit row is read. Nothing when
// the query failed (the connection says why).
std::optional<std::vector<qint64>> idsInDateRange(Recordset &recordset, qint64 first, qint64 last);

// The given columns of the visits with the given number of IDs bound, newest first.
QString columnsById(const QString &columns, int ids);

} // namespace VisitQueries
