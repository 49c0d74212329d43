// SPDX-License-Identifier: MIT
// The visits up to a newest one, in the order of their IDs, read a page at a time by ID: a
// page starts where a page already read ends, or counts from the nearer end of the list, so
// that no read steps through the visits above it (a scroll to the oldest visit of a million
// reads the oldest page only).
#pragma once

#include "clinic/data/recordset.h"

#include <QString>

#include <map>
#include <memory>

class VisitPages final {
public:
    enum Order { NewestFirst, OldestFirst };

    // columns: the select list of a page, ID among them; rows: the number of visits up to
    // and including the newest.
    VisitPages(QString columns, Order order, qint64 newest, int rows);

    int rows() const { return m_rows; }
    qint64 newest() const { return m_newest; }

    // Rows first to first + count - 1 of the list (fewer at its end); null when they could
    // not be read.
    std::shared_ptr<const ResultTable> read(Recordset &reader, int first, int count);
    // The visit's row, counted from the nearest page read before it; -1 when it is not listed
    // or could not be read.
    int rowOf(Recordset &reader, qint64 id);

private:
    struct Edge {
        int row;
        qint64 id;
    };
    // The last known row before the row, and the first known row at or after it; rows -1 and
    // rows() stand beyond the list's ends.
    Edge edgeBefore(int row) const;
    Edge edgeFrom(int row) const;
    // The ID one step further down the list.
    qint64 stepDown(qint64 id, qint64 steps) const {
        return m_order == NewestFirst ? id - steps : id + steps;
    }

    QString m_columns;
    Order m_order;
    qint64 m_newest;
    int m_rows;
    // The first and last row of every page read, by row.
    std::map<int, qint64> m_known;
};
