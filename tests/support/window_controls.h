// SPDX-License-Identifier: MIT
// Finding a window's controls by object name and clicking its buttons, as the tests do.
#pragma once

#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

// The window's control of that kind and object name; a warning names a control not found.
template <typename T> T *control(const QWidget *window, const QString &name) {
    T *found = window->findChild<T *>(name);
    if (found == nullptr)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// Clicks the window's push button of that object name with the mouse.
inline void clickButton(const QWidget *window, const QString &name) {
    QPushButton *button = control<QPushButton>(window, name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}
