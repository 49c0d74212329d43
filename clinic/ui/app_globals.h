// SPDX-License-Identifier: MIT
// The clinic application's global values shared between its windows; each lives from start
// to exit.
#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace AppGlobals {

// The selected navigation label; right after start-up it names the content area.
inline QPointer<QWidget> SelectedNavWindowId;
inline QPointer<QWidget> SelectedNavLabelId;
// Set while a hovered label holds the mouse capture and shows its hover colours.
inline bool HoverCaptureActive = false;

inline QString LoginPassword;
inline QString SettingsPassword;

// The prescription text handed from the desk to the templates window.
inline QString PendingTemplateText;
// The name of the catalogue row being edited.
inline QString EditedDrugName;

} // namespace AppGlobals

// Releases the global texts at exit.
void FreeGlobalsAtExit();
