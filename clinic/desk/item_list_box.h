// SPDX-License-Identifier: MIT
// A list box: item texts, each with an integer value, over a light model that stays fast
// with hundreds of thousands of items.
#pragma once

#include "clinic/desk/chunked_rows.h"

#include <QList>
#include <QListView>
#include <QStringList>

class ItemListModel;

class ItemListBox final : public QListView {
    Q_OBJECT

public:
    explicit ItemListBox(QWidget *parent = nullptr);

    void clear();
    void addItem(const QString &text, qint64 value = 0);
    // Replaces every item at once; missing values are 0.
    void setItems(QStringList texts, QList<qint64> values = {});
    // Items read as the list shows them: the text of item r is column textColumn of row r of
    // the fetched rows (a null fetch shows the items empty until the list is next scrolled).
    void setLazyItems(int count, int textColumn, ChunkedRows::Fetch fetch);
    // False for an item of a lazy list that could not be read.
    bool isItemRead(int row) const;

    int count() const;
    QString itemText(int row) const;
    qint64 itemValue(int row) const;
    // -1 when no item is selected.
    int selectedRow() const;
    void setSelectedRow(int row);
    // Selects the item row steps away from the selected one (the first or the last when none
    // is), kept inside the list and scrolled into view, without a selectedRowChanged: a
    // highlight that the keys move before an item is taken.
    void highlightNext(int steps);

signals:
    // The selection moved to another item (by the user or by setSelectedRow).
    void selectedRowChanged(int row);
    // A double-click on an item, or Return on the selected one.
    void itemDoubleClicked(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ItemListModel *m_model;
    bool m_highlighting = false;
};
