// SPDX-License-Identifier: MIT
// Clinic databases filled with many visits and catalogue rows for the benchmarks.
#include "bench/support/visit_database.h"

#include "clinic/data/clinic_schema.h"
#include "clinic/data/database_template.h"
#include "clinic/data/statement.h"
#include "clinic/data/visit_queries.h"
#include "clinic/util/paths.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

namespace {

// Steps through the statement's rows, converting the given columns of each to text; gives the
// number of characters read.
qsizetype textOfEveryRow(Statement &statement, const std::vector<int> &columns) {
    // Each column is fetched with sqlite3_column_text before sqlite3_column_bytes, so the byte
    // count belongs to the UTF-8 text just returned. What is added is the converted QString's
    // length in UTF-16 units, so a cell of 病人12 adds 4.
    qsizetype chars = 0;
    sqlite3_stmt *stmt = statement.handle();
    while (statement.step() == SQLITE_ROW) {
        for (int c : columns) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            chars += QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)).size();
        }
    }
    return chars;
}

// Any failed statement prints the connection's last error and ends the whole process with status
// 1, so no benchmark goes on over a partly filled database.
void executeOrExit(Connection &db, const QString &sql, const QVariantList &values = {}) {
    if (db.execute(sql, values))
        return;
    std::fprintf(stderr, "filling the benchmark database failed: %s\n", qPrintable(db.lastError()));
    std::exit(1);
}

} // namespace

// Thirteen values in the column order of the visit insert in fillClinicRows. For index 305 the
// address number is 305 % 300 = 5 and the date is 2024-6-26, written without leading zeros.
QVariantList typicalVisit(int index) {
    return {QStringLiteral("病人%1").arg(index),
            QStringLiteral("男"),
            QStringLiteral("35"),
            QStringLiteral("内儿科"),
            QStringLiteral("13800138000"),
            QStringLiteral("城关镇幸福路%1号").arg(index % 300),
            QStringLiteral("咳嗽三天"),
            QStringLiteral("上呼吸道感染"),
            QStringLiteral("无"),
            QStringLiteral("阿莫西林胶囊 0.25g×24粒\r\n   用法：口服\r\n\r\n"),
            QStringLiteral("2024-%1-%2").arg(index % 12 + 1).arg(index % 28 + 1),
            QStringLiteral("已结算"),
            QStringLiteral("16.3")};
}

QString dayOverTwentyYears(int index, int visits) {
    const QDate first(2006, 1, 1);
    // The span is 7305 days, and the product is taken in 64 bits before dividing by at least 1.
    // With 1000 visits, index 500 gives 500 * 7305 / 1000 = 3652 days, which is 2016-01-01, and
    // the last index stays within 2025.
    const qint64 days = first.daysTo(QDate(2026, 1, 1));
    return first.addDays(qint64(index) * days / std::max(visits, 1))
        .toString(QStringLiteral("yyyy-MM-dd"));
}

// Seven values in the catalogue insert's column order; only the name and the douwei value change
// with the index.
QVariantList typicalMedicine(int index) {
    return {QStringLiteral("药品%1 0.25g×24粒").arg(index),
            QStringLiteral("口服"),
            QStringLiteral("盒"),
            QStringLiteral("6.5"),
            QStringLiteral("A%1").arg(index),
            QStringLiteral("yp"),
            QStringLiteral("西成药·抗生素")};
}

