// SPDX-License-Identifier: MIT
// The month calendars of the program's date boxes.
#pragma once

#include <QList>

class QCalendarWidget;
class QLineEdit;
class QWidget;

// Sets a calendar up at its final size: short day names, no week numbers and the largest
// font with which every day of the seven columns shows whole. It closes when a mouse button
// is pressed outside it and outside the date boxes that open it.
void SetUpMonthCalendar(QCalendarWidget *calendar, const QList<QWidget *> &dateBoxes);

// Gives the date boxes one font, the largest up to their own, with which a date of ten
// characters (2026-12-28) shows whole in each of them.
void FitDateBoxFont(const QList<QLineEdit *> &boxes);
