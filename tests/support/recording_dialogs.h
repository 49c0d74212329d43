// SPDX-License-Identifier: MIT
// Answers message boxes and file dialogs in tests and records what they showed.
#pragma once

#include "clinic/platform/dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

// A save dialog as it was set up.
struct ShownSaveDialog {
    QString caption;
    QString fileName;
    QString filter;
    QString defaultSuffix;
};

// An open dialog as it was set up.
struct ShownOpenDialog {
    QString caption;
    QString filter;
    QString folder;
};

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
        if (whenShown)
            whenShown();
    }
    void plainMessage(QWidget *, const QString &text, const QString &title) override {
        messages.append({text, title, false});
    }
    QString openFileName(QWidget *, const QString &caption, const QString &filter,
                         const QString &folder) override {
        fileCaptions << caption;
        openDialogs.append({caption, filter, folder});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &fileName,
                         const QString &filter, const QString &defaultSuffix) override {
        fileCaptions << caption;
        saveDialogs.append({caption, fileName, filter, defaultSuffix});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }

    QStringList texts() const {
        QStringList all;
        for (const auto &m : messages)
            all << m.text;
        return all;
    }

    QList<ShownMessage> messages;
    // Runs as each information message shows, to look at the screen behind it.
    std::function<void()> whenShown;
    QStringList fileAnswers; // answers of the next file dialogs, in order; empty = cancel
    QStringList fileCaptions;
    QList<ShownSaveDialog> saveDialogs;
    QList<ShownOpenDialog> openDialogs;
};
