// SPDX-License-Identifier: MIT
#include "clinic/main/work_window.h"

#include "clinic/main/main_window.h"
#include "clinic/util/window_helpers.h"

#include <QLabel>

WorkWindow::WorkWindow(MainWindow &main)
    : QWidget(nullptr, Qt::FramelessWindowHint), m_main(main), 数据库连接1(main.数据库连接1),
      记录集1(main.记录集1) {
    // Closing the window deletes it, so each opening builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Width, Height);
    QWidget *area = main.标签_父;
    // For example, a content area 1200 wide gives (1200 - 1300) / 2.0 = -50, so the window
    // overhangs 50 pixels on each side.
    const int left = static_cast<int>((area->width() - Width) / 2.0);
    const int top = static_cast<int>((area->height() - Height) / 2.0);
    SetRoundedWindowRegion(this, 10, 10);
    setParent(area);
    move(left, top);
}
