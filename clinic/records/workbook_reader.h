// SPDX-License-Identifier: MIT
// Reads the active worksheet of an .xlsx or .xls workbook as cell texts; no widgets.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The cells of one worksheet that hold a value, as the texts a spreadsheet gives for them:
// integers without a decimal point, other numbers in at most 15 significant digits, dates as
// year/month/day, booleans TRUE/FALSE. Rows and columns count from 1.
class WorksheetCells final {
public:
    QString text(int row, int column) const { return m_cells.value(key(row, column)); }
    // The last row and column holding a value; 0 for an empty sheet.
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }
    qsizetype cellCount() const { return m_cells.size(); }
    // The numbers of the rows holding a value, ascending.
    QList<int> rows() const;

    // An empty text clears the cell (the bounds stay where they are).
    void setText(int row, int column, const QString &text);
    void reserve(qsizetype cells) { m_cells.reserve(cells); }

private:
    static quint64 key(int row, int column) {
        return (quint64(quint32(row)) << 32) | quint32(column);
    }

    QHash<quint64, QString> m_cells;
    int m_lastRow = 0;
    int m_lastColumn = 0;
};

// Bounds that keep a hostile or damaged file from taking unbounded memory or time.
struct WorkbookLimits {
    int columns = 16384;         // cells right of this column are not kept
    qsizetype cells = 2'000'000; // more kept cells than this refuse the sheet
    // The bytes of an .xls file, or of all parts of an .xlsx together once inflated. What a
    // read holds stays within a few times this.
    qsizetype bytes = qsizetype(64) << 20;
};

struct WorkbookRead {
    WorksheetCells cells;
    QString error; // why the file could not be read, for the user; empty when it was read
    bool ok() const { return error.isEmpty(); }
};

// Decides the format by the file's content, not its name: a ZIP package (.xlsx), an OLE2
// compound file with a "Workbook" or "Book" stream, or a bare BIFF stream.
WorkbookRead readWorkbook(const QString &fileName, const WorkbookLimits &limits = {});
