// SPDX-License-Identifier: MIT
// The visit log.
#pragma once

#include "clinic/ui/work_window.h"

class VisitLogWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit VisitLogWindow(WorkWindowHost &host);
};
