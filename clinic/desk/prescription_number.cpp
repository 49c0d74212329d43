// SPDX-License-Identifier: MIT
// The desk's prescription number label and the save of the program's counter.
#include "clinic/desk/prescription_number.h"

#include "clinic/desk/prescription_window.h"

#include <QLabel>

void SavePrescriptionCounter(const PrescriptionCounterState &counter) {
    PrescriptionNumbering::Save(counter);
}

namespace {

// The label keeps its place and widens when the number is longer than its 128 pixels.
void showNumber(QLabel *label, const QString &number) {
    label->setText(number);
    label->resize(std::max(128, label->sizeHint().width()), label->height());
}

} // namespace

void PrescriptionWindow::LoadPrescriptionNumber() {
    showNumber(透明标签_编号, PrescriptionNumbering::Load(m_counter, QDate::currentDate()));
}

void PrescriptionWindow::AdvancePrescriptionNumber() {
    showNumber(透明标签_编号, PrescriptionNumbering::Advance(m_counter));
}
