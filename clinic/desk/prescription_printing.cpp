// SPDX-License-Identifier: MIT
// Printing of the prescription desk.
#include "clinic/desk/prescription_window.h"

void PrescriptionWindow::setupPrinting() {}
