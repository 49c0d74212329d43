// SPDX-License-Identifier: MIT
// Picking a day in a month calendar with the mouse, as a user does.
#pragma once

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QDate>
#include <QTableView>
#include <QTest>

// Turns to the date's month and clicks its day, which must be visible where it is clicked.
inline void pickCalendarDate(QCalendarWidget *calendar, const QDate &date) {
    calendar->setCurrentPage(date.year(), date.month());
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    QAbstractItemModel *model = view->model();
    // Cells in reading order: the first that reads 1 begins the shown month.
    const int firstRow =
        calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    const int firstColumn =
        calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    QModelIndex cell;
    bool inMonth = false;
    for (int r = firstRow; r < model->rowCount() && !cell.isValid(); ++r) {
        for (int c = firstColumn; c < model->columnCount(); ++c) {
            const int day = model->index(r, c).data().toInt();
            if (day == 1)
                inMonth = true;
            if (inMonth && day == date.day()) {
                cell = model->index(r, c);
                break;
            }
        }
    }
    QVERIFY(cell.isValid());
    const QPoint at = view->visualRect(cell).center();
    QVERIFY(calendar->rect().contains(view->viewport()->mapTo(calendar, at)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}
