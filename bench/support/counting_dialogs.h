// SPDX-License-Identifier: MIT
// Answers message boxes and file dialogs during a benchmark: a box would stop the run, so
// the boxes are counted instead, and file dialogs give the preset answer.
#pragma once

#include "clinic/platform/dialogs.h"

class CountingDialogs final : public DialogBackend {
public:
    void information(QWidget *, const QString &, const QString &) override { ++shown; }
    void plainMessage(QWidget *, const QString &, const QString &) override { ++shown; }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override {
        return fileAnswer;
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &,
                         const QString &) override {
        return fileAnswer;
    }

    int shown = 0;
    QString fileAnswer; // empty: the dialog is cancelled
};
