// SPDX-License-Identifier: MIT
#include "clinic/main/settings_window.h"

SettingsWindow::SettingsWindow(MainWindow &main) : WorkWindow(main) { setObjectName(QStringLiteral("SettingsWindow")); }
