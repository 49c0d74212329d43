// SPDX-License-Identifier: MIT
#include "clinic/ui/work_window.h"

#include "clinic/util/window_helpers.h"

#include <QApplication>

WorkWindow::WorkWindow(WorkWindowHost &host)
    : QWidget(nullptr, Qt::FramelessWindowHint), m_host(host), 数据库连接1(host.connection()),
      记录集1(host.recordset()) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own: it paints its background over the content area and takes none of
    // the content area's colours.
    QPalette own = QApplication::palette();
    own.setResolveMask(~QPalette::ResolveMask(0));
    setPalette(own);
    setAutoFillBackground(true);
    resize(Width, Height);
    QWidget *area = host.contentArea();
    const int left = static_cast<int>((area->width() - Width) / 2.0);
    const int top = static_cast<int>((area->height() - Height) / 2.0);
    SetRoundedWindowRegion(this, 10, 10);
    setParent(area);
    move(left, top);
}
