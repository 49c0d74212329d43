// SPDX-License-Identifier: MIT
#include "clinic/ui/report_list.h"

#include "clinic/ui/chunked_rows.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

// Rows come from one source at a time: flat cells kept row by row with one entry per title, a
// shared query result seen through a column map and a row map, or a lazy fetch; each setRows() and
// setLazyRows() drops the others, and any change of cells or rows first turns the rows into flat
// cells.
class ReportModel final : public QAbstractTableModel {
public:
    ReportModel(QStringList titles, bool tickBoxes, QObject *parent)
        : QAbstractTableModel(parent), m_titles(std::move(titles)), m_tickBoxes(tickBoxes) {}

    int rowCount(const QModelIndex &parent = {}) const override {
        // A flat table: a valid parent has no children.
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_titles.size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return cell(index.row(), index.column());
        // Only column 0 has a tick box, and only when the model was made with tick boxes.
        if (role == Qt::CheckStateRole && hasTickBox(index))
            return isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        return hasTickBox(index) ? flags | Qt::ItemIsUserCheckable : flags;
    }

    // A click on a row's tick box.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        if (role != Qt::CheckStateRole || !hasTickBox(index))
            return false;
        // The view sends the check state as an int; anything but Checked, a partial check
        // included, unticks the row.
        setTicked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Only the horizontal titles are given; the list's vertical header is hidden.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size())
            return m_titles.at(section);
        return {};
    }

    void setRows(QStringList cells) {
        beginResetModel();
        dropLazyRows();
        m_table.reset();
        // Cells that do not fill a whole row are dropped: with 3 titles, 10 cells keep 9 and make
        // 3 rows.
        cells.resize(cells.size() - cells.size() % m_titles.size());
        m_rows = int(cells.size() / m_titles.size());
        m_cells = std::move(cells);
        // Every row starts unticked; m_ticked holds one entry per row through every reset, added
        // row and copy.
        m_ticked.assign(size_t(m_rows), false);
        endResetModel();
    }

    void setRows(std::shared_ptr<const ResultTable> table, QList<int> columns,
                 std::vector<int> rows) {
        beginResetModel();
        dropLazyRows();
        m_cells.clear();
        m_table = std::move(table);
        m_tableColumns = std::move(columns);
        m_tableRows = std::move(rows);
        // The row map sets both the count and the order: rows {4, 1} show result row 4 and then
        // result row 1.
        m_rows = int(m_tableRows.size());
        m_ticked.assign(size_t(m_rows), false);
        endResetModel();
    }

    void setLazyRows(int rowCount, QList<int> columns, ReportList::RowFetch fetch) {
        beginResetModel();
        m_cells.clear();
        m_table.reset();
        m_tableColumns = std::move(columns);
        m_tableRows.clear();
        m_lazy.set(std::move(fetch));
        // The count is taken as given; no row is fetched until cell() asks for it.
        m_rows = rowCount;
        m_ticked.assign(size_t(m_rows), false);
        endResetModel();
    }

    void reloadRow(int row) {
        if (!contains(row, 0))
            return;
        // The row's whole chunk is dropped and read again at its next use, and the failure flag is
        // cleared; only this row is marked changed.
        m_lazy.forget(row);
        emit dataChanged(index(row, 0), index(row, int(m_titles.size()) - 1), {Qt::DisplayRole});
    }

    int addRow() {
        // The rows become flat cells first, every row read through cell(); in a lazy list that
        // fetches every chunk, and a row that cannot be read becomes empty cells.
        takeCellsFromTable();
        beginInsertRows({}, m_rows, m_rows);
        // The new row's cells are empty strings.
        m_cells.resize(m_cells.size() + m_titles.size());
        m_ticked.push_back(false);
        ++m_rows;
        endInsertRows();
        return m_rows - 1;
    }

    bool contains(int row, int column) const {
        return row >= 0 && row < m_rows && column >= 0 && column < m_titles.size();
    }

    void setCell(int row, int column, const QString &text) {
        if (!contains(row, column))
            return;
        takeCellsFromTable();
        // Flat cells are kept row by row: row 2, column 1 of 4 titles is entry 2 * 4 + 1 = 9.
        m_cells[row * m_titles.size() + column] = text;
        const QModelIndex changed = index(row, column);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }

    QString cell(int row, int column) const {
        if (!contains(row, column))
            return QString();
        // A list column without an entry in the column map reads as -1, which both sources below
        // answer with an empty text.
        const int source = column < m_tableColumns.size() ? m_tableColumns.at(column) : -1;
        if (m_lazy.isSet())
            return m_lazy.text(row, source);
        if (!m_table)
            return m_cells.at(row * m_titles.size() + column);
        // A mapped result row outside the result gives an empty text.
        const int tableRow = m_tableRows[size_t(row)];
        if (tableRow < 0 || tableRow >= m_table->rowCount())
            return QString();
        return chunkText(*m_table, tableRow, source);
    }

    bool isRead(int row) const {
        // In a lazy list this may fetch the row's chunk; with the other sources every row in range
        // counts as read.
        return contains(row, 0) && (!m_lazy.isSet() || m_lazy.isRead(row));
    }
    bool retryUnread() { return m_lazy.retryUnread(); }

    bool isTicked(int row) const { return row >= 0 && row < m_rows && m_ticked[size_t(row)]; }

    void setTicked(int row, bool ticked) {
        if (row < 0 || row >= m_rows)
            return;
        m_ticked[size_t(row)] = ticked;
        const QModelIndex changed = index(row, 0);
        emit dataChanged(changed, changed, {Qt::CheckStateRole});
    }

    void setAllTicked(bool ticked) {
        if (m_rows == 0)
            return;
        // One dataChanged covers the tick column from the first row to the last.
        std::fill(m_ticked.begin(), m_ticked.end(), ticked);
        emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::CheckStateRole});
    }

