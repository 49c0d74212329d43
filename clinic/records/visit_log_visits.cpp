// SPDX-License-Identifier: MIT
// The visit log's lists (every visit, a range of visit dates) and the deletion of the ticked
// visits.
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/data/visit_id_map.h"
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

// Every visit up to the newest stored now: the count is known at once and the list reads the
// rows it shows, a page at a time.
void VisitLogWindow::ReloadVisitLogList() {
    std::shared_ptr<const VisitIdMap> ids = VisitIdMap::read(记录集1, m_visitIds);
    if (!ids) {
        // A list that could not be read keeps what it showed: an empty one would say "no
        // visits".
        Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + 数据库连接1.lastError());
        return;
    }
    m_visitIds = ids;
    m_listReader.bind(&数据库连接1);
    auto pages = std::make_shared<VisitPages>(listedColumns, VisitPages::NewestFirst, ids);
    超级列表框_门诊日志->setLazyRows(pages->rows(), listOrder, [this, pages](int first, int count) {
        return m_unreadRows->pass(pages->read(m_listReader, first, count));
    });
    标签1->setText(QStringLiteral("共有记录%1条").arg(pages->rows()));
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
    // Every ticked visit or none: the first deletion that fails undoes the others.
    const bool deleted = 数据库连接1.transaction([this] {
        bool done = 记录集1.open(QStringLiteral("select ID from 门诊日志 order by ID desc"),
                                 Recordset::SelectStatement);
        for (int row = 超级列表框_门诊日志->rowCount() - 1; done && row >= 0; --row) {
            if (!超级列表框_门诊日志->isTicked(row))
                continue;
            // A visit that is not found any more has been deleted already.
            if (!记录集1.find(QStringLiteral("id=") + 超级列表框_门诊日志->cell(row, 0)))
                continue;
            done = 记录集1.deleteCurrent() && 记录集1.update();
        }
        记录集1.close();
        return done;
    });
    if (deleted)
        return std::nullopt;
    return 数据库连接1.lastError();
}
