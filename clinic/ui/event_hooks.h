// SPDX-License-Identifier: MIT
// Binds an action to a widget event that Qt offers no signal for. The widget handles the
// event as usual afterwards.
#pragma once

#include <functional>

class QWidget;

void OnLeftButtonPress(QWidget *widget, std::function<void()> action);
void OnLeftButtonRelease(QWidget *widget, std::function<void()> action);
void OnDoubleClick(QWidget *widget, std::function<void()> action);
void OnFocusOut(QWidget *widget, std::function<void()> action);
