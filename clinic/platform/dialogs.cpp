// SPDX-License-Identifier: MIT
#include "clinic/platform/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

class QtDialogs final : public DialogBackend {
public:
    void information(QWidget *parent, const QString &text, const QString &title) override {
        QMessageBox::information(parent, title, text);
    }
    void plainMessage(QWidget *parent, const QString &text, const QString &title) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box.exec();
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &folder) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                         const QString &filter, const QString &defaultSuffix) override {
        QFileDialog dialog(parent, caption, fileName, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    }
};

DialogBackend *qtBackend() {
    static QtDialogs qtDialogs;
    return &qtDialogs;
}

DialogBackend *g_backend = nullptr;

DialogBackend &backend() { return g_backend ? *g_backend : *qtBackend(); }

} // namespace

namespace Dialogs {

void information(QWidget *parent, const QString &text, const QString &title) {
    backend().information(parent, text, title);
}

void plainMessage(QWidget *parent, const QString &text, const QString &title) {
    backend().plainMessage(parent, text, title);
}

QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                     const QString &folder) {
    return backend().openFileName(parent, caption, filter, folder);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                     const QString &filter, const QString &defaultSuffix) {
    return backend().saveFileName(parent, caption, fileName, filter, defaultSuffix);
}

void setBackend(DialogBackend *replacement) { g_backend = replacement; }

} // namespace Dialogs
