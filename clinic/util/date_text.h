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

// The first date "year-month-day" in the text as the number year, month, day (month and day
// padded to two digits when they have one; longer runs are joined as they stand): "2024-3-5"
// gives 20240305. A text without such a date, or digits beyond the range of qint64, give 0.
qint64 DateTextToNumber(const QString &text);

// A date text read as a date: year, month and day joined by "-", "/" or "." or written with
// 年月日, blanks around it and a time after it allowed ("2024/3/15", "2024-03-15 08:30",
// "2024年3月15日"). Nothing for any other text or a day the calendar does not have.
std::optional<QDate> DateTextToDate(QStringView text);

// Whether the end box's date lies before the start box's, both read as dates; a text that
// holds no date counts as earlier than every date.
bool EndDateBeforeStart(QStringView start, QStringView end);
