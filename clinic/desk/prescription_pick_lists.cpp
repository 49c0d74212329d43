// SPDX-License-Identifier: MIT
// The desk's pick lists on the patient fields, and the past names they offer.
#include "clinic/desk/desk_pick_lists.h"
#include "clinic/desk/desk_visit_list.h"
#include "clinic/desk/drawing_board.h"
#include "clinic/desk/item_list_box.h"
#include "clinic/desk/prescription_window.h"

void PrescriptionWindow::setupPickLists() {
    // The pick lists share the popup list 列表框_弹出下拉 and 画板1, and are given the ten patient fields
    // and the catalogue. They refill the popup with past names through the callback, which returns
    // false when the visits could not be read.
    m_pickLists =
        new DeskPickLists({列表框_弹出下拉,
                           画板1,
                           {编辑框_姓名, 编辑框_姓别, 编辑框_年龄, 编辑框_科别, 编辑框_住址,
                            编辑框_电话, 编辑框_诊断, 编辑框_过敏史, 编辑框_日期, 编辑框_主诉}},
                          m_catalogue, [this] { return fillPastNames(); });
    // Only these four fields are attached, each to its own source.
    m_pickLists->attach(编辑框_姓名, DeskPickLists::Source::PastNames);
    m_pickLists->attach(编辑框_科别, DeskPickLists::Source::Departments);
    m_pickLists->attach(编辑框_住址, DeskPickLists::Source::Addresses);
    m_pickLists->attach(编辑框_诊断, DeskPickLists::Source::Diagnoses);
    // Mouse moves over the bare sheet go to the pick lists.
    connect(画板1, &DrawingBoard::bareMouseMoved, m_pickLists, &DeskPickLists::sheetMouseMoved);
}

QLineEdit *PrescriptionWindow::pickListTarget() const {
    return m_pickLists->target();
}

bool PrescriptionWindow::fillPastNames() {
    return m_visitList->fillPastNames(列表框_弹出下拉);
}
