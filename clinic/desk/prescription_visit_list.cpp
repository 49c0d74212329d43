// SPDX-License-Identifier: MIT
// The desk's visit list: every visit newest first, or the visits a name search found, read as
// the list shows them, and the one fill of a history result. The reads select only the six
// columns the list shows: with hundreds of thousands of visits, reading every column would
// double their time.
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/report_list.h"
#include "clinic/desk/visit_list_queries.h"
#include "clinic/desk/visit_pages.h"
#include "clinic/platform/dialogs.h"

#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace {

using VisitListQueries::listedColumns;

// The list's columns in order (name, sex, age, visit date, settlement, ID) in a result of
// listedColumns.
const QList<int> listOrder = {1, 2, 3, 4, 5, 0};

} // namespace

// Every visit up to the newest one stored now: the list knows their number at once and reads
// the rows it shows, a chunk at a time, from the newest visit down. Visits stored later by
// another copy of the program show at the next reload.
void PrescriptionWindow::ReloadVisitList() {
    if (!readVisits(VisitListQueries::newestAndCount, {}))
        return;
    记录集1.first();
    const qint64 newest = 记录集1.integer(u"newest");
    const int visits = int(记录集1.integer(u"visits"));
    记录集1.close();
    showEveryVisit(newest, visits);
}

void PrescriptionWindow::showEveryVisit(qint64 newest, int visits) {
    m_listing = VisitListing::Every;
    m_newestListed = newest;
    m_listReader.bind(&数据库连接1);
    auto pages =
        std::make_shared<VisitPages>(listedColumns, VisitPages::NewestFirst, newest, visits);
    m_everyVisitPages = pages;
    超级列表框_门诊日志->setLazyRows(visits, listOrder, [this, pages](int first, int count) {
        return rowsShown(pages->read(m_listReader, first, count));
    });
    selectFormVisit(rowOfListedVisit(m_formVisitId));
}

std::shared_ptr<const ResultTable>
PrescriptionWindow::rowsShown(std::shared_ptr<const ResultTable> rows) {
    if (!rows)
        reportUnreadRows();
    return rows;
}

// The rows are read while the list paints: the message waits until the paint is over, and
// rows that fail again meanwhile add no second message.
void PrescriptionWindow::reportUnreadRows() {
    if (m_unreadRowsReported)
        return;
    m_unreadRowsReported = true;
    QTimer::singleShot(0, this, [this, why = 数据库连接1.lastError()] {
        Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + why);
        m_unreadRowsReported = false;
    });
}

// The visits a name search or a history found, newest first: the list reads the rows it
// shows by their IDs.
void PrescriptionWindow::showVisitsById(std::vector<qint64> ids, VisitListing listing) {
    m_listing = listing;
    m_searchedIds = std::move(ids);
    m_listReader.bind(&数据库连接1);
    const int rows = int(m_searchedIds.size());
    超级列表框_门诊日志->setLazyRows(rows, listOrder, [this, rows](int first, int count) {
        count = std::min(count, rows - first);
        QVariantList ids;
        for (int row = first; row < first + count; ++row)
            ids << m_searchedIds[size_t(row)];
        const bool opened = m_listReader.open(VisitListQueries::listedVisitsById(count),
                                              Recordset::SelectStatement, ids);
        std::shared_ptr<const ResultTable> read = m_listReader.result();
        m_listReader.close();
        return rowsShown(opened ? read : nullptr);
    });
    selectFormVisit(rowOfListedVisit(m_formVisitId));
}

// A visit's row: in a search or a history, its place among the found IDs; in the list of every
// visit, the number of listed visits newer than it.
int PrescriptionWindow::rowOfListedVisit(qint64 id) {
    if (id == 0)
        return -1;
    if (m_listing != VisitListing::Every) {
        const auto found =
            std::lower_bound(m_searchedIds.begin(), m_searchedIds.end(), id, std::greater<>());
        return found != m_searchedIds.end() && *found == id ? int(found - m_searchedIds.begin())
                                                            : -1;
    }
    return m_everyVisitPages->rowOf(记录集1, id);
}

void PrescriptionWindow::selectFormVisit(int row) {
    m_visitListSelectedRow = row;
    超级列表框_门诊日志->setSelectedRow(row);
    超级列表框_门诊日志->setFocus();
}

// After a new visit is stored: a list of every visit takes the visits stored since it was
// read (this one, and any another copy stored meanwhile) in at its top; any other list
// becomes the list of every visit.
void PrescriptionWindow::showStoredNewVisit(qint64 id) {
    if (m_listing != VisitListing::Every) {
        ReloadVisitList();
        return;
    }
    记录集1.open(QStringLiteral("select count(*) as added from 门诊日志 where ID > ? and ID <= ?"),
                 Recordset::SelectStatement, {m_newestListed, id});
    记录集1.first();
    const int added = int(记录集1.integer(u"added"));
    记录集1.close();
    showEveryVisit(id, 超级列表框_门诊日志->rowCount() + added);
}

// After the form's visit is stored again: when the list shows what the search box asks for,
// only that visit's row changes (it leaves or joins a searched list by a new search);
// otherwise the list becomes the search box's list.
void PrescriptionWindow::showStoredFormVisit() {
    const QString name = 编辑框_查姓名->text();
    const bool listsTheSearch = (m_listing == VisitListing::Every && name.isEmpty()) ||
                                (m_listing == VisitListing::Search && m_listedName == name);
    if (!listsTheSearch) {
        SearchVisitsByName(name);
        return;
    }
    const int row = rowOfListedVisit(m_formVisitId);
    if (m_listing == VisitListing::Search) {
        记录集1.open(QStringLiteral("select ") + listedColumns +
                         QStringLiteral(" from 门诊日志 where ID = ? and 姓名 like ?"),
                     Recordset::SelectStatement,
                     {m_formVisitId, QLatin1Char('%') + name + QLatin1Char('%')});
        记录集1.first();
        const bool matches = !记录集1.endReached();
        记录集1.close();
        if (matches != (row >= 0)) {
            SearchVisitsByName(name);
            return;
        }
    }
    超级列表框_门诊日志->reloadRow(row);
    selectFormVisit(row);
}

bool PrescriptionWindow::readVisits(const QString &sql, const QVariantList &values) {
    if (记录集1.open(sql, Recordset::SelectStatement, values))
        return true;
    Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + 数据库连接1.lastError());
    return false;
}
