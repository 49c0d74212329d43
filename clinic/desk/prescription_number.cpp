// SPDX-License-Identifier: MIT
// The desk's prescription number label and the program's counter globals.
#include "clinic/desk/prescription_number.h"

#include "clinic/desk/prescription_window.h"
#include "clinic/main/app_globals.h"

#include <QLabel>

PrescriptionCounterState GlobalPrescriptionCounter() {
    using namespace AppGlobals;
    return {PrescriptionCounter, PrescriptionCounterLoaded, SavedDatePrefix, TodayDatePrefix};
}

void SavePrescriptionCounter() {
    PrescriptionNumbering::Save(GlobalPrescriptionCounter());
}

void PrescriptionWindow::LoadPrescriptionNumber() {
    透明标签_编号->setText(
        PrescriptionNumbering::Load(GlobalPrescriptionCounter(), QDate::currentDate()));
}

void PrescriptionWindow::AdvancePrescriptionNumber() {
    透明标签_编号->setText(PrescriptionNumbering::Advance(GlobalPrescriptionCounter()));
}
