// SPDX-License-Identifier: MIT
// Answers message boxes and file dialogs in tests and records what they showed.
#pragma once

#include "clinic/platform/dialogs.h"

#include <QList>
#include <QStringList>

struct ShownMessage {
    QString text;
    QString title;
    bool withIcon = true;
};

class RecordingDialogs final : public DialogBackend {
public:
    RecordingDialogs() { Dialogs::setBackend(this); }
    ~RecordingDialogs() override { Dialogs::setBackend(nullptr); }

    void information(QWidget *, const QString &text, const QString &title) override {
        messages.append({text, title, true});
    }
    void plainMessage(QWidget *, const QString &text, const QString &title) override {
        messages.append({text, title, false});
    }
    QString openFileName(QWidget *, const QString &caption, const QString &) override {
        fileCaptions << caption;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &,
                         const QString &) override {
        fileCaptions << caption;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }

    QStringList texts() const {
        QStringList all;
        for (const auto &m : messages)
            all << m.text;
        return all;
    }

    QList<ShownMessage> messages;
    QStringList fileAnswers;  // answers of the next file dialogs, in order; empty = cancel
    QStringList fileCaptions;
};
