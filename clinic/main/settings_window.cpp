// SPDX-License-Identifier: MIT
#include "clinic/main/settings_window.h"

SettingsWindow::SettingsWindow(WorkWindowHost &host) : WorkWindow(host) {
    setObjectName(QStringLiteral("SettingsWindow"));
}
