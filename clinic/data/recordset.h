// SPDX-License-Identifier: MIT
// The shared recordset: holds one query result at a time, read row by row by column name.
#pragma once

#include "clinic/data/grow_array.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Connection;

// One query result, every field kept as UTF-8 in one buffer. Lists that show hundreds of
// thousands of rows share it and convert only the cells they draw.
class ResultTable final {
public:
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return int(m_columns.size()); }
    const QStringList &columns() const { return m_columns; }
    // NULL and the zero-length text both read as "".
    QString textAt(int row, int column) const;
    bool isNull(int row, int column) const { return m_length[cellOf(row, column)] < 0; }
    // The field as a decimal integer, read without making a text of it; 0 when it is not one.
    qint64 integerAt(int row, int column) const;
    // The field's UTF-8 bytes, for readers of many rows that test a field before they convert
    // it; NULL and the zero-length text give no bytes.
    std::string_view bytesAt(int row, int column) const {
        const size_t cell = cellOf(row, column);
        return m_length[cell] <= 0 ? std::string_view()
                                   : std::string_view(m_buffer.data() + m_start[cell],
                                                      static_cast<size_t>(m_length[cell]));
    }

private:
    friend class Recordset;
    // Empties the table but keeps its memory for the next result.
    void clear();
    size_t cellOf(int row, int column) const {
        return static_cast<size_t>(row) * m_columns.size() + column;
    }

    QStringList m_columns;
    GrowArray<char> m_buffer;
    // Offsets into the buffer, row after row; a negative length marks NULL.
    GrowArray<std::uint32_t> m_start;
    GrowArray<std::int32_t> m_length;
    int m_rowCount = 0;
};

class Recordset final {
public:
    enum Kind { SelectStatement = 1, TableName = 2 };

    Recordset() = default;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void bind(Connection *connection) { m_connection = connection; }

    // Replaces any result still held. A failed open leaves an empty result.
    bool open(const QString &source, int kind, const QVariantList &values = {});
    // Steps through the rows of a select, handing the first field of each, as an integer, to
    // `each` without keeping them: a pass over hundreds of thousands of rows that keeps only a
    // figure of them. Replaces any result still held; false when the rows could not be read.
    bool forEachInteger(const QString &sql, const std::function<void(qint64)> &each);
    void first() { m_row = 0; }
    int recordCount() const { return m_result->rowCount(); }
    bool endReached() const { return m_row >= m_result->rowCount(); }
    void next() {
        if (m_row < m_result->rowCount())
            ++m_row;
    }
    void close();

    // Reads a field of the current row by column name (any case). NULL reads as "".
    // False when there is no current row or no such column.
    bool readText(QStringView column, QString &value) const;
    bool readInteger(QStringView column, qint64 &value) const;
    QString text(QStringView column) const;
    qint64 integer(QStringView column) const;

    // Moves to the first row that meets "column=value" (e.g. "id=17"); past the end if none.
    bool find(const QString &criteria, int skipRecords = 0);
    // Deletes the current row from its table.
    bool deleteCurrent(int affect = 1);
    // Commits the changes of the current row; a deletion has already been written.
    bool update() { return m_connection != nullptr; }

    int columnIndex(QStringView column) const;
    QString textAt(int row, int column) const { return m_result->textAt(row, column); }
    // The result held now; it stays valid for its holders after the next open or close.
    std::shared_ptr<const ResultTable> result() const { return m_result; }

private:
    Connection *m_connection = nullptr;
    QString m_table;
    std::shared_ptr<ResultTable> m_result = std::make_shared<ResultTable>();
    int m_row = 0;
    mutable int m_lastColumn = -1;
    // The rows of one column by their text, built by the first find on that column, so that
    // a pass of finds reads the result once instead of once per find.
    int m_findColumn = -1;
    std::unordered_map<std::string_view, int> m_findRows;
};
