// SPDX-License-Identifier: MIT
// Picking an entry of an item list with the mouse, as a user does.
#pragma once

#include "clinic/ui/item_list_box.h"

#include <QTest>

// Clicks and double-clicks the first entry with the given text; false when none has it.
inline bool doubleClickItem(ItemListBox *list, const QString &text) {
    for (int row = 0; row < list->count(); ++row) {
        if (list->itemText(row) != text)
            continue;
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return true;
    }
    return false;
}
