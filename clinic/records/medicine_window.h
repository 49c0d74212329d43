// SPDX-License-Identifier: MIT
// The medicine catalogue.
#pragma once

#include "clinic/main/work_window.h"

class MedicineWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit MedicineWindow(MainWindow &main);
};
