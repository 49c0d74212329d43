// SPDX-License-Identifier: MIT
// The visits of a range of date numbers found over the date index, and the pages of every
// visit read by ID, each against a full read of the table.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/data/recordset.h"
#include "clinic/data/visit_id_map.h"
#include "clinic/data/visit_pages.h"
#include "clinic/data/visit_queries.h"
#include "clinic/util/date_number.h"
#include "clinic/util/paths.h"
#include "tests/support/temp_root.h"

#include <QTest>

#include <algorithm>
#include <limits>

namespace {

// Fixture for one test run: a temporary root, a connection opened on the database file, and a
// recordset bound to that connection. Members are destroyed in reverse order, so the recordset and
// connection go before the temporary root is torn down.
struct VisitTable {
    TempRoot root;
    Connection connection;
    Recordset recordset;
    VisitTable() {
        // The database file is written from the template only when it is missing, so the open
        // below finds a file.
        DatabaseTemplate::writeOutIfMissing();
        connection.open(Paths::databaseFile(), ClinicSchema::databasePassword);
        // Every query the fixture runs through its recordset goes over this connection.
        recordset.bind(&connection);
    }
    // A null date is stored as NULL.
    qint64 addVisit(const QString &date) {
        // The date is bound as a parameter, so texts with quotes, slashes or full-width digits are
        // stored exactly as given. Every visit gets the same name, and only the date differs.
        connection.execute(QStringLiteral("insert into 门诊日志 (姓名,就诊日期) values ('病人',?)"),
                           {date.isNull() ? QVariant() : QVariant(date)});
        return connection.lastInsertId();
    }
    // Every visit's ID and date, newest first, as a full read gives them.
    std::vector<std::pair<qint64, QString>> everyVisit() {
        // Ordering by ID descending gives the newest-first order. The range and page checks
        // compare against this order element by element, so a result with the right IDs in another
        // order fails.
        recordset.open(QStringLiteral("select * from 门诊日志 order by ID desc"),
                       Recordset::SelectStatement);
        std::vector<std::pair<qint64, QString>> visits;
        // endReached is checked before anything is read, so an empty table yields an empty vector.
        for (recordset.first(); !recordset.endReached(); recordset.next())
            visits.emplace_back(recordset.integer(u"ID"), recordset.text(u"就诊日期"));
        recordset.close();
        return visits;
    }
};

// Dates as the desk writes them, as the calendars write them, and texts that are no dates.
const QStringList storedDates = {
    "2024-03-05", "2024-3-5", "2024-3-15", "2024-10-1", "2024-12-31", "2023-12-31", "2025-01-01",
    "", QString(), "2024-3-5 10:00", "2024/3/5", "20240305", "abc", "2024--5", "-2024-3-5",
    "2024-3-5-", "2024-3", "2024-3-5-7", " 2024-3-5", "+2024-3-5", "2024-3-5日", "0002024-03-05",
    "２０２４-3-5", "12-ab", "99999999999999999999-1-1", "922337203685477-58-7",
    "922337203685477-58-8", "1-99999999999999999-1", "2024-003-05",
    // Digit runs beyond any integer (a plain cast wraps them) and long runs of leading zeros.
    "99999999999999999999", "18446744073709551616", "1844674407370955161-6",
    "18446744073709551616abc", "2018-5-99999999999999999999", "18446744073709551616-1-1",
    "1-18446744073709551616-1", "9223372036854775807", "0-0-9223372036854775807",
    "9999999999999999999", "0000000000000000000000000002018-5-3",
    "000000000000000000000000000000000000000001"};

// Used as both bounds of one range row, so that row selects only the visits whose date number is
// exactly this value.
constexpr qint64 largest = std::numeric_limits<qint64>::max();

} // namespace

