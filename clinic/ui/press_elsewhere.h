// SPDX-License-Identifier: MIT
// Closing a pop-up control (a pick list, a month calendar) when the user presses a mouse
// button anywhere else.
#pragma once

#include <QList>

#include <functional>

class QWidget;

// Hides the pop-up when a mouse button is pressed outside it and outside every widget that
// `keepOpenFor` lists at that moment (the field or date box that opened it). Lives as long
// as the pop-up. When the pop-up holds the focus, the focus goes back to the first of those
// widgets.
void HideOnPressElsewhere(QWidget *popup, std::function<QList<QWidget *>()> keepOpenFor);
