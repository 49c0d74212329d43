// SPDX-License-Identifier: MIT
#include "clinic/data/visit_pages.h"

#include <iterator>

VisitPages::VisitPages(Recordset &reader, QString columns, qint64 newest, qint64 oldest, int visits)
    : m_reader(reader), m_columns(std::move(columns)), m_visits(visits) {
    if (visits > 0) {
        m_known.emplace(0, newest);
        m_known.emplace(visits - 1, oldest);
    }
}

std::shared_ptr<const ResultTable> VisitPages::read(int first, int count) {
    const std::optional<qint64> id = idOfRow(first);
    if (!id)
        return std::make_shared<ResultTable>();
    std::shared_ptr<const ResultTable> rows = rowsFrom(*id, count);
    if (rows->rowCount() > 0) {
        m_known.emplace(first, rows->integerAt(0, 0));
        m_known.emplace(first + rows->rowCount() - 1, rows->integerAt(rows->rowCount() - 1, 0));
    }
    return rows;
}

std::optional<qint64> VisitPages::idOfRow(int row) {
    if (row < 0 || row >= m_visits)
        return std::nullopt;
    const auto below = m_known.lower_bound(row);
    if (below != m_known.end() && below->first == row)
        return below->second;
    // Known rows on both sides: below->first > row > above->first.
    const auto above = std::prev(below);
    const int fromAbove = row - above->first;
    const int fromBelow = below->first - row;
    // Without a deleted visit between them, the IDs count down one a row.
    if (above->second - below->second == below->first - above->first)
        return above->second - fromAbove;
    if (fromAbove <= fromBelow) {
        m_reader.open(QStringLiteral("select ID from 门诊日志 where ID < ? order by ID desc "
                                     "limit 1 offset ?"),
                      Recordset::SelectStatement, {above->second, fromAbove - 1});
    } else {
        m_reader.open(QStringLiteral("select ID from 门诊日志 where ID > ? order by ID asc "
                                     "limit 1 offset ?"),
                      Recordset::SelectStatement, {below->second, fromBelow - 1});
    }
    const std::shared_ptr<const ResultTable> found = m_reader.result();
    m_reader.close();
    if (found->rowCount() == 0)
        return std::nullopt;
    return found->integerAt(0, 0);
}

std::shared_ptr<const ResultTable> VisitPages::rowsFrom(qint64 id, int count) {
    m_reader.open(QStringLiteral("select ") + m_columns +
                      QStringLiteral(" from 门诊日志 where ID <= ? order by ID desc limit ?"),
                  Recordset::SelectStatement, {id, count});
    std::shared_ptr<const ResultTable> rows = m_reader.result();
    m_reader.close();
    return rows;
}