private:
    bool hasTickBox(const QModelIndex &index) const {
        return m_tickBoxes && index.isValid() && index.column() == 0;
    }

    static QString chunkText(const ResultTable &table, int row, int column) {
        // The row is not checked against 0 here, since cell() checks it before calling.
        if (column < 0 || column >= table.columnCount() || row >= table.rowCount())
            return QString();
        return table.textAt(row, column);
    }

    void dropLazyRows() { m_lazy.clear(); }

    // Rows shown from a query result become cells of their own before they are changed.
    void takeCellsFromTable() {
        // Flat cells are already the rows' own; nothing to copy.
        if (!m_table && !m_lazy.isSet())
            return;
        QStringList cells;
        cells.reserve(qsizetype(m_rows) * m_titles.size());
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_titles.size(); ++column)
                cells.append(cell(row, column));
        }
        m_cells = std::move(cells);
        // The query result and lazy source go only after the copy, since cell() reads through them
        // during it.
        m_table.reset();
        dropLazyRows();
    }

    QStringList m_titles;
    const bool m_tickBoxes;
    QStringList m_cells;
    // One flag per row, kept apart from the cells so that ticks survive when rows become flat
    // cells.
    std::vector<bool> m_ticked;
    // A query result shown as it is: list column -> result column, list row -> result row.
    std::shared_ptr<const ResultTable> m_table;
    QList<int> m_tableColumns;
    std::vector<int> m_tableRows;
    // A lazy list: its rows read a chunk at a time as the view asks for them.
    ChunkedRows m_lazy;
    int m_rows = 0;
};

namespace {
QStringList titlesOf(const QList<ReportColumn> &columns) {
    QStringList titles;
    for (const ReportColumn &column : columns)
        titles.append(column.title);
    return titles;
}

// Draws a number column's cells; a value wider than its column widens the column, so that
// a number is never cut short. Only the cells on screen are measured, as they are drawn.
class WholeNumberDelegate final : public QStyledItemDelegate {
public:
    explicit WholeNumberDelegate(QTableView *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The cell is drawn at the column's present width first, so a cut value shows cut until
        // the queued widening lays the view out again.
        QStyledItemDelegate::paint(painter, option, index);
        const int needed = sizeHint(option, index).width();
        const int column = index.column();
        // Columns only grow; a narrower value never shrinks one.
        if (needed <= m_view->columnWidth(column))
            return;
        // Not from within the paint: the new width lays the view out again.
        QMetaObject::invokeMethod(
            m_view,
            [view = QPointer<QTableView>(m_view), column, needed] {
                // The QPointer covers a view deleted before the queued call runs, and the width is
                // checked again since another cell may have widened the column meanwhile.
                if (view && view->columnWidth(column) < needed)
                    view->setColumnWidth(column, needed);
            },
            Qt::QueuedConnection);
    }

private:
    QTableView *m_view;
};
} // namespace

