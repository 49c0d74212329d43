// SPDX-License-Identifier: MIT
// The medicine catalogue.
#pragma once

#include "clinic/ui/work_window.h"

class MedicineWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit MedicineWindow(WorkWindowHost &host);
};
