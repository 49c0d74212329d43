// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace ClinicSchema {

// The password of the database file; the template is written with it.
inline const QString databasePassword = QStringLiteral("#k8@Lm!w3^Qz7&Rp2*Xv");

// Set after the key, before the first read: the file's encrypted pages are 4 KB, which
// reads a large visit table about a third faster than SQLCipher's default of 1 KB.
inline constexpr const char *cipherPageSizePragma = "PRAGMA cipher_page_size = 4096";

// The login password of a new clinic, as the template's settings row holds it.
inline const QString initialPassword = QStringLiteral("666");

// The tables a clinic database must hold for the program to work with it.
inline constexpr const char *requiredTables[] = {"shezhi", "yaopin", "个人组套",
                                                 "门诊日志", "常用地址", "诊断名称"};

// The index of visits by name, which a file written before the template carried it gains
// at open.
inline constexpr const char *visitNameIndex =
    "CREATE INDEX IF NOT EXISTS \"门诊日志_姓名\" ON \"门诊日志\" (\"姓名\")";

} // namespace ClinicSchema
