// SPDX-License-Identifier: MIT
#include "clinic/data/recordset.h"

#include "clinic/data/connection.h"
#include "clinic/data/statement.h"

#include <QRegularExpression>

#include <charconv>

namespace {

// The table a select reads from, for deletions through the recordset.
QString tableOfSelect(const QString &sql) {
    // Takes the word after the first FROM, an opening bracket dropped, ending at a blank,
    // semicolon or closing bracket: "select * from [yaopin] where ID = 1" gives yaopin.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+\\[?([^\\s;\\]]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = from.match(sql);
    // Empty without a FROM, which makes deleteCurrent refuse.
    return match.hasMatch() ? match.captured(1) : QString();
}

// Each inner double quote is doubled, so the name enters SQL as one identifier: a"b becomes
// "a""b".
QString quotedName(const QString &name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString ResultTable::textAt(int row, int column) const {
    const size_t cell = cellOf(row, column);
    const std::int32_t length = m_length[cell];
    // A NULL cell is stored with length -1 and an empty text with 0; both read as empty text here,
    // and isNull tells them apart.
    if (length <= 0)
        return QString(QLatin1String(""));
    // The start is the cell's byte offset into the one buffer every cell of the result shares.
    return QString::fromUtf8(m_buffer.data() + m_start[cell], length);
}

qint64 ResultTable::integerAt(int row, int column) const {
    const std::string_view bytes = bytesAt(row, column);
    qint64 value = 0;
    // Only a cell that is wholly one decimal integer counts: "12" gives 12, while "12.5", " 12" or
    // a number beyond qint64 gives 0.
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    return error == std::errc() && end == bytes.data() + bytes.size() ? value : 0;
}

void ResultTable::clear() {
    m_columns.clear();
    m_buffer.clear();
    m_start.clear();
    m_length.clear();
    m_rowCount = 0;
}

void Recordset::close() {
    m_table.clear();
    // A result that a list still shows stays with the list; otherwise its memory is reused.
    if (m_result.use_count() == 1) {
        m_result->clear();
    } else {
        // Lists read the same query again and again: the next result starts with room for
        // this one's size instead of growing into it.
        auto next = std::make_shared<ResultTable>();
        next->m_buffer.reserve(m_result->m_buffer.size());
        next->m_start.reserve(m_result->m_start.size());
        next->m_length.reserve(m_result->m_length.size());
        m_result = std::move(next);
    }
    // The cursor and the cached lookups of columnIndex and find refer to the old result, so they
    // start over.
    m_row = 0;
    m_lastColumn = -1;
    m_findColumn = -1;
    m_findRows.clear();
}

bool Recordset::open(const QString &source, int kind, const QVariantList &values) {
    // Closing first leaves a failed open with an empty result and no table name.
    close();
    if (!m_connection || !m_connection->isOpen())
        return false;
    const bool isTable = kind == TableName;
    // TableName reads the whole named table; any other kind takes the source as the SQL itself.
    const QString sql = isTable ? QStringLiteral("SELECT * FROM ") + quotedName(source) : source;
    Statement statement(m_connection->handle(), sql);
    if (!statement.isValid() || !statement.bind(values)) {
        // The reason goes to the connection, where lastError() tells it.
        m_connection->recordFailure();
        return false;
    }
    sqlite3_stmt *stmt = statement.handle();
    ResultTable &result = *m_result;
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c)
        result.m_columns << QString::fromUtf8(sqlite3_column_name(stmt, c));

    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // Every cell is read as text, so numbers are stored as the engine writes them. Start
            // and length get one entry per cell, row by row: rows ("A", NULL) and ("BC", "D") give
            // starts 0, 1, 1, 3 and lengths 1, -1, 2, 1.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            const int bytes = sqlite3_column_bytes(stmt, c);
            result.m_start.push_back(static_cast<std::uint32_t>(result.m_buffer.size()));
            if (text) {
                result.m_buffer.append(text, static_cast<size_t>(bytes));
                result.m_length.push_back(bytes);
            } else {
                result.m_length.push_back(-1);
            }
        }
        ++result.m_rowCount;
    }
    // A step that fails part way drops the rows read so far, after the reason is recorded.
    if (rc != SQLITE_DONE) {
        m_connection->recordFailure();
        close();
        return false;
    }
    // Kept for deleteCurrent: the table itself, or the name after FROM in the SQL.
    m_table = isTable ? source : tableOfSelect(source);
    return true;
}

