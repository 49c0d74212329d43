// SPDX-License-Identifier: MIT
// The clinic's settings.
#pragma once

#include "clinic/ui/work_window.h"

class SettingsWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit SettingsWindow(WorkWindowHost &host);
};
