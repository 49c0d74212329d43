// SPDX-License-Identifier: MIT
// The month calendar that a date box opens: its face, where it stands by its box, and the
// text of a picked date.
#pragma once

class QCalendarWidget;
class QDate;
class QString;
class QWidget;

// Like the system's month calendar: no week numbers and a small face, so that all seven days
// fit its 218 pixels, also in a CJK face.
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