void fillClinicRows(Connection &db, const ClinicRows &rows) {
    // BEGIN and COMMIT put every insert into one transaction instead of one per statement.
    executeOrExit(db, QStringLiteral("BEGIN"));
    // The template's catalogue rows are removed only when new ones are given; with medicines at 0
    // they stay.
    if (rows.medicines > 0)
        executeOrExit(db, QStringLiteral("delete from yaopin"));
    for (int i = 0; i < rows.medicines; ++i)
        executeOrExit(db,
                      QStringLiteral("insert into yaopin (yaoname, yongfa, danwei, danjia, "
                                     "douwei, ping, fenlei) values (?,?,?,?,?,?,?)"),
                      rows.medicine(i));
    for (int i = 0; i < rows.visits; ++i)
        executeOrExit(db,
                      QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,"
                                     "诊断,过敏史,内容,就诊日期,是否结算,总价) values "
                                     "(?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                      rows.visit(i));
    executeOrExit(db, QStringLiteral("COMMIT"));
}

void deleteScatteredVisitsOnce(Connection &db, int count) {
    // The flag is static, so the deletion happens once per process however many benchmarks share
    // the database.
    static bool deleted = false;
    if (deleted)
        return;
    deleted = true;
    Statement newest(db.handle(), QStringLiteral("select max(ID) from 门诊日志"));
    newest.step();
    // An empty table gives a NULL maximum, read as 0. The stride is at least 2, so the modulus is
    // never 0 or 1. With a newest ID of 100000 and a count of 1000 the stride is 100, deleting IDs
    // 50, 150, 250 and so on, while the subquery spares the newest.
    const qint64 every = std::max<qint64>(2, sqlite3_column_int64(newest.handle(), 0) / count);
    executeOrExit(db,
                  QStringLiteral("delete from 门诊日志 where ID % ? = ? and ID < (select max(ID) "
                                 "from 门诊日志)"),
                  {every, every / 2});
}

TempClinicRoot::TempClinicRoot() {
    // KORVAN_ROOT is set before the counter folder is made, so the folder lands inside the
    // temporary folder.
    qputenv("KORVAN_ROOT", dir.path().toUtf8());
    QDir().mkpath(Paths::counterFolder());
}

VisitDatabase::VisitDatabase(const ClinicRows &rows) {
    // The template is written out if missing before the open; a failed open prints the error and
    // exits with status 1.
    DatabaseTemplate::writeOutIfMissing();
    if (!connection.open(Paths::databaseFile(), ClinicSchema::databasePassword)) {
        std::fprintf(stderr, "opening the benchmark database failed: %s\n",
                     qPrintable(connection.lastError()));
        std::exit(1);
    }
    fillClinicRows(connection, rows);
    // Opened again as a start of the program finds the filled file, its page cache sized to it.
    connection.close();
    connection.open(Paths::databaseFile(), ClinicSchema::databasePassword);
}

qsizetype bareTextRead(Connection &db, const QString &sql, const std::vector<int> &columns) {
    Statement statement(db.handle(), sql);
    return textOfEveryRow(statement, columns);
}

std::vector<qint64> bareIdsInDateRange(Connection &db, qint64 first, qint64 last) {
    Statement range(db.handle(), VisitQueries::idsInDateRangeStatement);
    range.bind({first, last});
    std::vector<qint64> ids;
    while (range.step() == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(range.handle(), 0));
    // Sorting descending after the read makes the order newest first whatever order the date index
    // returns.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    return ids;
}

qsizetype bareFirstPageById(Connection &db, const std::vector<qint64> &ids) {
    // At most 256 IDs, the first screen, are read. An empty list returns 0 without preparing a
    // statement. Each ID is bound to parameter i + 1 because sqlite3 numbers parameters from 1.
    constexpr size_t firstScreen = 256;
    const size_t shown = std::min(ids.size(), firstScreen);
    if (shown == 0)
        return 0;
    Statement page(db.handle(),
                   VisitQueries::columnsById(QStringLiteral("ID,姓名,性别,年龄,就诊日期,是否结算"),
                                             int(shown)));
    for (size_t i = 0; i < shown; ++i)
        sqlite3_bind_int64(page.handle(), int(i) + 1, ids[i]);
    return textOfEveryRow(page, {0, 1, 2, 3, 4, 5});
}

qsizetype bareByteRead(Connection &db, const QString &sql, const std::vector<int> &columns) {
    qsizetype bytes = 0;
    Statement statement(db.handle(), sql);
    sqlite3_stmt *stmt = statement.handle();
    while (statement.step() == SQLITE_ROW) {
        for (int c : columns) {
            // DoNotOptimize keeps the unused text fetch from being dropped; only byte lengths are
            // summed, with no QString conversion.
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            bytes += sqlite3_column_bytes(stmt, c);
        }
    }
    return bytes;
}

qsizetype bareHistoryRead(Connection &db, qint64 first, qint64 last) {
    return bareFirstPageById(db, bareIdsInDateRange(db, first, last));
}
