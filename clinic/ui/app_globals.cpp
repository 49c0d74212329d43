// SPDX-License-Identifier: MIT
#include "clinic/ui/app_globals.h"

// Only the four texts are emptied; the widget pointers and hover flag stay.
void FreeGlobalsAtExit() {
    using namespace AppGlobals;
    LoginPassword.clear();
    SettingsPassword.clear();
    PendingTemplateText.clear();
    EditedDrugName.clear();
}
