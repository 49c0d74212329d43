// SPDX-License-Identifier: MIT
// Typing into a control key by key, Chinese included.
#pragma once

#include <QLineEdit>
#include <QTest>

// Types the text as an input method commits Chinese characters: one key event each.
inline void TypeText(QWidget *widget, const QString &text) {
    for (QChar ch : text) {
        if (ch == u'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Selects the box's text, deletes it and types the new text.
inline void ReplaceText(QLineEdit *box, const QString &text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    TypeText(box, text);
}
