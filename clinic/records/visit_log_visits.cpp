// SPDX-License-Identifier: MIT
// The visit log's lists (every visit, a range of visit dates) and the deletion of the ticked
// visits.
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/report_list.h"
#include "clinic/platform/dialogs.h"
#include "clinic/records/visit_log_window.h"
#include "clinic/ui/date_range_check.h"
#include "clinic/util/date_number.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>

namespace {

// The list's columns in order. Only these are read: with hundreds of thousands of visits,
// reading the prescription texts too would double the time of each fill.
constexpr const char16_t *listedColumns[] = {u"ID",       u"姓名",     u"性别", u"年龄", u"科别",
                                             u"电话",     u"住址",     u"主诉", u"诊断", u"过敏史",
                                             u"就诊日期", u"是否结算", u"备注"};
constexpr int visitDateColumn = 10;

const QString visitsNewestFirst =
    QStringLiteral("select ID,姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,就诊日期,是否结算,"
                   "备注 from 门诊日志 order by ID desc");

} // namespace

std::optional<int> VisitLogWindow::fillList(const std::function<bool(QStringView)> &acceptDate) {
    // A list that could not be read keeps what it showed: an empty one would say "no visits".
    if (!记录集1.open(visitsNewestFirst, Recordset::SelectStatement)) {
        Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + 数据库连接1.lastError());
        return std::nullopt;
    }
    记录集1.first();
    const int count = 记录集1.recordCount();
    QList<int> columns;
    for (const char16_t *column : listedColumns)
        columns.append(记录集1.columnIndex(QStringView(column)));
    std::vector<int> rows;
    rows.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        if (!acceptDate || acceptDate(记录集1.textAt(row, columns[visitDateColumn])))
            rows.push_back(row);
    }
    超级列表框_门诊日志->setRows(记录集1.result(), columns, std::move(rows));
    记录集1.close();
    return count;
}

void VisitLogWindow::ReloadVisitLogList() {
    if (const std::optional<int> count = fillList({}))
        标签1->setText(QStringLiteral("共有记录%1条").arg(*count));
}

void VisitLogWindow::ListVisitLogInDateRange(const QString &start, const QString &end) {
    const qint64 first = DateNumber(start);
    const qint64 last = DateNumber(end);
    fillList([first, last](QStringView visitDate) {
        const qint64 day = DateNumber(visitDate);
        return day >= first && day <= last;
    });
}

void VisitLogWindow::QueryVisitLogByDate() {
    月历1->hide();
    // A refused end reopens the calendar for a new end.
    m_calendarBox = 编辑框_终;
    if (!DateRangeEntered(this, 编辑框_始, 编辑框_终, 月历1))
        return;
    ListVisitLogInDateRange(编辑框_始->text(), 编辑框_终->text());
}

void VisitLogWindow::DeleteCheckedVisits() {
    if (const std::optional<QString> failure = deleteTickedVisits()) {
        Dialogs::information(this, QStringLiteral("删除失败：") + *failure);
        return;
    }
    ReloadVisitLogList();
    Dialogs::information(this, QStringLiteral("删除成功"));
}

std::optional<QString> VisitLogWindow::deleteTickedVisits() {
    // The write lock is taken up front, so that another copy's write makes this wait at the
    // start instead of failing halfway.
    if (!数据库连接1.execute(QStringLiteral("BEGIN IMMEDIATE")))
        return 数据库连接1.lastError();
    bool deleted = 记录集1.open(QStringLiteral("select ID from 门诊日志 order by ID desc"),
                                Recordset::SelectStatement);
    for (int row = 超级列表框_门诊日志->rowCount() - 1; deleted && row >= 0; --row) {
        if (!超级列表框_门诊日志->isTicked(row))
            continue;
        // A visit that is not found any more has been deleted already.
        if (!记录集1.find(QStringLiteral("id=") + 超级列表框_门诊日志->cell(row, 0)))
            continue;
        deleted = 记录集1.deleteCurrent() && 记录集1.update();
    }
    记录集1.close();
    if (deleted && 数据库连接1.execute(QStringLiteral("COMMIT")))
        return std::nullopt;
    const QString reason = 数据库连接1.lastError();
    数据库连接1.execute(QStringLiteral("ROLLBACK"));
    return reason;
}
