// SPDX-License-Identifier: MIT
// The checks of a start and an end date box, said to the user in the window's message box.
#pragma once

class QCalendarWidget;
class QLineEdit;
class QWidget;

// Before a query over the dates of the two boxes: both must hold text ("请输入查询日期"), and
// the end must not lie before the start by date number (see EndOrderedAfterStart()).
bool DateRangeEntered(QWidget *window, const QLineEdit *start, QLineEdit *end,
                      QCalendarWidget *endCalendar);

// Whether the end does not lie before the start by date number; when it does,
// "结束日期不能小于开始日期" is said, the end box emptied and its calendar shown for a new end.
bool EndOrderedAfterStart(QWidget *window, const QLineEdit *start, QLineEdit *end,
                          QCalendarWidget *endCalendar);

// After a date was picked into one of the boxes: an end before the start, both read as dates,
// is said ("结束日期不能小于开始日期") and the end box takes the start box's text.
void KeepEndFromStart(QWidget *window, const QLineEdit *start, QLineEdit *end);
