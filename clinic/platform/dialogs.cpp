// SPDX-License-Identifier: MIT
#include "clinic/platform/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Room the window manager's frame takes from a title bar: the icon, the buttons, the edges.
constexpr int kTitleBarButtonsRoom = 160;

// A box fits its text; a short text under a longer title would leave the title bar too
// narrow and the window manager would cut the title short. The box is kept wide enough for
// the whole title, which is the program's name when the box has none.
void showMessage(QMessageBox::Icon icon, QWidget *parent, const QString &text,
                 const QString &title) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    const QString shownTitle = title.isEmpty() ? QCoreApplication::applicationName() : title;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int titleWidth =
        QFontMetrics(titleFont).horizontalAdvance(shownTitle) + kTitleBarButtonsRoom;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

class QtDialogs final : public DialogBackend {
public:
    void information(QWidget *parent, const QString &text, const QString &title) override {
        showMessage(QMessageBox::Information, parent, text, title);
    }
    void plainMessage(QWidget *parent, const QString &text, const QString &title) override {
        showMessage(QMessageBox::NoIcon, parent, text, title);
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

DialogBackend &backend() {
    return g_backend ? *g_backend : *qtBackend();
}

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

void setBackend(DialogBackend *replacement) {
    g_backend = replacement;
}

} // namespace Dialogs
