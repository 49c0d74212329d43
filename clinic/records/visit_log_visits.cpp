// SPDX-License-Identifier: MIT
// The visit log's lists (every visit, a range of visit dates) and the deletion of the ticked
// visits.
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/data/visit_pages.h"
#include "clinic/data/visit_queries.h"
#include "clinic/platform/dialogs.h"
#include "clinic/records/visit_log_window.h"
#include "clinic/ui/date_range_check.h"
#include "clinic/ui/report_list.h"
#include "clinic/ui/unread_rows_notice.h"
#include "clinic/util/date_number.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// The list's columns in order, ID first. Only these are read: with hundreds of thousands of
// visits, reading the prescription texts too would double the time of each fill.
const QString listedColumns =
    QStringLiteral("ID,姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,就诊日期,是否结算,备注");
const QList<int> listOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

} // namespace

bool VisitLogWindow::readVisits(const QString &sql, const QVariantList &values) {
    if (记录集1.open(sql, Recordset::SelectStatement, values))
        return true;
    // A list that could not be read keeps what it showed: an empty one would say "no visits".
    Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + 数据库连接1.lastError());
    return false;
}

// Every visit up to the newest stored now: the count is known at once and the list reads the
// rows it shows, a page at a time.
void VisitLogWindow::ReloadVisitLogList() {
    if (!readVisits(VisitQueries::newestAndCount, {}))
        return;
    记录集1.first();
    const qint64 newest = 记录集1.integer(u"newest");
    const int visits = int(记录集1.integer(u"visits"));
    记录集1.close();
    m_listReader.bind(&数据库连接1);
    auto pages =
        std::make_shared<VisitPages>(listedColumns, VisitPages::NewestFirst, newest, visits);
    超级列表框_门诊日志->setLazyRows(visits, listOrder, [this, pages](int first, int count) {
        return m_unreadRows->pass(pages->read(m_listReader, first, count));
    });
    标签1->setText(QStringLiteral("共有记录%1条").arg(visits));
}

// The visits are found over the date index; the list reads the rows it shows by their IDs.
void VisitLogWindow::ListVisitLogInDateRange(const QString &start, const QString &end) {
    std::optional<std::vector<qint64>> found =
        VisitQueries::idsInDateRange(记录集1, DateNumber(start), DateNumber(end));
    if (!found) {
        Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + 数据库连接1.lastError());
        return;
    }
    m_listReader.bind(&数据库连接1);
    auto ids = std::make_shared<std::vector<qint64>>(std::move(*found));
    const int rows = int(ids->size());
    超级列表框_门诊日志->setLazyRows(rows, listOrder, [this, ids, rows](int first, int count) {
        count = std::min(count, rows - first);
        QVariantList bound;
        for (int row = first; row < first + count; ++row)
            bound << (*ids)[size_t(row)];
        const bool opened = m_listReader.open(VisitQueries::columnsById(listedColumns, count),
                                              Recordset::SelectStatement, bound);
        std::shared_ptr<const ResultTable> read = m_listReader.result();
        m_listReader.close();
        return m_unreadRows->pass(opened ? read : nullptr);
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
    // A ticked row not read yet names no visit: it is read now, and while it cannot be,
    // nothing is deleted. The deletion says why in its own words.
    if (!超级列表框_门诊日志->readTickedRows()) {
        m_unreadRows->withdraw();
        Dialogs::information(this, QStringLiteral("删除失败：") + 数据库连接1.lastError());
        return;
    }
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
