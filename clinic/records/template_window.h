// SPDX-License-Identifier: MIT
// Templates and the two lookup lists.
#pragma once

#include "clinic/ui/work_window.h"

class TemplateWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit TemplateWindow(WorkWindowHost &host);
};
