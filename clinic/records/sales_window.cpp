// SPDX-License-Identifier: MIT
#include "clinic/records/sales_window.h"

SalesWindow::SalesWindow(WorkWindowHost &host) : WorkWindow(host) {
    setObjectName(QStringLiteral("SalesWindow"));
}
