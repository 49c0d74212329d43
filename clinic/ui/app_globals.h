// SPDX-License-Identifier: MIT
// The clinic application's global values; each lives from start to exit.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace AppGlobals {

// The selected navigation label; right after start-up it names the content area.
inline QPointer<QWidget> SelectedNavWindowId;
inline QPointer<QWidget> SelectedNavLabelId;
// Set while a hovered label holds the mouse capture and shows its hover colours.
inline bool HoverCaptureActive = false;

inline QString LoginPassword;
inline QString SettingsPassword;
inline QString SettingsUpdateSql;

// The prescription text handed from the desk to the templates window.
inline QString PendingTemplateText;
// The name of the catalogue row being edited.
inline QString EditedDrugName;

// The prescription number's daily counter and its date prefixes. The counter is only
// saved at exit when the desk loaded it in this run.
inline int PrescriptionCounter = 0;
inline bool PrescriptionCounterLoaded = false;
inline QString SavedDatePrefix;
inline QString TodayDatePrefix;

} // namespace AppGlobals

// Releases the global texts at exit.
void FreeGlobalsAtExit();
