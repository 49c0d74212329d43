// SPDX-License-Identifier: MIT
// The desk's visit list: every visit newest first, the visits a name search or a history
// found, read as the list shows them. The reads select only the six columns the list shows:
// with hundreds of thousands of visits, reading every column would double their time.
#include "clinic/desk/desk_visit_list.h"

#include "clinic/data/connection.h"
#include "clinic/data/visit_pages.h"
#include "clinic/data/visit_queries.h"
#include "clinic/desk/visit_list_queries.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/report_list.h"
#include "clinic/ui/unread_rows_notice.h"

#include <algorithm>

namespace {

using VisitListQueries::listedColumns;

const QString unreadText = QStringLiteral("无法读取就诊记录：");

// The list's columns in order (name, sex, age, visit date, settlement, ID) in a result of
// listedColumns.
const QList<int> listOrder = {1, 2, 3, 4, 5, 0};

// Whether the visits named `next` are those of the visits named `previous` whose names contain
// `next` as it is: `next` holds `previous`, and neither has a character that a pattern reads
// otherwise (the wildcards, and Latin letters, which match either case).
bool narrowsSearch(const QString &previous, const QString &next) {
    if (previous.isEmpty() || !next.contains(previous))
        return false;
    return std::none_of(next.begin(), next.end(), [](QChar c) {
        return c == QLatin1Char('%') || c == QLatin1Char('_') ||
               (c.unicode() < 0x80 && c.isLetter());
    });
}

} // namespace

DeskVisitList::DeskVisitList(ReportList *list, QWidget *dialogParent, Connection &connection,
                             Recordset &recordset, std::function<qint64()> formVisit)
    : QObject(list), m_list(list), m_dialogParent(dialogParent), m_connection(connection),
      m_recordset(recordset), m_formVisit(std::move(formVisit)),
      m_unreadRows(new UnreadRowsNotice(dialogParent, connection, unreadText)) {}

// Every visit up to the newest one stored now: the list knows their number at once and reads
// the rows it shows, a chunk at a time, from the newest visit down. Visits stored later by
// another copy of the program show at the next reload.
bool DeskVisitList::showEvery() {
    // What had been stored before the visits are read. When even that cannot be read, the
    // list has waited out the busy time-out once already and reads no further.
    const Connection::ChangeStamp stamp = m_connection.changeStamp();
    if (!stamp.isRead()) {
        sayNotRead();
        return false;
    }
    std::shared_ptr<const VisitIdMap> ids = readVisitIds();
    if (!ids)
        return false;
    showEveryVisit(std::move(ids), stamp);
    return true;
}

std::shared_ptr<const VisitIdMap> DeskVisitList::readVisitIds() {
    std::shared_ptr<const VisitIdMap> ids = VisitIdMap::read(m_recordset, m_visitIds);
    if (!ids) {
        sayNotRead();
        return nullptr;
    }
    m_visitIds = ids;
    return ids;
}

void DeskVisitList::showEveryVisit(std::shared_ptr<const VisitIdMap> ids,
                                   Connection::ChangeStamp stamp) {
    m_listing = Listing::Every;
    m_listedStamp = stamp;
    m_listReader.bind(&m_connection);
    auto pages = std::make_shared<VisitPages>(listedColumns, VisitPages::NewestFirst, ids);
    m_everyVisitPages = pages;
    m_list->setLazyRows(pages->rows(), listOrder, [this, pages](int first, int count) {
        return rowsShown(pages->read(m_listReader, first, count));
    });
    selectFormVisit(rowOfListedVisit(m_formVisit()));
}

bool DeskVisitList::changedElsewhere() const {
    const Connection::ChangeStamp now = m_connection.changeStamp();
    return now.others < 0 || now.others != m_listedStamp.others;
}

void DeskVisitList::showAgain(bool onlyWhenChangedElsewhere) {
    if (onlyWhenChangedElsewhere && !changedElsewhere())
        return;
    switch (m_listing) {
    case Listing::Every:
        showEvery();
        return;
    case Listing::Search:
        showNamed(m_listedName);
        return;
    case Listing::History:
        showDateRange(m_historyDays.first, m_historyDays.second);
        return;
    }
}

std::shared_ptr<const ResultTable>
DeskVisitList::rowsShown(std::shared_ptr<const ResultTable> rows) {
    return m_unreadRows->pass(std::move(rows));
}

