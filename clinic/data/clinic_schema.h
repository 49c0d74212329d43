// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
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
inline constexpr const char *requiredTables[] = {"shezhi",   "yaopin",   "个人组套",
                                                 "门诊日志", "常用地址", "诊断名称"};

// The index of visits by name, which a file written before the template carried it gains
// at open.
inline constexpr const char *visitNameIndex =
    "CREATE INDEX IF NOT EXISTS \"门诊日志_姓名\" ON \"门诊日志\" (\"姓名\")";

// The date number of a visit's 就诊日期 in SQL: year * 10000 + month * 100 + day for three
// whole numbers joined by "-", else the number formed by the leading digits once every "-" is
// removed (0 without any, and for a missing date). A sum too large for an integer is held at
// the largest one, as DateNumber() holds it. The text is the index's: a query that names it
// as it stands is served by the index.
inline constexpr const char *visitDateNumber =
    "(CASE WHEN length(\"就诊日期\") - length(replace(\"就诊日期\", '-', '')) = 2"
    " AND instr(\"就诊日期\", '-') > 1"
    " AND instr(substr(\"就诊日期\", instr(\"就诊日期\", '-') + 1), '-') > 1"
    " AND substr(\"就诊日期\", -1) <> '-'"
    " AND replace(\"就诊日期\", '-', '') NOT GLOB '*[^0-9]*'"
    " THEN (CASE WHEN typeof(CAST(substr(\"就诊日期\", 1, instr(\"就诊日期\", '-') - 1) AS INTEGER)"
    " * 10000 + CAST(substr(\"就诊日期\", instr(\"就诊日期\", '-') + 1) AS INTEGER) * 100"
    " + CAST(substr(substr(\"就诊日期\", instr(\"就诊日期\", '-') + 1),"
    " instr(substr(\"就诊日期\", instr(\"就诊日期\", '-') + 1), '-') + 1) AS INTEGER)) = 'integer'"
    " THEN CAST(substr(\"就诊日期\", 1, instr(\"就诊日期\", '-') - 1) AS INTEGER)"
    " * 10000 + CAST(substr(\"就诊日期\", instr(\"就诊日期\", '-') + 1) AS INTEGER) * 100"
    " + CAST(substr(substr(\"就诊日期\", instr(\"就诊日期\", '-') + 1),"
    " instr(substr(\"就诊日期\", instr(\"就诊日期\", '-') + 1), '-') + 1) AS INTEGER)"
    " ELSE 9223372036854775807 END)"
    " WHEN substr(replace(\"就诊日期\", '-', ''), 1, 1) GLOB '[0-9]'"
    " THEN CAST(replace(\"就诊日期\", '-', '') AS INTEGER) ELSE 0 END)";

// The index of visits by date number, which serves the date queries of the desk's history
// and the visit log; a file written before the template carried it gains it at open. It holds
// the date text too, so that the engine finds the visits of a range without reading them.
inline const QByteArray visitDateIndex =
    QByteArray("CREATE INDEX IF NOT EXISTS \"门诊日志_日期号\" ON \"门诊日志\" (") +
    visitDateNumber + ", \"就诊日期\")";

// The index of visit date texts, which serves the visit statistics' date range (the texts
// compared as texts); a file written before the template carried it gains it at open.
inline constexpr const char *visitDateTextIndex =
    "CREATE INDEX IF NOT EXISTS \"门诊日志_就诊日期\" ON \"门诊日志\" (\"就诊日期\")";

} // namespace ClinicSchema
