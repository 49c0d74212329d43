// SPDX-License-Identifier: MIT
// A list box over a light model of item texts with integer values.
#include "clinic/ui/item_list_box.h"

#include "clinic/ui/chunked_rows.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

// Items are either eager, in the parallel lists m_texts and m_values, or lazy, read through
// m_lazy; assign() and assignLazy() each drop the other kind, and rowCount() follows the lazy
// count whenever a fetch is set.
class ItemListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override {
        // A flat list: a valid parent has no children. A lazy list reports the count it was given,
        // whatever has been read so far.
        return parent.isValid() ? 0 : m_lazy.isSet() ? m_lazyCount : int(m_texts.size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole)
            return text(index.row());
        // Lazy items have no values, so only their display text is given.
        if (m_lazy.isSet())
            return {};
        if (role == Qt::UserRole)
            return m_values.at(index.row());
        return {};
    }

    void clear() { assign({}, {}); }

    void append(const QString &text, qint64 value) {
        const int row = int(m_texts.size());
        beginInsertRows({}, row, row);
        m_texts.append(text);
        m_values.append(value);
        endInsertRows();
    }

    void assign(QStringList texts, QList<qint64> values) {
        beginResetModel();
        m_lazy.clear();
        // Values are padded with 0 or cut to the number of texts, so each row has one; three texts
        // and one value v give v, 0, 0.
        values.resize(texts.size());
        m_texts = std::move(texts);
        m_values = std::move(values);
        endResetModel();
    }

    void assignLazy(int count, int textColumn, ChunkedRows::Fetch fetch) {
        beginResetModel();
        m_texts.clear();
        m_values.clear();
        m_lazy.set(std::move(fetch));
        m_lazyCount = count;
        m_textColumn = textColumn;
        endResetModel();
    }

    bool isRead(int row) const {
        // An eager row in range is always read; for a lazy row this call may fetch its chunk.
        return row >= 0 && row < rowCount() && (!m_lazy.isSet() || m_lazy.isRead(row));
    }
    bool retryUnread() { return m_lazy.retryUnread(); }

    QString text(int row) const {
        if (m_lazy.isSet())
            return row >= 0 && row < m_lazyCount ? m_lazy.text(row, m_textColumn) : QString();
        return row >= 0 && row < m_texts.size() ? m_texts[row] : QString();
    }
    // Values exist only for eager items; lazy rows and rows out of range give 0.
    qint64 value(int row) const { return row >= 0 && row < m_values.size() ? m_values[row] : 0; }

private:
    QStringList m_texts;
    QList<qint64> m_values;
    // Items read a chunk at a time as the view shows them: their text is a column of the
    // chunk's result, and their value 0.
    ChunkedRows m_lazy;
    int m_lazyCount = 0;
    int m_textColumn = 0;
};

ItemListBox::ItemListBox(QWidget *parent) : QListView(parent), m_model(new ItemListModel(this)) {
    setModel(m_model);
    // Telling the view that every item has one size lets it lay out a long list without measuring
    // each item.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection, not the current item: a view that takes the keyboard focus makes its
    // first item current without selecting it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                // highlightNext() sets m_highlighting, so its moves are not announced; a selection
                // by the user or by setSelectedRow() is.
                if (!selected.isEmpty() && !m_highlighting)
                    emit selectedRowChanged(selected.indexes().first().row());
            });
    // Items that could not be read are read again when the list is scrolled, and every item
    // on the screen is painted again, not only those the scroll brought into view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The viewport is repainted only when a read had failed, so a plain scroll costs no extra
        // paint.
        if (m_model->retryUnread())
            viewport()->update();
    });
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex &index) { emit itemDoubleClicked(index.row()); });
}

void ItemListBox::clear() {
    m_model->clear();
}

void ItemListBox::addItem(const QString &text, qint64 value) {
    m_model->append(text, value);
}

void ItemListBox::setItems(QStringList texts, QList<qint64> values) {
    m_model->assign(std::move(texts), std::move(values));
}

void ItemListBox::setLazyItems(int count, int textColumn, ChunkedRows::Fetch fetch) {
    m_model->assignLazy(count, textColumn, std::move(fetch));
}

bool ItemListBox::isItemRead(int row) const {
    return m_model->isRead(row);
}

int ItemListBox::count() const {
    return m_model->rowCount();
}

QString ItemListBox::itemText(int row) const {
    return m_model->text(row);
}

qint64 ItemListBox::itemValue(int row) const {
    return m_model->value(row);
}

int ItemListBox::selectedRow() const {
    const QModelIndex current = selectionModel()->currentIndex();
    // A current index left unselected, as after the list takes the focus, counts as no selection
    // and gives -1.
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void ItemListBox::setSelectedRow(int row) {
    // Any row out of range, -1 included, clears the selection.
    if (row < 0 || row >= count()) {
        selectionModel()->clear();
        return;
    }
    // Outside NoSelection mode, making the row current also selects it, so selectedRowChanged is
    // emitted.
    setCurrentIndex(m_model->index(row));
}

void ItemListBox::highlightNext(int steps) {
    if (count() == 0)
        return;
    const int from = selectedRow();
    // With nothing selected a step forward starts at the first row and one back at the last;
    // otherwise the target is clamped: 10 items, row 8 and 5 steps give row 9.
    const int row =
        from < 0 ? (steps > 0 ? 0 : count() - 1) : std::clamp(from + steps, 0, count() - 1);
    m_highlighting = true;
    setCurrentIndex(m_model->index(row));
    m_highlighting = false;
    // Scrolling the row into view can move the scroll bar, which retries reads that had failed.
    scrollTo(m_model->index(row));
}

void ItemListBox::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on a selected row acts as a double click and is consumed; without a selection the key
    // goes to the list view as usual.
    if (enter && selectedRow() >= 0) {
        emit itemDoubleClicked(selectedRow());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
