// SPDX-License-Identifier: MIT
// The desk's visit list, filled by its own part: what the window asks of it.
#include "clinic/desk/desk_visit_list.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/ui/report_list.h"

#include <QLineEdit>

void PrescriptionWindow::ReloadVisitList() {
    m_visitList->showEvery();
}

int PrescriptionWindow::visitListSelectedRow() const {
    return m_visitList->selectedRow();
}

void PrescriptionWindow::showStoredFormVisit() {
    m_visitList->showStoredFormVisit(编辑框_查姓名->text());
}
