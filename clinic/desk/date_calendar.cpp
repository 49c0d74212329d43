// SPDX-License-Identifier: MIT
#include "clinic/desk/date_calendar.h"

#include <QCalendarWidget>
#include <QDate>
#include <QString>

void StyleDateCalendar(QCalendarWidget *calendar) {
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QFont face = calendar->font();
    face.setPixelSize(12);
    calendar->setFont(face);
}

void ShowCalendarByBox(QCalendarWidget *calendar, const QWidget *box, CalendarSide side) {
    calendar->show();
    const int top =
        side == CalendarSide::BelowBox ? box->y() + box->height() : box->y() - calendar->height();
    calendar->move(box->x(), top);
    calendar->raise();
}

QString CalendarPickText(const QDate &date) {
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}
