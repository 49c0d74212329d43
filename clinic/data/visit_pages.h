// SPDX-License-Identifier: MIT
// The visits up to a newest one, in the order of their IDs, read a page at a time by ID: the
// IDs a page starts and ends with are worked out from the map of missing IDs, so that no read
// steps through the visits above it, wherever the page lies (a drag to the middle of a
// million visits reads that page only).
#pragma once

#include "clinic/data/recordset.h"
#include "clinic/data/visit_id_map.h"

#include <QString>

#include <memory>

class VisitPages final {
public:
    enum Order { NewestFirst, OldestFirst };

    // columns: the select list of a page, ID among them.
    VisitPages(QString columns, Order order, std::shared_ptr<const VisitIdMap> ids);

    int rows() const { return m_ids->visits(); }

    // Rows first to first + count - 1 of the list (fewer at its end, or where visits were
    // deleted since the map was read); null when they could not be read.
    std::shared_ptr<const ResultTable> read(Recordset &reader, int first, int count) const;
    // The visit's row; -1 when it is not listed.
    int rowOf(qint64 id) const;

private:
    // The row's place among the visits, 0 the oldest, and back.
    int placeOfRow(int row) const { return m_order == OldestFirst ? row : rows() - 1 - row; }

    QString m_columns;
    Order m_order;
    std::shared_ptr<const VisitIdMap> m_ids;
};
