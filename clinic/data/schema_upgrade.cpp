// SPDX-License-Identifier: MIT
#include "clinic/data/schema_upgrade.h"

#include "clinic/data/clinic_schema.h"

#include <QByteArray>
#include <sqlcipher/sqlite3.h>

#include <vector>

namespace SchemaUpgrade {
namespace {

// The statements of each step; step k brings a file from version k - 1 to version k. Each
// statement is safe to run on a file that already has what it makes.
std::vector<const char *> stepStatements(int version) {
    switch (version) {
    case 1:
        return {ClinicSchema::visitNameIndex};
    case 2:
        return {ClinicSchema::visitDateIndex.constData(), ClinicSchema::visitDateTextIndex};
    case 3:
        return {ClinicSchema::dropVersion2DateIndex, ClinicSchema::visitDateIndex.constData()};
    default:
        return {};
    }
}

bool run(sqlite3 *db, const char *sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool runStep(sqlite3 *db, int version) {
    if (!run(db, "BEGIN IMMEDIATE"))
        return false;
    bool done = true;
    for (const char *statement : stepStatements(version))
        done = done && run(db, statement);
    const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(version);
    if (done && run(db, setVersion.constData()) && run(db, "COMMIT"))
        return true;
    run(db, "ROLLBACK");
    return false;
}

} // namespace

int versionOf(sqlite3 *db) {
    sqlite3_stmt *statement = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

int upgrade(sqlite3 *db) {
    int version = versionOf(db);
    while (version < latestVersion && runStep(db, version + 1))
        ++version;
    return version;
}

} // namespace SchemaUpgrade
