// SPDX-License-Identifier: MIT
// The program's prescription counter: its globals and the save at the end of a run.
#pragma once

#include "clinic/desk/prescription_counter.h"

// The counter globals of AppGlobals, by reference.
PrescriptionCounterState GlobalPrescriptionCounter();

// Writes the day's count to num.txt; MainWindow's destruction calls it. A run in which the
// desk never loaded the count leaves the file as it is.
void SavePrescriptionCounter();
