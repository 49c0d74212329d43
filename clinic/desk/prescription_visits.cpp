// SPDX-License-Identifier: MIT
// Visits of the prescription desk.
#include "clinic/desk/prescription_window.h"

void PrescriptionWindow::setupVisits() {}