// Each private slot runs as a QtTest case. A slot ending in _data supplies the rows for the slot
// of the same name.
class TestVisitQueries : public QObject {
    Q_OBJECT

private slots:
    // The date number the index holds for each stored text is the one the program computes.
    void indexedDateNumberIsTheProgramsOwn() {
        VisitTable table;
        // One transaction around all the inserts, so they commit once rather than once per row.
        table.connection.execute(QStringLiteral("BEGIN"));
        for (const QString &date : storedDates)
            table.addVisit(date);
        table.connection.execute(QStringLiteral("COMMIT"));
        // The schema's own SQL expression for the date number is spliced into the select. The
        // number SQLite computes can then be compared with the one DateNumber computes in C++.
        table.recordset.open(QStringLiteral("select 就诊日期, ") +
                                 QString::fromUtf8(ClinicSchema::visitDateNumber) +
                                 QStringLiteral(" as number from 门诊日志 order by ID"),
                             Recordset::SelectStatement);
        // Ordering by ID ascending returns the rows in insertion order, so row indexes storedDates
        // in step with them.
        int row = 0;
        for (table.recordset.first(); !table.recordset.endReached(); table.recordset.next()) {
            const QString date = storedDates[row++];
            // On a mismatch the failure message carries the stored text that disagreed.
            QVERIFY2(table.recordset.integer(u"number") == DateNumber(date), qPrintable(date));
        }
        table.recordset.close();
        // Catches a result with fewer rows than were stored, which the loop alone would let pass.
        QCOMPARE(row, storedDates.size());
    }

    // Both bounds are inclusive. A row with 0 to 0 selects exactly the texts whose date number is
    // 0.
    void rangeListsWhatAFullReadFilters_data() {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::newRow("one day, padded or not") << 20240305LL << 20240305LL;
        QTest::newRow("across months") << 20240315LL << 20241001LL;
        QTest::newRow("a year") << 20240101LL << 20241231LL;
        QTest::newRow("no date: 0 to 0") << 0LL << 0LL;
        QTest::newRow("up to a day, texts without a date too") << 0LL << 20240305LL;
        QTest::newRow("only the largest") << largest << largest;
        // No stored text falls in this range, so the expected list is empty, yet the query must
        // still return a value.
        QTest::newRow("none") << 20300101LL << 20301231LL;
    }
    void rangeListsWhatAFullReadFilters() {
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        VisitTable table;
        table.connection.execute(QStringLiteral("BEGIN"));
        // Three passes store each text three times, so every date number has several IDs, and
        // their order among equals is checked too.
        for (int pass = 0; pass < 3; ++pass) {
            for (const QString &date : storedDates)
                table.addVisit(date);
        }
        table.connection.execute(QStringLiteral("COMMIT"));
        // The expected IDs are the full read filtered with the C++ DateNumber, inclusive at both
        // ends, kept newest first.
        std::vector<qint64> expected;
        for (const auto &[id, date] : table.everyVisit()) {
            const qint64 number = DateNumber(date);
            if (number >= first && number <= last)
                expected.push_back(id);
        }
        // An empty optional means the query failed. A present value must match the expected IDs in
        // the same order.
        const auto found = VisitQueries::idsInDateRange(table.recordset, first, last);
        QVERIFY(found.has_value());
        QCOMPARE(*found, expected);
    }

    // The range is found over the date index without reading a visit.
    void rangeReadsTheDateIndex() {
        // The range statement is explained with a sample year bound to it, and the detail column
        // of each plan step is collected.
        VisitTable table;
        table.recordset.open(QStringLiteral("explain query plan ") +
                                 VisitQueries::idsInDateRangeStatement,
                             Recordset::SelectStatement, {20240101LL, 20241231LL});
        QStringList steps;
        for (table.recordset.first(); !table.recordset.endReached(); table.recordset.next())
            steps << table.recordset.text(u"detail");
        table.recordset.close();
        // A single step means SQLite needs no temporary sort and no scan of the table beside the
        // index search.
        QCOMPARE(steps.size(), 1);
        // The wording checked is SQLite's plan text. A covering index means the IDs come from the
        // index alone.
        QVERIFY2(steps[0].startsWith(
                     QStringLiteral("SEARCH TABLE 门诊日志 USING COVERING INDEX 门诊日志_日期数")),
                 qPrintable(steps[0]));
    }

