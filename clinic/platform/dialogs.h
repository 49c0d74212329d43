// SPDX-License-Identifier: MIT
// Message boxes and file dialogs. Every window asks through here, so that tests can answer
// them and read their texts.
#pragma once

#include <QString>

class QWidget;

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // An information box with an OK button; an empty title gives a box without one.
    virtual void information(QWidget *parent, const QString &text, const QString &title) = 0;
    // A box without icon.
    virtual void plainMessage(QWidget *parent, const QString &text, const QString &title) = 0;
    // The chosen file, or an empty text when the user cancels. The dialog starts in folder,
    // or where the toolkit chooses when it is empty.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &folder) = 0;
    // fileName is the proposed name; defaultSuffix (without its dot) is added to a chosen
    // name that has no suffix.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                                 const QString &filter, const QString &defaultSuffix) = 0;
};

namespace Dialogs {

void information(QWidget *parent, const QString &text, const QString &title = {});
void plainMessage(QWidget *parent, const QString &text, const QString &title = {});
QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                     const QString &folder = {});
QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                     const QString &filter, const QString &defaultSuffix = {});

// Replaces the Qt dialogs (nullptr restores them). The caller keeps ownership.
void setBackend(DialogBackend *backend);

} // namespace Dialogs
