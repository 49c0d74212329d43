// SPDX-License-Identifier: MIT
// The schema version a database file carries in PRAGMA user_version, and the steps that
// bring a file of an earlier version up to the latest.
#pragma once

struct sqlite3;

namespace SchemaUpgrade {

// 1: visits indexed by name; 2: visits indexed by date number and by date text; 3: the
// index by date number replaced by one that holds long runs of digits at the largest number
// with every engine.
inline constexpr int latestVersion = 3;

// The version the file carries (0 for a file written before versions were kept).
int versionOf(sqlite3 *db);

// Runs every step above the file's version, each in a transaction of its own that also
// records the new version, and stops at the first step that fails (rolled back; the file
// keeps the version before it). Returns the version the file has afterwards.
int upgrade(sqlite3 *db);

} // namespace SchemaUpgrade
