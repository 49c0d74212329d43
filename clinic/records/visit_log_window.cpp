// SPDX-License-Identifier: MIT
#include "clinic/records/visit_log_window.h"

VisitLogWindow::VisitLogWindow(WorkWindowHost &host) : WorkWindow(host) {
    setObjectName(QStringLiteral("VisitLogWindow"));
}
