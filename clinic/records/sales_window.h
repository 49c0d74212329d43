// SPDX-License-Identifier: MIT
// Statistics of visits and medicine use.
#pragma once

#include "clinic/ui/work_window.h"

class SalesWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit SalesWindow(WorkWindowHost &host);
};
