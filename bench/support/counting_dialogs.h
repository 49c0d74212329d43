// SPDX-License-Identifier: MIT
// Answers message boxes in a benchmark, which would otherwise stop the run, and counts them.
#pragma once

#include "clinic/platform/dialogs.h"

class CountingDialogs final : public DialogBackend {
public:
    void information(QWidget *, const QString &text, const QString &) override { shown(text); }
    void plainMessage(QWidget *, const QString &text, const QString &) override { shown(text); }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }

    int count = 0;
    QString lastText;

private:
    void shown(const QString &text) {
        ++count;
        lastText = text;
    }
};
