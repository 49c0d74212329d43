// SPDX-License-Identifier: MIT
// The entries a list offers, in order: an item list or a combo box.
#pragma once

#include <QStringList>

template <typename List> QStringList itemsOf(const List *list) {
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->itemText(row);
    return items;
}
