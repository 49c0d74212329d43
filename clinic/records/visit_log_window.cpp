// SPDX-License-Identifier: MIT
#include "clinic/records/visit_log_window.h"

VisitLogWindow::VisitLogWindow(MainWindow &main) : WorkWindow(main) { setObjectName(QStringLiteral("VisitLogWindow")); }
