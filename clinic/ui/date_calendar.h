// SPDX-License-Identifier: MIT
// The month calendar that a date box opens: its face, where it stands by its box, when it
// closes, and the text of a picked date. Every calendar of the program is set up here.
#pragma once

#include <QList>

class QCalendarWidget;
class QDate;
class QLineEdit;
class QString;
class QWidget;

// Like the system's month calendar of a Chinese system, at the calendar's final size: month
// and short day names in Chinese, no week numbers, the day columns sharing its width evenly,
// and the largest face up to 12 pixels with which every day name and number shows whole in
// its column.
void StyleDateCalendar(QCalendarWidget *calendar);

enum class CalendarSide { BelowBox, AboveBox };

// Shows the calendar at the box's left edge, hanging from the box's lower edge or standing on
// its upper edge, over the controls around it. Its size is kept.
void ShowCalendarByBox(QCalendarWidget *calendar, const QWidget *box, CalendarSide side);

// A picked date as the date boxes hold it: no leading zeros (2018-5-3).
QString CalendarPickText(const QDate &date);

// Hides the calendar when the focus leaves its box for anything but the calendar itself, so
// that a click in the calendar still picks a date.
void HideCalendarWhenFocusLeaves(QCalendarWidget *calendar, QWidget *box);

// Hides the calendar when a mouse button is pressed outside it and outside the date boxes
// that open it (a calendar left open after a refused date, say).
void HideCalendarOnPressElsewhere(QCalendarWidget *calendar, const QList<QWidget *> &boxes);

// Gives the date boxes one face, the largest up to their own, with which a date of ten
// characters (2026-12-28) shows whole in each of them.
void FitDateBoxFont(const QList<QLineEdit *> &boxes);
