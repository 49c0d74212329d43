// SPDX-License-Identifier: MIT
#include "clinic/ui/app_globals.h"

void FreeGlobalsAtExit() {
    using namespace AppGlobals;
    LoginPassword.clear();
    SettingsPassword.clear();
    SettingsUpdateSql.clear();
    PendingTemplateText.clear();
    EditedDrugName.clear();
    SavedDatePrefix.clear();
    TodayDatePrefix.clear();
}
