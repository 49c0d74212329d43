// SPDX-License-Identifier: MIT
#include "clinic/records/template_window.h"

TemplateWindow::TemplateWindow(MainWindow &main) : WorkWindow(main) { setObjectName(QStringLiteral("TemplateWindow")); }
