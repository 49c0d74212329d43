// SPDX-License-Identifier: MIT
// The shared recordset: holds one query result at a time, read row by row by column name.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <string>
#include <vector>

class Connection;

class Recordset final {
public:
    enum Kind { SelectStatement = 1, TableName = 2 };

    Recordset() = default;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void bind(Connection *connection) { m_connection = connection; }

    // Replaces any result still held. A failed open leaves an empty result.
    bool open(const QString &source, int kind, const QVariantList &values = {});
    void first() { m_row = 0; }
    int recordCount() const { return m_rowCount; }
    bool endReached() const { return m_row >= m_rowCount; }
    void next() {
        if (m_row < m_rowCount)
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
    QString textAt(int row, int column) const;

private:
    bool isNull(int row, int column) const;

    Connection *m_connection = nullptr;
    QString m_table;
    QStringList m_columns;
    // Every field of the result as UTF-8 in one buffer; m_start holds row * columns + 1
    // offsets, a negative length marks NULL.
    std::string m_buffer;
    std::vector<std::uint32_t> m_start;
    std::vector<std::int32_t> m_length;
    int m_rowCount = 0;
    int m_row = 0;
    mutable int m_lastColumn = -1;
};
