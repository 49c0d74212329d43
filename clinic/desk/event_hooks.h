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
// The action gets the key of each key press; when it gives true the key is taken and the
// widget does not see it.
void OnKeyPress(QWidget *widget, std::function<bool(int key)> action);
