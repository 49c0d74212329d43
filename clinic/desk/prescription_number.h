// SPDX-License-Identifier: MIT
// The save of the program's prescription counter at the end of a run.
#pragma once

#include "clinic/desk/prescription_counter.h"

// Writes the day's count to num.txt; MainWindow's destruction calls it. A run in which the
// desk never loaded the count leaves the file as it is.
void SavePrescriptionCounter(const PrescriptionCounterState &counter);
