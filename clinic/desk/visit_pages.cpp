// SPDX-License-Identifier: MIT
#include "clinic/desk/visit_pages.h"

#include <algorithm>
#include <cstdlib>

// m_newest is the highest ID and m_rows the number of listed rows when the list was counted.
// m_known maps list rows to the IDs that earlier reads found there.
VisitPages::VisitPages(QString columns, Order order, qint64 newest, int rows)
    : m_columns(std::move(columns)), m_order(order), m_newest(newest), m_rows(rows) {}

// Gives the nearest known row before this one. When there is none, it gives row -1, whose ID lies
// just before the first visit in list order.
VisitPages::Edge VisitPages::edgeBefore(int row) const {
    auto found = m_known.lower_bound(row);
    if (found == m_known.begin())
        return {-1, m_order == NewestFirst ? m_newest + 1 : 0};
    --found;
    return {found->first, found->second};
}

// Gives the known row at or after this one. When there is none, it gives row m_rows, whose ID lies
// just past the last visit.
VisitPages::Edge VisitPages::edgeFrom(int row) const {
    const auto found = m_known.lower_bound(row);
    if (found == m_known.end())
        return {m_rows, m_order == NewestFirst ? 0 : m_newest + 1};
    return {found->first, found->second};
}

std::shared_ptr<const ResultTable> VisitPages::read(Recordset &reader, int first, int count) {
    // Clamps count to the rows left, never below 0.
    count = std::max(0, std::min(count, m_rows - first));
    const Edge before = edgeBefore(first);
    const Edge after = edgeFrom(first + count);
    // Where no visit between two known rows is missing, the ID of every row between them is
    // known too, and the page starts right there.
    const bool dense = std::abs(after.id - before.id) == after.row - before.row;
    const qint64 fromTop = dense ? 0 : first - before.row - 1;
    // The page is read from whichever known row is nearer, so the database skips the fewest rows;
    // a tie reads downward.
    const qint64 fromBottom = after.row - (first + count);
    const bool newestFirst = m_order == NewestFirst;
    const QString down = newestFirst ? QStringLiteral("<") : QStringLiteral(">");
    const QString up = newestFirst ? QStringLiteral(">") : QStringLiteral("<");
    const QString listOrder = newestFirst ? QStringLiteral("desc") : QStringLiteral("asc");
    const QString upOrder = newestFirst ? QStringLiteral("asc") : QStringLiteral("desc");
    // The bound ID <= m_newest keeps visits inserted after the count from shifting rows.
    const QString page = QStringLiteral("select ") + m_columns +
                         QStringLiteral(" from 门诊日志 where ID %1 ? and ID <= ? order by ID %2 "
                                        "limit ? offset ?");
    bool opened;
    if (fromTop <= fromBottom) {
        const qint64 start = dense ? stepDown(before.id, first - before.row - 1) : before.id;
        opened = reader.open(page.arg(down, listOrder), Recordset::SelectStatement,
                             {start, m_newest, count, fromTop});
    } else {
        // Read upwards from the known row below, then put the page in the list's order.
        opened = reader.open(QStringLiteral("select * from (") + page.arg(up, upOrder) +
                                 QStringLiteral(") order by ID ") + listOrder,
                             Recordset::SelectStatement, {after.id, m_newest, count, fromBottom});
    }
    // The result is taken before close(), and a failed open returns null.
    std::shared_ptr<const ResultTable> rows = reader.result();
    reader.close();
    if (!opened)
        return nullptr;
    const int id = int(rows->columns().indexOf(QStringLiteral("ID")));
    // A page cut short by visits deleted meanwhile tells no rows.
    if (rows->rowCount() == count && count > 0 && id >= 0) {
        m_known[first] = rows->integerAt(0, id);
        m_known[first + count - 1] = rows->integerAt(count - 1, id);
    }
    return rows;
}

// Walks m_known in list order to the last known row not past the visit. The row is then that row +
// 1 + the stored IDs strictly between them. For example, newest first with row 3 at ID 50 and IDs
// 48 and 46 stored, ID 45 is row 6.
int VisitPages::rowOf(Recordset &reader, qint64 id) {
    // IDs above m_newest came after the count and are not listed.
    if (id <= 0 || id > m_newest)
        return -1;
    // The last known row at or before the visit in the list's order.
    Edge known = {-1, m_order == NewestFirst ? m_newest + 1 : 0};
    for (const auto &[row, knownId] : m_known) {
        if (m_order == NewestFirst ? knownId < id : knownId > id)
            break;
        known = {row, knownId};
    }
    if (known.id == id)
        return known.row;
    const bool opened = reader.open(
        QStringLiteral("select (select count(*) from 门诊日志 where ID = ?) as stored, "
                       "(select count(*) from 门诊日志 where ID > ? and ID < ?) as passed"),
        Recordset::SelectStatement, {id, std::min(id, known.id), std::max(id, known.id)});
    reader.first();
    const bool stored = opened && reader.integer(u"stored") == 1;
    const int row = known.row + 1 + int(reader.integer(u"passed"));
    reader.close();
    // A visit that is no longer stored, or that falls beyond the counted rows, gives -1.
    return stored && row < m_rows ? row : -1;
}
