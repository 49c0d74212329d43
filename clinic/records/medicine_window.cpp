// SPDX-License-Identifier: MIT
#include "clinic/records/medicine_window.h"

MedicineWindow::MedicineWindow(MainWindow &main) : WorkWindow(main) { setObjectName(QStringLiteral("MedicineWindow")); }
