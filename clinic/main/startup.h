// SPDX-License-Identifier: MIT
#pragma once

// The process entry: runs the clinic application and gives its exit code.
int StartupRoutine(int argc, char *argv[]);
