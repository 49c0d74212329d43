// SPDX-License-Identifier: MIT
// The desk's prescription number label and the program's counter globals.
#include "clinic/desk/prescription_number.h"

#include "clinic/desk/prescription_window.h"
#include "clinic/ui/app_globals.h"

#include <QLabel>

PrescriptionCounterState GlobalPrescriptionCounter() {
    using namespace AppGlobals;
    return {PrescriptionCounter, PrescriptionCounterLoaded, SavedDatePrefix, TodayDatePrefix};
}

void SavePrescriptionCounter() {
    PrescriptionNumbering::Save(GlobalPrescriptionCounter());
}

namespace {

// The label keeps its place and widens when the number is longer than its 128 pixels.
void showNumber(QLabel *label, const QString &number) {
    label->setText(number);
    label->resize(std::max(128, label->sizeHint().width()), label->height());
}

} // namespace

void PrescriptionWindow::LoadPrescriptionNumber() {
    showNumber(透明标签_编号,
               PrescriptionNumbering::Load(GlobalPrescriptionCounter(), QDate::currentDate()));
}

void PrescriptionWindow::AdvancePrescriptionNumber() {
    showNumber(透明标签_编号, PrescriptionNumbering::Advance(GlobalPrescriptionCounter()));
}
