// SPDX-License-Identifier: MIT
// Pressing into a field with the mouse, as a user does to put the cursor there.
#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>

inline void pressIn(QWidget *field) {
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(5, 5));
}
