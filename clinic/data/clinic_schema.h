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
// removed (0 without any, and for a missing date). A number too large for an integer is held
// at the largest one, as DateNumber() holds it: a run of more than 19 digits (leading zeros
// aside) is never cast, as engines differ there (older ones wrap it). The text is the
// index's: a query that names it as it stands is served by the index.
inline const QByteArray visitDateNumber = [] {
    const QByteArray date = "\"就诊日期\"";
    const QByteArray firstDash = "instr(" + date + ", '-')";
    const QByteArray year = "substr(" + date + ", 1, " + firstDash + " - 1)";
    const QByteArray afterYear = "substr(" + date + ", " + firstDash + " + 1)";
    const QByteArray secondDash = "instr(" + afterYear + ", '-')";
    const QByteArray month = "substr(" + afterYear + ", 1, " + secondDash + " - 1)";
    const QByteArray day = "substr(" + afterYear + ", " + secondDash + " + 1)";
    const QByteArray digits = "replace(" + date + ", '-', '')";
    const QByteArray largest = "9223372036854775807";
    // Only a text of 20 characters or more can hold such a run: the test of its parts is
    // left out for every real date.
    const QByteArray mayBeTooLong = "length(" + date + ") >= 20";
    const auto tooLong = [](const QByteArray &number) {
        return "length(ltrim(" + number + ", '0')) > 19";
    };
    const QByteArray sum = "CAST(" + year + " AS INTEGER) * 10000 + CAST(" + month +
                           " AS INTEGER) * 100 + CAST(" + day + " AS INTEGER)";
    return "(CASE WHEN length(" + date + ") - length(" + digits + ") = 2 AND " + firstDash +
           " > 1 AND " + secondDash + " > 1 AND substr(" + date + ", -1) <> '-' AND " + digits +
           " NOT GLOB '*[^0-9]*'"
           " THEN (CASE WHEN " +
           mayBeTooLong + " AND (" + tooLong(year) + " OR " + tooLong(month) + " OR " +
           tooLong(day) + ") THEN " + largest + " WHEN typeof(" + sum + ") = 'integer' THEN " +
           sum + " ELSE " + largest +
           " END)"
           " WHEN substr(" +
           digits + ", 1, 1) GLOB '[0-9]' THEN (CASE WHEN " + mayBeTooLong + " AND substr(ltrim(" +
           digits + ", '0'), 1, 20) GLOB '" + QByteArray("[0-9]").repeated(20) + "' THEN " +
           largest + " ELSE CAST(" + digits + " AS INTEGER) END) ELSE 0 END)";
}();

// The index of visits by date number, which serves the date queries of the desk's history
// and the visit log; a file written before the template carried it gains it at open. It holds
// the date text too, so that the engine finds the visits of a range without reading them.
inline const QByteArray visitDateIndex =
    QByteArray("CREATE INDEX IF NOT EXISTS \"门诊日志_日期数\" ON \"门诊日志\" (") +
    visitDateNumber + ", \"就诊日期\")";

// The index of visits by date number that files of schema version 2 carry, whose expression
// cast long runs of digits as the engine does (wrapped by older ones).
inline constexpr const char *dropVersion2DateIndex = "DROP INDEX IF EXISTS \"门诊日志_日期号\"";

// The index of visit date texts, which serves the visit statistics' date range (the texts
// compared as texts); a file written before the template carried it gains it at open.
inline constexpr const char *visitDateTextIndex =
    "CREATE INDEX IF NOT EXISTS \"门诊日志_就诊日期\" ON \"门诊日志\" (\"就诊日期\")";

} // namespace ClinicSchema