// The visits a name search or a history found, newest first: the list reads the rows it
// shows by their IDs.
void DeskVisitList::showVisitsById(std::vector<qint64> ids, Listing listing,
                                   Connection::ChangeStamp stamp) {
    m_listing = listing;
    m_listedStamp = stamp;
    m_searchedIds = std::move(ids);
    m_listReader.bind(&m_connection);
    const int rows = int(m_searchedIds.size());
    m_list->setLazyRows(rows, listOrder, [this, rows](int first, int count) {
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
    selectFormVisit(rowOfListedVisit(m_formVisit()));
}

// A visit's row: in a search or a history, its place among the found IDs; in the list of every
// visit, the number of listed visits newer than it.
int DeskVisitList::rowOfListedVisit(qint64 id) {
    if (id == 0)
        return -1;
    if (m_listing != Listing::Every) {
        const auto found =
            std::lower_bound(m_searchedIds.begin(), m_searchedIds.end(), id, std::greater<>());
        return found != m_searchedIds.end() && *found == id ? int(found - m_searchedIds.begin())
                                                            : -1;
    }
    return m_everyVisitPages->rowOf(id);
}

void DeskVisitList::selectFormVisit(int row) {
    m_selectedRow = row;
    m_list->setSelectedRow(row);
    m_list->setFocus();
}

// After the form's visit is stored again: when the list shows what the search box asks for and
// no other copy changed the visits since, only that visit's row changes (it leaves or joins a
// searched list by a new search); otherwise the list becomes the search box's list, read anew.
void DeskVisitList::showStoredFormVisit(const QString &name) {
    const bool listsTheSearch = ((m_listing == Listing::Every && name.isEmpty()) ||
                                 (m_listing == Listing::Search && m_listedName == name)) &&
                                !changedElsewhere();
    if (!listsTheSearch) {
        showNamed(name);
        return;
    }
    const int row = rowOfListedVisit(m_formVisit());
    if (m_listing == Listing::Search) {
        m_recordset.open(QStringLiteral("select ") + listedColumns +
                             QStringLiteral(" from 门诊日志 where ID = ? and 姓名 like ?"),
                         Recordset::SelectStatement,
                         {m_formVisit(), QLatin1Char('%') + name + QLatin1Char('%')});
        m_recordset.first();
        const bool matches = !m_recordset.endReached();
        m_recordset.close();
        if (matches != (row >= 0)) {
            showNamed(name);
            return;
        }
    }
    m_list->reloadRow(row);
    selectFormVisit(row);
}

bool DeskVisitList::readVisits(const QString &sql, const QVariantList &values) {
    if (m_recordset.open(sql, Recordset::SelectStatement, values))
        return true;
    sayNotRead();
    return false;
}

void DeskVisitList::sayNotRead() {
    Dialogs::information(m_dialogParent, unreadText + m_connection.lastError());
}

// The empty name matches every visit: the list of every visit, read as it is shown. A
// keystroke that adds to the name of the search listed, while nothing was stored meanwhile,
// narrows the visits listed instead of matching every name again.
bool DeskVisitList::showNamed(const QString &name) {
    if (name.isEmpty())
        return showEvery();
    // What had been stored before the names are read. When even that cannot be read, the
    // search has waited out the busy time-out once already and reads no further.
    const Connection::ChangeStamp stamp = m_connection.changeStamp();
    if (!stamp.isRead()) {
        sayNotRead();
        return false;
    }
    std::vector<int> rows;
    if (m_nameMatches && m_listing == Listing::Search && m_listedName == m_nameMatchesFor &&
        stamp.sameAs(m_nameMatchesStamp) && narrowsSearch(m_nameMatchesFor, name)) {
        for (int row : m_nameMatchRows)
            if (m_nameMatches->textAt(row, 1).contains(name))
                rows.push_back(row);
    } else {
        if (!readVisits(VisitListQueries::visitsNamed,
                        {QLatin1Char('%') + name + QLatin1Char('%')}))
            return false;
        m_nameMatches = m_recordset.result();
        m_recordset.close();
        // Newest first, sorted here: asked to order them, the engine would walk the table
        // instead.
        std::vector<std::pair<qint64, int>> byId(size_t(m_nameMatches->rowCount()));
        for (int row = 0; row < m_nameMatches->rowCount(); ++row)
            byId[size_t(row)] = {m_nameMatches->integerAt(row, 0), row};
        std::sort(byId.begin(), byId.end(), std::greater<>());
        rows.reserve(byId.size());
        for (const auto &[id, row] : byId)
            rows.push_back(row);
    }
    std::vector<qint64> ids(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        ids[i] = m_nameMatches->integerAt(rows[i], 0);
    m_nameMatchRows = std::move(rows);
    m_nameMatchesFor = name;
    m_nameMatchesStamp = stamp;
    m_listedName = name;
    showVisitsById(std::move(ids), Listing::Search, stamp);
    return true;
}

void DeskVisitList::showDateRange(qint64 firstDay, qint64 lastDay) {
    const Connection::ChangeStamp stamp = m_connection.changeStamp();
    if (!stamp.isRead()) {
        sayNotRead();
        return;
    }
    std::optional<std::vector<qint64>> ids =
        VisitQueries::idsInDateRange(m_recordset, firstDay, lastDay);
    if (!ids) {
        sayNotRead();
        return;
    }
    m_historyDays = {firstDay, lastDay};
    showVisitsById(std::move(*ids), Listing::History, stamp);
}

// The name of every visit in table order, one entry per visit: the list knows their number at
// once and reads the names it shows, a page at a time.
bool DeskVisitList::fillPastNames(ItemListBox *pickList) {
    const std::shared_ptr<const VisitIdMap> ids = readVisitIds();
    if (!ids)
        return false;
    m_listReader.bind(&m_connection);
    auto pages =
        std::make_shared<VisitPages>(QStringLiteral("ID,姓名"), VisitPages::OldestFirst, ids);
    pickList->setLazyItems(pages->rows(), 1, [this, pages](int first, int count) {
        return rowsShown(pages->read(m_listReader, first, count));
    });
    return true;
}
