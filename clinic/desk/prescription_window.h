// SPDX-License-Identifier: MIT
// The prescription desk: a visit's form, pricing, settlement, saving and printing.
#pragma once

#include "clinic/main/work_window.h"

class PrescriptionWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit PrescriptionWindow(MainWindow &main);
};
