// SPDX-License-Identifier: MIT
#include "clinic/desk/prescription_window.h"

PrescriptionWindow::PrescriptionWindow(MainWindow &main) : WorkWindow(main) { setObjectName(QStringLiteral("PrescriptionWindow")); }
