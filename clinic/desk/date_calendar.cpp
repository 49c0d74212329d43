// SPDX-License-Identifier: MIT
#include "clinic/desk/date_calendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QHeaderView>
#include <QPointer>
#include <QString>
#include <QTableView>

namespace {

// False for null, which focusChanged passes when focus comes from nowhere or goes outside the
// application.
bool isWithin(const QWidget *widget, const QWidget *container) {
    return widget && (widget == container || container->isAncestorOf(widget));
}

} // namespace

void StyleDateCalendar(QCalendarWidget *calendar) {
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A CJK face's tall lines would hold every day column at 40 pixels or more, wider than
    // seven fit: the columns share the calendar's width instead.
    if (auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview")))
        days->horizontalHeader()->setMinimumSectionSize(1);
    QFont face = calendar->font();
    // A fixed pixel size keeps the text the same size whatever the point-size settings.
    face.setPixelSize(12);
    calendar->setFont(face);
}

void ShowCalendarByBox(QCalendarWidget *calendar, const QWidget *box, CalendarSide side) {
    calendar->show();
    const int top =
        side == CalendarSide::BelowBox ? box->y() + box->height() : box->y() - calendar->height();
    // The box's position is in its parent's coordinates, so the calendar lines up with it when
    // both share a parent.
    calendar->move(box->x(), top);
    calendar->raise();
}

QString CalendarPickText(const QDate &date) {
    // Month and day are not zero-padded, so a single-digit month or day gives one digit.
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

void HideCalendarWhenFocusLeaves(QCalendarWidget *calendar, QWidget *box) {
    // The calendar is the context, so the connection ends with it; the box is held in a QPointer,
    // so once the box is deleted the handler does nothing.
    QObject::connect(qApp, &QApplication::focusChanged, calendar,
                     [box = QPointer<QWidget>(box), calendar](QWidget *from, QWidget *to) {
                         if (!box)
                             return;
                         // It hides only when focus moves from the box or calendar to somewhere
                         // outside both. Moves between the two keep it shown, and focus leaving
                         // the application also hides it.
                         const bool leftTheBox = isWithin(from, box) || isWithin(from, calendar);
                         if (leftTheBox && !isWithin(to, box) && !isWithin(to, calendar))
                             calendar->hide();
                     });
}
