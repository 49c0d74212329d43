// SPDX-License-Identifier: MIT
// A report-style list: titled columns of texts, one selected row and, when asked for, a tick
// box in every row, over a light model that stays fast with hundreds of thousands of rows.
#pragma once

#include "clinic/data/recordset.h"

#include <QList>
#include <QStringList>
#include <QTableView>

#include <functional>

class ReportModel;

struct ReportColumn {
    enum Content { Text, Number };
    QString title;
    int width = 0; // 0: the column is not visible
    // A number column widens to show its whole value; a text may end in "…".
    Content content = Text;
};

class ReportList final : public QTableView {
    Q_OBJECT

public:
    enum TickBoxes { WithoutTickBoxes, WithTickBoxes };

    // With tick boxes, each row shows its box in the first column.
    explicit ReportList(const QList<ReportColumn> &columns, QWidget *parent = nullptr,
                        TickBoxes tickBoxes = WithoutTickBoxes);

    int rowCount() const;
    int columnCount() const;

    // Every fill and clearRows() leave all rows unticked; addRow() adds an unticked row.
    void clearRows();
    // Appends an empty row and gives its index.
    int addRow();
    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;
    // Replaces every row at once: the cells row after row, columnCount() to a row.
    void setRows(QStringList cells);
    // Shows rows of a query result without copying them: list column i shows the result's
    // column columns[i] (-1: empty), list row r shows the result's row rows[r].
    void setRows(std::shared_ptr<const ResultTable> table, QList<int> columns,
                 std::vector<int> rows);
    // Rows read as the view needs them: fetch(first, count) gives a result holding the rows
    // first to first + count - 1 (fewer at the end), and list column i shows its column
    // columns[i]. The row count is known at once; a read row is kept until reloadRow() or the
    // next fill. A fetch that gives null could not read its rows: they show empty, no other
    // rows are read meanwhile, and all are read again when the user next scrolls or clicks the
    // list.
    using RowFetch = std::function<std::shared_ptr<const ResultTable>(int first, int count)>;
    void setLazyRows(int rowCount, QList<int> columns, RowFetch fetch);
    // False for a row of a lazy list that could not be read.
    bool isRowRead(int row) const;
    // Reads the ticked rows not read yet, those that could not be read before included; false
    // when one still cannot be read.
    bool readTickedRows();
    // Shows the row as stored now: a lazy list reads it again, other lists repaint it.
    void reloadRow(int row);

    // A row outside the list reads as not ticked and takes no tick. The user ticks a row by
    // clicking its box.
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    void setAllTicked(bool ticked);

    // -1 when no row is selected; setSelectedRow(-1) clears the selection.
    int selectedRow() const;
    void setSelectedRow(int row);
    void scrollToRow(int row);

signals:
    // The user selected a row with the mouse.
    void rowClicked(int row);

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fitRowHeight();
    // Rows that could not be read are tried again, and the rows on the screen painted again:
    // a scroll paints only the rows it brings into view.
    void readUnreadRowsAgain();

    ReportModel *m_model;
};
