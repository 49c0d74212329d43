// SPDX-License-Identifier: MIT
// The rows of every visit up to a newest one, newest first, read a page at a time by ID
// (keyset): a page next to one read before starts after that page's last ID, and a page far
// from every page read is reached from the nearer end or page, so that no read walks the
// table from its top.
#pragma once

#include "clinic/data/recordset.h"

#include <map>
#include <memory>
#include <optional>

class VisitPages final {
public:
    // columns: the columns to read, ID first. visits: how many visits have an ID from oldest
    // to newest.
    VisitPages(Recordset &reader, QString columns, qint64 newest, qint64 oldest, int visits);

    // The rows first to first + count - 1 of the list (fewer at its end).
    std::shared_ptr<const ResultTable> read(int first, int count);

private:
    // The ID of the given row, found from the nearest row whose ID is known.
    std::optional<qint64> idOfRow(int row);
    std::shared_ptr<const ResultTable> rowsFrom(qint64 id, int count);

    Recordset &m_reader;
    QString m_columns;
    int m_visits;
    // Rows whose ID is known: the ends of the list and of every page read.
    std::map<int, qint64> m_known;
};
