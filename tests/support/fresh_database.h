// SPDX-License-Identifier: MIT
// A clinic database freshly written in a temporary root, open with its connection and a
// recordset bound to it, for tests that need no window.
#pragma once

#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/data/recordset.h"
#include "clinic/util/paths.h"
#include "tests/support/temp_root.h"

struct FreshDatabase {
    TempRoot root;
    Connection connection;
    Recordset recordset;
    FreshDatabase() {
        DatabaseTemplate::writeOutIfMissing();
        connection.open(Paths::databaseFile(), ClinicSchema::databasePassword);
        recordset.bind(&connection);
    }
};