bool Recordset::forEachInteger(const QString &sql, const std::function<void(qint64)> &each) {
    // Discards the current result first; the rows are only passed to each, never stored, and the
    // statement binds no values.
    close();
    if (!m_connection || !m_connection->isOpen())
        return false;
    Statement statement(m_connection->handle(), sql);
    if (!statement.isValid()) {
        m_connection->recordFailure();
        return false;
    }
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        each(sqlite3_column_int64(statement.handle(), 0));
    if (rc != SQLITE_DONE) {
        m_connection->recordFailure();
        return false;
    }
    return true;
}

int Recordset::columnIndex(QStringView column) const {
    const QStringList &columns = m_result->columns();
    const int count = static_cast<int>(columns.size());
    // Callers read the columns of a row in order: try the one after the last hit first.
    for (int i = 0; i < count; ++i) {
        // After a hit at column 2 of 5, the search checks 3, 4, 0, 1, 2, so reading a row's
        // columns in order hits at the first compare.
        const int c = (m_lastColumn + 1 + i) % count;
        if (columns.at(c) == column) {
            m_lastColumn = c;
            return c;
        }
    }
    // Only when no name matches exactly; this hit does not move the starting point.
    for (int c = 0; c < count; ++c) {
        if (columns.at(c).compare(column, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

bool Recordset::readText(QStringView column, QString &value) const {
    const int c = columnIndex(column);
    // False for a missing column or with no current row; value is then left as it was.
    if (c < 0 || endReached())
        return false;
    value = textAt(m_row, c);
    return true;
}

bool Recordset::readInteger(QStringView column, qint64 &value) const {
    const int c = columnIndex(column);
    if (c < 0 || endReached())
        return false;
    // A NULL reads as 0, and so does a text that is no whole number.
    value = m_result->isNull(m_row, c) ? 0 : textAt(m_row, c).toLongLong();
    return true;
}

QString Recordset::text(QStringView column) const {
    // Empty when the column is missing or no row is current.
    QString value;
    readText(column, value);
    return value;
}

qint64 Recordset::integer(QStringView column) const {
    qint64 value = 0;
    readInteger(column, value);
    return value;
}

bool Recordset::find(const QString &criteria, int) {
    // Criteria read as "column = value" or "column = 'value'": "名称 = '阿莫西林'" looks for 阿莫西林 in 名称.
    // The text after the first "=" is trimmed and one pair of single quotes stripped.
    const int equals = criteria.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    const QString column = criteria.left(equals).trimmed();
    QString wanted = criteria.mid(equals + 1).trimmed();
    if (wanted.size() >= 2 && wanted.startsWith(QLatin1Char('\'')) &&
        wanted.endsWith(QLatin1Char('\'')))
        wanted = wanted.mid(1, wanted.size() - 2);
    const int c = columnIndex(column);
    if (c < 0)
        return false;
    const int rows = m_result->rowCount();
    // The map from cell texts to rows is built once per column and kept until another column is
    // searched or the recordset closes. NULL cells are left out, so they are never found.
    if (m_findColumn != c) {
        m_findRows.clear();
        m_findRows.reserve(static_cast<size_t>(rows));
        // A text held by several rows keeps its first row.
        for (int row = 0; row < rows; ++row) {
            if (!m_result->isNull(row, c))
                m_findRows.emplace(m_result->bytesAt(row, c), row);
        }
        m_findColumn = c;
    }
    const QByteArray key = wanted.toUtf8();
    const auto found = m_findRows.find(std::string_view(key.constData(), size_t(key.size())));
    // With no match the cursor moves past the last row, so later reads fail.
    m_row = found == m_findRows.end() ? rows : found->second;
    return found != m_findRows.end();
}

bool Recordset::deleteCurrent(int) {
    // The row is deleted in the file by its ID value; the result read already still holds it. It
    // fails without an ID column, a current row or a remembered table.
    const int id = columnIndex(u"ID");
    if (!m_connection || endReached() || id < 0 || m_table.isEmpty())
        return false;
    return m_connection->execute(QStringLiteral("DELETE FROM ") + quotedName(m_table) +
                                     QStringLiteral(" WHERE ID = ?"),
                                 {textAt(m_row, id).toLongLong()});
}
