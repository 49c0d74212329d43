// SPDX-License-Identifier: MIT
// The patient form: the sex toggle and the sheet's mouse moves.
#include "clinic/desk/prescription_window.h"
#include "clinic/ui/drawing_board.h"
#include "clinic/ui/event_hooks.h"
#include "clinic/ui/item_list_box.h"

#include <QLineEdit>

void PrescriptionWindow::setupForm() {
    OnDoubleClick(编辑框_姓别, [this] { ToggleSex(); });
    connect(画板1, &DrawingBoard::bareMouseMoved, this, [this](QPoint at) {
        if (列表框_弹出下拉->isVisible() && !pickListPassage().contains(at))
            HidePickList();
    });
}

void PrescriptionWindow::ToggleSex() {
    编辑框_姓别->setText(编辑框_姓别->text() == QStringLiteral("男") ? QStringLiteral("女")
                                                                     : QStringLiteral("男"));
}
