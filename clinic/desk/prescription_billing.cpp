// SPDX-License-Identifier: MIT
// Billing of the prescription desk.
#include "clinic/desk/prescription_window.h"

void PrescriptionWindow::setupBilling() {}
