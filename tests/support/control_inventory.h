// SPDX-License-Identifier: MIT
// Reads a row of a window's control inventory: a data table whose "name" column holds a
// control's object name and whose "geometry" column holds where the control stands. The
// table's other columns (kind, caption, font ...) are the test's own.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

struct InventoryRow {
    QString name;
    QRect geometry;
};

template <typename T> T inventoryColumn(const char *column) {
    return *static_cast<T *>(QTest::qData(column, qMetaTypeId<T>()));
}

// The current data row's control name and geometry.
inline InventoryRow inventoryRow() {
    return {inventoryColumn<QString>("name"), inventoryColumn<QRect>("geometry")};
}

// Where a control stands within one of its ancestors (a tab control, a window).
inline QRect placeWithin(const QWidget *control, const QWidget *ancestor) {
    return QRect(control->mapTo(ancestor, QPoint(0, 0)), control->size());
}
