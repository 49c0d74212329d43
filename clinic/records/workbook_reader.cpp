// SPDX-License-Identifier: MIT
#include "clinic/records/workbook_reader.h"

#include "clinic/records/biff_reader.h"
#include "clinic/records/compound_file.h"
#include "clinic/records/workbook_errors.h"
#include "clinic/records/xlsx_reader.h"

#include <QFile>

#include <algorithm>

// An empty text removes the cell but does not shrink the bounds. For example, setting (5,3) and
// then clearing it leaves lastRow at 5.
void WorksheetCells::setText(int row, int column, const QString &text) {
    if (text.isEmpty()) {
        m_cells.remove(key(row, column));
        return;
    }
    m_cells.insert(key(row, column), text);
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column);
}

// The row is the key's high 32 bits. Sorting and then std::unique yield each row once; cells
// (2,1), (2,4) and (1,1) give [1, 2].
QList<int> WorksheetCells::rows() const {
    QList<int> rows;
    rows.reserve(m_cells.size());
    for (auto cell = m_cells.keyBegin(); cell != m_cells.keyEnd(); ++cell)
        rows << int(*cell >> 32);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

namespace {

WorkbookRead failed(const QString &error) {
    return {WorksheetCells(), error};
}

// The first stream found wins, so "Workbook" is preferred over "Book". A listed stream that cannot
// be read counts as damage.
WorkbookRead readCompoundFile(const QByteArray &bytes, const WorkbookLimits &limits) {
    CompoundFile file;
    if (!file.open(bytes))
        return failed(WorkbookError::damaged());
    // Excel 97 and later name the stream "Workbook", Excel 5 and 95 "Book".
    for (const QString &name : {QStringLiteral("Workbook"), QStringLiteral("Book")}) {
        if (!file.streamNames().contains(name, Qt::CaseInsensitive))
            continue;
        const auto stream = file.stream(name);
        return stream ? readBiff(*stream, limits) : failed(WorkbookError::damaged());
    }
    // An .xlsx saved with a password is a compound file around the encrypted package.
    if (file.streamNames().contains(QStringLiteral("EncryptedPackage"), Qt::CaseInsensitive))
        return failed(WorkbookError::encrypted());
    return failed(WorkbookError::notWorkbook());
}

} // namespace

// peek reads the 8-byte signature without moving the position. A ZIP signature closes the file and
// hands only the name to readXlsx. The size bound is checked before readAll, so a file over
// limits.bytes is never loaded.
WorkbookRead readWorkbook(const QString &fileName, const WorkbookLimits &limits) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failed(WorkbookError::cannotOpen());
    const QByteArray head = file.peek(8);
    if (head.startsWith("PK\x03\x04")) {
        file.close();
        return readXlsx(fileName, limits);
    }
    if (!CompoundFile::hasSignature(head) && !startsWithBiffBof(head))
        return failed(WorkbookError::notWorkbook());
    if (file.size() > limits.bytes)
        return failed(WorkbookError::tooLarge());
    const QByteArray bytes = file.readAll();
    // A read shorter than the reported size is treated like a file that cannot be opened.
    if (bytes.size() != file.size())
        return failed(WorkbookError::cannotOpen());
    return CompoundFile::hasSignature(bytes) ? readCompoundFile(bytes, limits)
                                             : readBiff(bytes, limits);
}
