// SPDX-License-Identifier: MIT
// The process entry of the clinic application.
#pragma once

// Registers the clean-up of the globals, runs the application and gives exit code 0.
int StartupRoutine(int argc, char *argv[]);

// Creates the main window, runs its start-up sequence and the message loop until the main
// window closes. Needs a QApplication. For tests and benchmarks: with KORVAN_PRINT_MESSAGES
// set it prints each message as "Message: " and its text instead of showing a box; with
// KORVAN_QUIT_WHEN_LOGIN_SHOWN set it prints "LoginWindow shown" once the login window is
// up and quits.
int RunClinic();
