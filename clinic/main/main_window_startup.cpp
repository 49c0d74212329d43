// SPDX-License-Identifier: MIT
// MainWindow's creation handler: the start-up sequence up to the login window.
#include "clinic/main/login_window.h"
#include "clinic/main/main_window.h"
#include "clinic/main/update_check.h"
#include "clinic/main/work_area.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/app_globals.h"
#include "clinic/util/window_helpers.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

bool MainWindow::runStartupSequence() {
    return !handOverToUpdater() && startClinic();
}

bool MainWindow::handOverToUpdater() {
    UpdateCheck::repairInterruptedUpdate();
    UpdateCheck::writeUpdaterIfMissing();
    if (UpdateCheck::startedByUpdater() || UpdateCheck::versionIsCurrent())
        return false;
    // An updater that cannot be started (not executable, a folder the user may not write)
    // would otherwise close the clinic at every start without a word.
    QString reason;
    if (!UpdateCheck::startUpdater(reason)) {
        Dialogs::information(this, QStringLiteral("无法启动升级程序：") + reason);
        return false;
    }
    close();
    return true;
}

bool MainWindow::startClinic() {
    if (!openDatabase()) {
        // A file that another copy still holds is no broken link: the next start may succeed.
        Dialogs::information(this,
                             数据库连接1.lastFailureWasBusy()
                                 ? Connection::BusyMessage
                                 : QStringLiteral("数据库链接失败：") + 数据库连接1.lastError());
        close();
        return false;
    }
    setWindowTitle(ProductTitle);
    透明标签1->setText(ProductTitle);
    layOutToScreen();
    show();
    auto *login = new LoginWindow(*this);
    login->show();
    return true;
}

void MainWindow::layOutToScreen() {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    resize(screen);
    标签_父->resize(width() - 标签_父->x(), height() - 标签_父->y());
    m_workArea->fitContentArea(navigationCover());
    图片框_父窗口->resize(width(), 图片框_父窗口->height());
    标签_退出->move(width() - 180, 标签_退出->y());
    AppGlobals::SelectedNavWindowId = this;
    AppGlobals::SelectedNavLabelId = 标签_父;
    for (const NavLabel &nav : m_navLabels)
        SetRoundedWindowRegion(nav.label, 20, 20);
}