    // Pages read in any order, near or far from those read before, hold the rows a full read
    // gives at those places, also where visits were deleted.
    void pagesHoldTheRowsOfAFullRead_data() {
        // firsts holds the starting places of successive reads on one VisitPages object. count is
        // the number of rows asked for each time.
        QTest::addColumn<QList<int>>("firsts");
        QTest::addColumn<int>("count");
        QTest::newRow("top down") << QList<int>{0, 256, 512, 768} << 256;
        QTest::newRow("bottom up") << QList<int>{768, 512, 256, 0} << 256;
        QTest::newRow("jumps") << QList<int>{512, 0, 768, 256} << 256;
        QTest::newRow("middle first") << QList<int>{300, 299, 301, 40} << 7;
        QTest::newRow("last rows") << QList<int>{960, 955} << 50;
        QTest::newRow("past the end") << QList<int>{1500} << 10;
    }
    void pagesHoldTheRowsOfAFullRead() {
        QFETCH(QList<int>, firsts);
        QFETCH(int, count);
        VisitTable table;
        table.connection.execute(QStringLiteral("BEGIN"));
        // 1000 visits, with dates cycling through days 1 to 28 of January.
        for (int i = 0; i < 1000; ++i)
            table.addVisit(QStringLiteral("2024-01-%1").arg(i % 28 + 1));
        table.connection.execute(QStringLiteral("COMMIT"));
        // Deleted visits leave gaps in the IDs, one of them the oldest.
        QVERIFY(table.connection.execute(QStringLiteral(
            "delete from 门诊日志 where ID in (select ID from 门诊日志 order by ID limit 1) "
            "or ID % 97 = 0 or ID between 400 and 420")));
        std::vector<qint64> ids;
        for (const auto &visit : table.everyVisit())
            ids.push_back(visit.first);
        // A separate reader is used because everyVisit reopens and closes the fixture's own
        // recordset.
        Recordset reader;
        reader.bind(&table.connection);
        // A null earlier map means the map is built from scratch.
        const std::shared_ptr<const VisitIdMap> map = VisitIdMap::read(reader, nullptr);
        QVERIFY(map);
        // ID is listed first, so column 0 of every page row is the visit's ID.
        VisitPages pages(QStringLiteral("ID,就诊日期"), VisitPages::NewestFirst, map);
        for (int first : firsts) {
            const auto rows = pages.read(reader, first, count);
            QVERIFY(rows);
            // The rows left after first, clamped to the range 0 to count. For the row that starts
            // at 1500, the table holds fewer than 1500 visits, so the difference is negative and
            // clamps to 0.
            const int expected = std::clamp(int(ids.size()) - first, 0, count);
            QCOMPARE(rows->rowCount(), expected);
            for (int row = 0; row < rows->rowCount(); ++row)
                QCOMPARE(rows->integerAt(row, 0), ids[size_t(first + row)]);
        }
    }

