// SPDX-License-Identifier: MIT
#include "clinic/data/visit_pages.h"

#include <algorithm>

VisitPages::VisitPages(QString columns, Order order, std::shared_ptr<const VisitIdMap> ids)
    : m_columns(std::move(columns)), m_order(order), m_ids(std::move(ids)) {}

std::shared_ptr<const ResultTable> VisitPages::read(Recordset &reader, int first, int count) const {
    // Clamps count to the rows left after first, and to 0 past the end: with 1000 rows, first 990
    // and count 256 give 10.
    count = std::max(0, std::min(count, rows() - first));
    // The page's IDs, from the lowest to the highest (none for an empty page).
    qint64 lowest = 1;
    // An empty page keeps lowest 1 above highest 0, so "between" matches nothing and an empty
    // result is still returned.
    qint64 highest = 0;
    if (count > 0) {
        // Newest first, row 0 is the highest place: with 1000 visits, rows 0 to 9 are places 999
        // to 990, so min and max put the ID bounds in ascending order.
        const int firstPlace = placeOfRow(first);
        const int lastPlace = placeOfRow(first + count - 1);
        lowest = m_ids->idAt(std::min(firstPlace, lastPlace));
        highest = m_ids->idAt(std::max(firstPlace, lastPlace));
    }
    const bool opened =
        reader.open(QStringLiteral("select ") + m_columns +
                        QStringLiteral(" from 门诊日志 where ID between ? and ? order by ID ") +
                        (m_order == NewestFirst ? QStringLiteral("desc") : QStringLiteral("asc")),
                    Recordset::SelectStatement, {lowest, highest});
    // The result is shared, so it outlives close; it is returned only when the open succeeded.
    std::shared_ptr<const ResultTable> rows = reader.result();
    reader.close();
    return opened ? rows : nullptr;
}

int VisitPages::rowOf(qint64 id) const {
    const int place = m_ids->placeOf(id);
    // A place is turned into a row by the same order, so rowOf undoes read's row-to-place mapping.
    return place < 0 ? -1 : placeOfRow(place);
}
