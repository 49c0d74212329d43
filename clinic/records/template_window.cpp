// SPDX-License-Identifier: MIT
#include "clinic/records/template_window.h"

TemplateWindow::TemplateWindow(WorkWindowHost &host) : WorkWindow(host) {
    setObjectName(QStringLiteral("TemplateWindow"));
}