    // The map of visit places, read anew or kept from an earlier read, places every visit
    // where a full read does and no other ID, whatever was stored or deleted in between, here
    // or by another copy.
    void visitMapPlacesEveryVisit_data() {
        QTest::addColumn<QString>("before");  // run before the first map is read
        QTest::addColumn<QString>("between"); // run by another copy before the second
        QTest::newRow("no gaps") << ""
                                 << "";
        QTest::newRow("no gaps, then visits stored") << ""
                                                     << "insert into 门诊日志 (姓名) "
                                                        "select 姓名 from 门诊日志 limit 5";
        QTest::newRow("gaps, then visits stored")
            << "delete from 门诊日志 where ID % 7 = 3 or ID between 500 and 530"
            << "insert into 门诊日志 (姓名) select 姓名 from 门诊日志 limit 5";
        QTest::newRow("gaps, then a visit deleted") << "delete from 门诊日志 where ID % 7 = 3"
                                                    << "delete from 门诊日志 where ID = 600";
        QTest::newRow("no gaps, then a visit deleted") << ""
                                                       << "delete from 门诊日志 where ID = 2";
        QTest::newRow("gaps, then the newest deleted") << "delete from 门诊日志 where ID = 1"
                                                       << "delete from 门诊日志 where ID = "
                                                          "(select max(ID) from 门诊日志)";
        QTest::newRow("a visit deleted as one stored")
            << "delete from 门诊日志 where ID = 9"
            << "delete from 门诊日志 where ID = 10; insert into 门诊日志 (姓名) values ('新')";
        QTest::newRow("every visit deleted") << "delete from 门诊日志 where ID < 900"
                                             << "delete from 门诊日志";
    }
    void visitMapPlacesEveryVisit() {
        QFETCH(QString, before);
        QFETCH(QString, between);
        VisitTable table;
        // Clearing sqlite_sequence restarts the ID counter, so the inserts below get IDs 1 to
        // 1000. The ID numbers in the data rows, such as 600, between 500 and 530, or below 900,
        // therefore name known visits.
        QVERIFY(table.connection.execute(QStringLiteral("delete from 门诊日志")));
        QVERIFY(table.connection.execute(QStringLiteral("delete from sqlite_sequence")));
        QVERIFY(table.connection.execute(QStringLiteral("BEGIN")));
        for (int i = 0; i < 1000; ++i)
            table.addVisit(QStringLiteral("2024-01-01"));
        QVERIFY(table.connection.execute(QStringLiteral("COMMIT")));
        // The 'before' statement runs on the test's own connection, before the earlier map is
        // read.
        if (!before.isEmpty())
            QVERIFY(table.connection.execute(before));
        Recordset reader;
        reader.bind(&table.connection);
        const std::shared_ptr<const VisitIdMap> earlier = VisitIdMap::read(reader, nullptr);
        QVERIFY(earlier);
        // A second connection to the same file stands for another copy of the program writing
        // between the two reads.
        Connection other;
        QVERIFY(other.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        // Several statements in one row are split on ';' and run one at a time.
        for (const QString &statement : between.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY(other.execute(statement));

        // The same checks cover a read that reuses the earlier map and a fresh read with no
        // earlier map.
        for (const auto &map : {VisitIdMap::read(reader, earlier), VisitIdMap::read(reader, {})}) {
            QVERIFY(map);
            std::vector<qint64> ids;
            // everyVisit is newest first, so inserting each ID at the front makes ids ascending.
            // Place 0 is then the oldest visit, and binary_search below works.
            for (const auto &visit : table.everyVisit())
                ids.insert(ids.begin(), visit.first);
            QCOMPARE(map->visits(), int(ids.size()));
            for (int place = 0; place < int(ids.size()); ++place) {
                // idAt and placeOf must be inverses for every stored visit.
                QCOMPARE(map->idAt(place), ids[size_t(place)]);
                QCOMPARE(map->placeOf(ids[size_t(place)]), place);
            }
            const qint64 newest = ids.empty() ? 0 : ids.back();
            // Every gap up to two past the newest ID, ID 0 included, must map to -1. When every
            // visit is deleted, newest is 0, so IDs 0, 1 and 2 are checked.
            for (qint64 id = 0; id <= newest + 2; ++id)
                if (!std::binary_search(ids.begin(), ids.end(), id))
                    QCOMPARE(map->placeOf(id), -1);
        }
    }
};

// Builds main without a GUI application. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestVisitQueries)
#include "test_visit_queries.moc"
