// SPDX-License-Identifier: MIT
// Cell values as the texts a Chinese spreadsheet gives when a cell's value is read as text.
#pragma once

#include <QString>

namespace CellText {

// At most 15 significant digits, no trailing zeros: "3", "12.5", "0.3", "1E+20", "1E-05".
QString number(double value);
// A date serial (days since 1899-12-30, or since 1904-01-01) as "2024/3/5", with " 9:05:00"
// when it has a time of day and as "9:05:00" alone below one day. A serial outside
// 1900..9999 gives the number's text.
QString dateTime(double serial, bool date1904);
// An ISO 8601 date or date-time ("2024-03-05T09:05:00") in the same form.
QString isoDateTime(QStringView iso);
// Whether a number format shows dates or times: the built-in ids of such formats, or a
// format code with a year, month, day, hour or second part outside quotes and brackets.
bool isDateFormat(int formatId, QStringView code);

} // namespace CellText
