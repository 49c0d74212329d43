// SPDX-License-Identifier: MIT
// Date numbers: how the visit lists compare date texts.
#pragma once

#include <QStringView>

// year * 10000 + month * 100 + day for a text of three whole numbers joined by "-" (month
// and day with or without a leading zero: 2018-5-3 and 2018-05-03 both give 20180503).
// Any other text gives the number formed by its leading digits once every "-" is removed,
// 0 when it has none. Values too large for the type are held at its maximum.
qint64 DateNumber(QStringView text);

// Whether the text is a day of the calendar written as DateNumber() reads a date: a year of
// four digits, a month and a day of one or two, joined by "-" ("2026-3-7", "2026-03-07").
bool IsCalendarDay(QStringView text);

// Whether a range of dates ends before it starts, the two texts compared by DateNumber().
bool EndDateNumberBeforeStart(QStringView start, QStringView end);
