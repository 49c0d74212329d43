// SPDX-License-Identifier: MIT
// The patient form: the sex toggle.
#include "clinic/desk/event_hooks.h"
#include "clinic/desk/prescription_window.h"

#include <QLineEdit>

void PrescriptionWindow::setupForm() {
    // A double click in the sex box switches its text, so the sex can be set without typing.
    OnDoubleClick(编辑框_姓别, [this] { ToggleSex(); });
}

void PrescriptionWindow::ToggleSex() {
    // Only "男" becomes "女"; any other text, an empty box included, becomes "男".
    编辑框_姓别->setText(编辑框_姓别->text() == QStringLiteral("男") ? QStringLiteral("女")
                                                                     : QStringLiteral("男"));
}
