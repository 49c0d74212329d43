// SPDX-License-Identifier: MIT
#include "clinic/records/medicine_window.h"

MedicineWindow::MedicineWindow(WorkWindowHost &host) : WorkWindow(host) {
    setObjectName(QStringLiteral("MedicineWindow"));
}
