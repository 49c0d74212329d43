// SPDX-License-Identifier: MIT
// Answers message boxes in a benchmark, which would otherwise stop the run, and counts them;
// file dialogs give the preset answer.
#pragma once

#include "clinic/platform/dialogs.h"

class CountingDialogs final : public DialogBackend {
public:
    void information(QWidget *, const QString &text, const QString &) override { shown(text); }
    void plainMessage(QWidget *, const QString &text, const QString &) override { shown(text); }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override {
        return fileAnswer;
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &,
                         const QString &) override {
        return fileAnswer;
    }

    int count = 0;
    QString lastText;
    QString fileAnswer; // empty: the dialog is cancelled

private:
    void shown(const QString &text) {
        ++count;
        lastText = text;
    }
};
