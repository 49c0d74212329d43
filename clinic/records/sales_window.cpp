// SPDX-License-Identifier: MIT
#include "clinic/records/sales_window.h"

SalesWindow::SalesWindow(MainWindow &main) : WorkWindow(main) { setObjectName(QStringLiteral("SalesWindow")); }
