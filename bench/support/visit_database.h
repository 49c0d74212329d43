// SPDX-License-Identifier: MIT
// Clinic databases filled with many visits and catalogue rows for the benchmarks.
#pragma once

#include "clinic/data/connection.h"

#include <QTemporaryDir>
#include <QVariantList>

#include <functional>
#include <vector>

// The values of the row with the given index: for a visit 姓名, 性别, 年龄, 科别, 电话, 住址,
// 主诉, 诊断, 过敏史, 内容, 就诊日期, 是否结算, 总价; for a medicine yaoname, yongfa, danwei,
// danjia, douwei, ping, fenlei.
using RowValues = std::function<QVariantList(int index)>;
// Places of a visit's values that the benchmarks vary.
enum VisitValue { VisitPrescription = 9, VisitDate, VisitSettled, VisitTotal };

// A settled cough visit of a male patient of 35, its date and address cycling with the index.
QVariantList typicalVisit(int index);
// The visit date of the visit with the given index when the visits are spread evenly over
// twenty years, 2006 to 2025, written as the desk writes it (2016-03-05).
QString dayOverTwentyYears(int index, int visits);
// An oral antibiotic at 6.5 a box.
QVariantList typicalMedicine(int index);

struct ClinicRows {
    int visits = 0;
    int medicines = 0; // above 0 they replace the template's catalogue
    RowValues visit = typicalVisit;
    RowValues medicine = typicalMedicine;
};

// Adds the rows in one transaction, the catalogue first. A failed statement ends the run.
void fillClinicRows(Connection &db, const ClinicRows &rows);

// Deletes about `count` visits spread evenly over the IDs, never the newest, as years of use
// leave them; once per run, later calls do nothing.
void deleteScatteredVisitsOnce(Connection &db, int count);

// A temporary folder that KORVAN_ROOT points at, with the clinic's counter folder in it.
struct TempClinicRoot {
    TempClinicRoot();
    QTemporaryDir dir;
};

// The template database in a temporary root, opened and filled, without windows.
struct VisitDatabase {
    explicit VisitDatabase(const ClinicRows &rows);
    TempClinicRoot root;
    Connection connection;
};

// The six columns the desk's visit list shows, of every visit, newest first: the rows a bare
// read sets beside a desk action.
inline const QString everyListedVisit =
    QStringLiteral("select ID,姓名,性别,年龄,就诊日期,是否结算 from 门诊日志 order by ID desc");

// Reads the given columns of every row of the query as text straight from sqlite3, and
// gives the number of characters read.
qsizetype bareTextRead(Connection &db, const QString &sql, const std::vector<int> &columns);
// The IDs of the visits whose date number lies from first to last, newest first: the desk's
// history and the visit log's query find them so, over the date index.
std::vector<qint64> bareIdsInDateRange(Connection &db, qint64 first, qint64 last);
// The desk list's six columns of the first screen's visits among ids (newest first), read by
// their IDs bound as the list reads a page, each field converted to text. Gives the number of
// characters read.
qsizetype bareFirstPageById(Connection &db, const std::vector<qint64> &ids);
// What the desk's history reads for a range of date numbers, bare: the range's IDs over the
// date index, then the first screen's visits by ID. Gives the number of characters read.
qsizetype bareHistoryRead(Connection &db, qint64 first, qint64 last);

// Reads the given columns of every row of the query as UTF-8 bytes straight from sqlite3,
// converting none: what a list does that keeps the bytes and converts only the cells it draws.
// Gives the number of bytes read.
qsizetype bareByteRead(Connection &db, const QString &sql, const std::vector<int> &columns);
