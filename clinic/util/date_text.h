// SPDX-License-Identifier: MIT
// Date and time texts: the visit dates and date-range presets of the windows.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The six fields of a date-time as texts; all but the year have two digits.
struct TimeParts {
    QString year;
    QString month;
    QString day;
    QString hour;
    QString minute;
    QString second;
};

TimeParts SplitTimeParts(const QDateTime &time);

// style: 0 Chinese units, 1 "-" and ":", 2 "/", 3 no separators.
// part: 0 date and time, 1 date, 2 month and day, 3 time, 4 hour and minute, 5 minute and second.
// A missing time is the current one; a missing style or part counts as 0. Out-of-range values
// give "时间_到文本() 命令参数填写有误".
QString 时间_到文本(std::optional<QDateTime> time = std::nullopt,
                    std::optional<int> style = std::nullopt,
                    std::optional<int> part = std::nullopt);