// The model is made with the list as its parent and is deleted with it.
ReportList::ReportList(const QList<ReportColumn> &columns, QWidget *parent, TickBoxes tickBoxes)
    : QTableView(parent),
      m_model(new ReportModel(titlesOf(columns), tickBoxes == WithTickBoxes, this)) {
    setModel(m_model);
    // A table view keeps no record per row: filling or growing a list of a million visits
    // costs no walk over its rows, which a tree view makes on every change.
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // Fixed rows keep the height fitRowHeight() gives; the user cannot drag a row taller.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Set once here and again by changeEvent() whenever the font changes.
    fitRowHeight();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Columns keep the widths given below; the last one does not stretch to fill the view.
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < columns.size(); ++i) {
        // A width of 0 hides the column; its cells stay in the model and cell() still gives them.
        if (columns[i].width == 0)
            setColumnHidden(i, true);
        else
            setColumnWidth(i, columns[i].width);
        // The delegate's parent is the list, which deletes it; each number column gets its own.
        if (columns[i].content == ReportColumn::Number)
            setItemDelegateForColumn(i, new WholeNumberDelegate(this));
    }
    // Scrolling counts as the user acting on the list, so chunks whose read failed are tried
    // again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportList::readUnreadRowsAgain);
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex &index) { emit rowClicked(index.row()); });
}

void ReportList::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    // The row height follows the new face's line height.
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

void ReportList::mousePressEvent(QMouseEvent *event) {
    // A press also counts as acting on the list, so failed reads are retried before the press is
    // handled.
    readUnreadRowsAgain();
    QTableView::mousePressEvent(event);
}

void ReportList::readUnreadRowsAgain() {
    // Repainted only when a read had failed; the paint fetches the missing chunks again.
    if (m_model->retryUnread())
        viewport()->update();
}

// One line of the list's face and a little room, as a report list's rows are.
void ReportList::fitRowHeight() {
    // The minimum goes to 0 first, so a small face's rows are not held taller than one line and 4
    // pixels; a face 16 pixels high gives rows 20 high.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

int ReportList::rowCount() const {
    return m_model->rowCount();
}

int ReportList::columnCount() const {
    return m_model->columnCount();
}

void ReportList::clearRows() {
    // No cells make zero rows and drop any query result or lazy source.
    m_model->setRows({});
}

int ReportList::addRow() {
    return m_model->addRow();
}

void ReportList::setCell(int row, int column, const QString &text) {
    m_model->setCell(row, column, text);
}

QString ReportList::cell(int row, int column) const {
    return m_model->cell(row, column);
}

void ReportList::setRows(QStringList cells) {
    m_model->setRows(std::move(cells));
}

void ReportList::setRows(std::shared_ptr<const ResultTable> table, QList<int> columns,
                         std::vector<int> rows) {
    m_model->setRows(std::move(table), std::move(columns), std::move(rows));
}

void ReportList::setLazyRows(int rowCount, QList<int> columns, RowFetch fetch) {
    m_model->setLazyRows(rowCount, std::move(columns), std::move(fetch));
}

bool ReportList::isRowRead(int row) const {
    return m_model->isRead(row);
}

bool ReportList::readTickedRows() {
    // Failed reads are retried first; false at the first ticked row that still cannot be read.
    readUnreadRowsAgain();
    for (int row = 0; row < rowCount(); ++row) {
        // isTicked() is asked first, so only ticked rows cause a read.
        if (isTicked(row) && !isRowRead(row))
            return false;
    }
    return true;
}

void ReportList::reloadRow(int row) {
    m_model->reloadRow(row);
}

bool ReportList::isTicked(int row) const {
    return m_model->isTicked(row);
}

void ReportList::setTicked(int row, bool ticked) {
    m_model->setTicked(row, ticked);
}

void ReportList::setAllTicked(bool ticked) {
    m_model->setAllTicked(ticked);
}

int ReportList::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // The first selected row, or -1 when none is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ReportList::setSelectedRow(int row) {
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect with Rows makes this row the only selection, across all its columns, as a
    // click does.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void ReportList::scrollToRow(int row) {
    // A row out of range is ignored.
    if (row >= 0 && row < rowCount())
        scrollTo(m_model->index(row, 0));
}
