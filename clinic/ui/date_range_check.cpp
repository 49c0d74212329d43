// SPDX-License-Identifier: MIT
#include "clinic/ui/date_range_check.h"

#include "clinic/platform/dialogs.h"
#include "clinic/util/date_number.h"
#include "clinic/util/date_text.h"

#include <QCalendarWidget>
#include <QLineEdit>

namespace {

// One message shared by both order checks below.
const QString endBeforeStart = QStringLiteral("结束日期不能小于开始日期");

} // namespace

bool DateRangeEntered(QWidget *window, const QLineEdit *start, QLineEdit *end,
                      QCalendarWidget *endCalendar) {
    // Empty boxes are refused first, so the order check never compares an empty text.
    if (start->text().isEmpty() || end->text().isEmpty()) {
        Dialogs::information(window, QStringLiteral("请输入查询日期"));
        return false;
    }
    return EndOrderedAfterStart(window, start, end, endCalendar);
}

bool EndOrderedAfterStart(QWidget *window, const QLineEdit *start, QLineEdit *end,
                          QCalendarWidget *endCalendar) {
    // Compared through EndDateNumberBeforeStart(); KeepEndFromStart() compares through
    // EndDateBeforeStart() instead.
    if (!EndDateNumberBeforeStart(start->text(), end->text()))
        return true;
    Dialogs::information(window, endBeforeStart);
    // The wrong end is emptied, not corrected, and its calendar comes up over the neighbouring
    // controls for a new pick.
    end->clear();
    // Shown where it last stood, for a new end date.
    endCalendar->show();
    endCalendar->raise();
    return false;
}

void KeepEndFromStart(QWidget *window, const QLineEdit *start, QLineEdit *end) {
    if (!EndDateBeforeStart(start->text(), end->text()))
        return;
    Dialogs::information(window, endBeforeStart);
    // The end takes the start's text, leaving a range of a single day.
    end->setText(start->text());
}
