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
    SetRoundedWindowRegion(this, 10, 10);
    host.embedWorkWindow(this);
}
