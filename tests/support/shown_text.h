// SPDX-License-Identifier: MIT
// What a control shows as its caption or text, for the window inventory tests.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

inline QString shownText(const QWidget *control) {
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *box = qobject_cast<const QComboBox *>(control))
        return box->currentText();
    if (auto *multiLine = qobject_cast<const QPlainTextEdit *>(control))
        return multiLine->toPlainText();
    return QString();
}
