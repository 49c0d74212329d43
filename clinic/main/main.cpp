// SPDX-License-Identifier: MIT
#include "clinic/main/startup.h"

// StartupRoutine runs the start-up, and its result becomes the exit status.
int main(int argc, char *argv[]) {
    return StartupRoutine(argc, argv);
}
