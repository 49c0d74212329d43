// SPDX-License-Identifier: MIT
// What the statistics read from a clinic database: the visits of a range and the catalogue
// prices, with typed texts bound as values.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/data/recordset.h"
#include "clinic/records/sales_queries.h"
#include "clinic/util/date_text.h"
#include "clinic/util/gbk.h"
#include "clinic/util/paths.h"
#include "tests/support/fresh_database.h"
#include "tests/support/other_copy.h"
#include "tests/support/temp_root.h"

#include <QTest>

namespace {

// Fixture on a fresh database whose constructor empties yaopin, so every catalogue a test reads
// holds only the rows it adds and rows keep their insertion order.
struct StatisticsDatabase : FreshDatabase {
    StatisticsDatabase() { connection.execute(QStringLiteral("delete from yaopin")); }
    // "date|total|prescription" per visit, in ID order.
    void addVisits(const QStringList &visits) {
        // Each string is split at '|': the first part is the date, the second is the total, and
        // everything after the second '|' is the prescription. The name and settlement columns are
        // fixed, and the three parts are bound as values.
        for (const QString &visit : visits)
            QVERIFY(connection.execute(
                QStringLiteral("insert into 门诊日志 (姓名,就诊日期,总价,内容,是否结算) values "
                               "('张三',?,?,?,'已结算')"),
                {visit.section(u'|', 0, 0), visit.section(u'|', 1, 1), visit.section(u'|', 2)}));
    }
    // "yaoname=danjia" per catalogue row, in ID order.
    void addMedicines(const QStringList &medicines) {
        // The text before the first '=' is the name and the rest is the price. "维生素c片 100片=0.05"
        // binds "维生素c片 100片" and "0.05".
        for (const QString &medicine : medicines)
            QVERIFY(connection.execute(
                QStringLiteral("insert into yaopin (yaoname,danjia) values (?,?)"),
                {medicine.section(u'=', 0, 0), medicine.section(u'=', 1)}));
    }
};

} // namespace

// Each case builds its own StatisticsDatabase. The data functions feed the matching test slots row
// by row through QFETCH and QTEST.
class TestSalesQueries : public QObject {
    Q_OBJECT

private slots:
    void visitRange_data();
    void visitRange();
    void prescriptionRange_data();
    void prescriptionRange();
    void cataloguePrice_data();
    void cataloguePrice();
    void visitRangeReadsTheDateTextIndex();
    void prescriptionsAreThoseOfAFullRead_data();
    void prescriptionsAreThoseOfAFullRead();
    void readsThatCannotFinishGiveNothingAndSayWhy_data();
    void readsThatCannotFinishGiveNothingAndSayWhy();
};

void TestSalesQueries::visitRange_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<int>("visits");

    // Visits fall on 03-01, 03-03, 03-02, 03-03 and 03-10. From 03-02 to 03-03 that gives 3 visits
    // on two days, listed in order of first appearance: 03-03 (second visit) and then 03-02 (third
    // visit).
    QTest::newRow("both ends inclusive")
        << "2024-03-02"
        << "2024-03-03" << QStringList{"2024-03-03", "2024-03-02"} << 3;
    QTest::newRow("one day") << "2024-03-02"
                             << "2024-03-02" << QStringList{"2024-03-02"} << 1;
    QTest::newRow("no visit in range") << "2024-04-01"
                                       << "2024-04-30" << QStringList{} << 0;
    // A start after the end matches no visit, and the summary is still present with no days and
    // zero visits.
    QTest::newRow("end before start") << "2024-03-03"
                                      << "2024-03-01" << QStringList{} << 0;
    // The quoted text is bound as one value, so it equals no stored date and the query text is
    // never extended.
    QTest::newRow("a quote in a date selects nothing") << "2024-03-05' or '1'='1"
                                                       << "2024-03-05" << QStringList{} << 0;
    // Comparing texts, "2024-03-01" < "2024-03-1" ('0' < '1') <= "2024-03-10" < "2024-03-2". That
    // keeps only 03-10, where a date comparison would give more.
    QTest::newRow("dates compared as texts") << "2024-03-1"
                                             << "2024-03-2" << QStringList{"2024-03-10"} << 1;
}

void TestSalesQueries::visitRange() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    StatisticsDatabase db;
    db.addVisits(
        {"2024-03-01|5|", "2024-03-03|7|", "2024-03-02|11|", "2024-03-03|2|", "2024-03-10|1|"});
    // Both bounds are passed as texts and compared as texts.
    const std::optional<VisitSummary> summary = QueryVisitSummary(db.recordset, start, end);
    QVERIFY(summary);
    QTEST(summary->days, "days");
    QTEST(summary->visits, "visits");
}

void TestSalesQueries::prescriptionRange_data() {
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QString>("joined");

    // Each selected prescription is prefixed with "\r\n" and they are joined in visit ID order.
    // "2024-3-2" counts as day 20240302, like a zero-padded date, so B, C and D fall within
    // 20240302..20240310.
    QTest::newRow("both ends inclusive, with or without leading zeros")
        << qint64(20240302) << qint64(20240310) << "\r\nB\r\nC\r\nD";
    QTest::newRow("one day") << qint64(20240303) << qint64(20240303) << "\r\nC";
    QTest::newRow("no visit in range") << qint64(20250101) << qint64(20251231) << "";
    // The empty date of E reads as 0, so a start of 0 takes it. E follows B because results keep
    // ID order, not day order.
    QTest::newRow("start 0 takes the visit without a date")
        << qint64(0) << qint64(20240302) << "\r\nA\r\nB\r\nE";
}

void TestSalesQueries::prescriptionRange() {
    StatisticsDatabase db;
    db.addVisits(
        {"2024-03-01||A", "2024-3-2||B", "2024-03-03||C", "2024-03-10||D", "||E", "2024-03-11||F"});
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    // The result is GBK bytes, so it is decoded before being compared with the expected text.
    const std::optional<QByteArray> joined = CollectPrescriptions(db.connection, start, end);
    QVERIFY(joined);
    QTEST(Gbk::toUnicode(*joined), "joined");
}

void TestSalesQueries::cataloguePrice_data() {
    QTest::addColumn<QStringList>("catalogue");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("found");

    const QStringList glucose{"10%葡萄糖 250ml=3", "10葡萄糖酸钙 10ml=2"};
    QTest::newRow("contains") << glucose << "葡萄糖酸钙"
                              << "2" << true;
    // "葡萄糖" is contained in both names. The price comes from the last row that matches, which is
    // 2.
    QTest::newRow("last matching row") << glucose << "葡萄糖"
                                       << "2" << true;
    // "%" must match a literal percent sign. Only "10%葡萄糖 250ml" contains "10%葡萄糖", so the price
    // is 3 and not 2.
    QTest::newRow("% matched as typed") << glucose << "10%葡萄糖"
                                        << "3" << true;
    // If "_" were a wildcard, "维生素AB" would also match and the last row would give 4.
    QTest::newRow("_ matched as typed")
        << QStringList{"维生素_B 片=1", "维生素AB 片=4"} << "维生素_B"
        << "1" << true;
    QTest::newRow("backslash matched as typed") << QStringList{"A\\B 片=5", "AB 片=6"} << "A\\B"
                                                << "5" << true;
    QTest::newRow("quote matched as typed")
        << QStringList{"O'Brien氏液 100ml=9", "Brien氏液 50ml=8"} << "O'Brien氏液"
        << "9" << true;
    // ASCII letters compare without case, as SQLite's LIKE does.
    QTest::newRow("letter case ignored") << QStringList{"维生素c片 100片=0.05"} << "维生素C片"
                                         << "0.05" << true;
    // An empty name becomes the pattern "%%". That matches every row, so the last price is
    // returned.
    QTest::newRow("empty name: the last row") << glucose << ""
                                              << "2" << true;
    QTest::newRow("no match") << glucose << "阿莫西林"
                              << "" << false;
    // Only ASCII letters are folded, so "Évian" does not match "évian" and the first row's 7 is
    // kept.
    QTest::newRow("other letters keep their case")
        << QStringList{"Évian 500ml=7", "évian 250ml=5"} << "Évian"
        << "7" << true;
}

void TestSalesQueries::cataloguePrice() {
    QFETCH(QStringList, catalogue);
    QFETCH(QString, name);
    QFETCH(bool, found);
    StatisticsDatabase db;
    db.addMedicines(catalogue);
    const std::optional<PriceLookup> prices = CataloguePrices(db.recordset);
    QVERIFY(prices);
    // PriceLookup can be called with a name and gives an optional price text.
    const auto price = (*prices)(name);
    QCOMPARE(price.has_value(), found);
    QTEST(price.value_or(QString()), "price");
    // What the catalogue's own LIKE finds, its wildcards escaped: the last row it returns.
    QString pattern = QStringLiteral("%");
    // Each '%', '_' and '\' is escaped with a backslash, and the name is enclosed in '%'
    // wildcards. "10%葡萄糖" becomes "%10\%葡萄糖%".
    for (QChar c : name) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    db.recordset.open(QStringLiteral("select danjia from yaopin where yaoname like ? escape '\\'"),
                      Recordset::SelectStatement, {pattern + u'%'});
    const auto matched = db.recordset.result();
    db.recordset.close();
    // The lookup must agree with the database's own LIKE: the last matched row's price, or empty
    // when no row matches.
    QCOMPARE(price.value_or(QString()),
             matched->rowCount() ? matched->textAt(matched->rowCount() - 1, 0) : QString());
}

// The visits of a period are found over the index of date texts, not by reading every visit.
void TestSalesQueries::visitRangeReadsTheDateTextIndex() {
    StatisticsDatabase db;
    // Plan rows are read from the "detail" column, and a full year is used as the range.
    db.recordset.open(QStringLiteral("explain query plan ") + visitSummaryStatement,
                      Recordset::SelectStatement,
                      {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")});
    QStringList steps;
    for (db.recordset.first(); !db.recordset.endReached(); db.recordset.next())
        steps << db.recordset.text(u"detail");
    db.recordset.close();
    // The first step must search the visit table through the index on the date column. The plan
    // steps are joined with '|' to form the failure message.
    QVERIFY2(!steps.isEmpty() && steps[0].startsWith(QStringLiteral(
                                     "SEARCH TABLE 门诊日志 USING INDEX 门诊日志_就诊日期")),
             qPrintable(steps.join(u'|')));
}

void TestSalesQueries::prescriptionsAreThoseOfAFullRead_data() {
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::newRow("one day") << qint64(20240305) << qint64(20240305);
    QTest::newRow("a year") << qint64(20240101) << qint64(20241231);
    // 202400305 has nine digits. Only a date whose text reads to that number is selected, such as
    // "2024-003-05" with its parts joined unchanged.
    QTest::newRow("long parts joined as they stand") << qint64(202400305) << qint64(202400305);
    QTest::newRow("no date") << qint64(0) << qint64(0);
    QTest::newRow("up to a day") << qint64(0) << qint64(20240305);
}

// The prescriptions collected are those a read of every visit in table order, each date read
// with DateTextToNumber(), selects: dates as the desk and the calendars write them, dates
// inside other text, and texts that are no dates.
void TestSalesQueries::prescriptionsAreThoseOfAFullRead() {
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    const QStringList dates = {"2024-03-05",
                               "2024-3-5",
                               "2024-12-31",
                               "2023-12-31",
                               "",
                               "2024-3-5 10:00",
                               "于2024-3-5",
                               "2024/3/5",
                               "20240305",
                               "2024-003-05",
                               "2024-3-5-7",
                               "2024--5",
                               "-2024-3-5",
                               "2024-3",
                               "0002024-03-05",
                               "99999999999999999999-1-1",
                               "2024-3-0005",
                               "２０２４-3-5",
                               "1-2-3"};
    StatisticsDatabase db;
    QStringList visits;
    // Three passes over the 19 dates give 57 visits. The prescription names are 处方0..18,
    // 处方100..118 and 处方200..218, so each name identifies one row.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < dates.size(); ++i)
            visits << dates[i] + QStringLiteral("||处方%1").arg(pass * 100 + i);
    }
    // A single transaction holds all 57 inserts.
    QVERIFY(db.connection.execute(QStringLiteral("BEGIN")));
    db.addVisits(visits);
    QVERIFY(db.connection.execute(QStringLiteral("COMMIT")));
    // A deleted visit leaves a gap inside a run of visits in range.
    QVERIFY(db.connection.execute(QStringLiteral("delete from 门诊日志 where 内容 = '处方101'")));
    // The expected text comes from a plain read of every row in table order, which is independent
    // of the index used by CollectPrescriptions.
    db.recordset.open(QStringLiteral("select * from 门诊日志"), Recordset::SelectStatement);
    QString expected;
    for (db.recordset.first(); !db.recordset.endReached(); db.recordset.next()) {
        const qint64 day = DateTextToNumber(db.recordset.text(u"就诊日期"));
        // Both bounds are inclusive, and each kept prescription is prefixed with "\r\n", matching
        // the format of the collected result.
        if (day >= start && day <= end)
            expected += QStringLiteral("\r\n") + db.recordset.text(u"内容");
    }
    db.recordset.close();
    const std::optional<QByteArray> joined = CollectPrescriptions(db.connection, start, end);
    QVERIFY(joined);
    QCOMPARE(Gbk::toUnicode(*joined), expected);
}

void TestSalesQueries::readsThatCannotFinishGiveNothingAndSayWhy_data() {
    QTest::addColumn<bool>("catalogue");
    QTest::newRow("prescriptions") << false;
    QTest::newRow("catalogue prices") << true;
}

// Another copy holds the database: the read gives nothing rather than the part it got (a year
// of prescriptions read as none, every price as unknown), and the connection says why.
void TestSalesQueries::readsThatCannotFinishGiveNothingAndSayWhy() {
    QFETCH(bool, catalogue);
    StatisticsDatabase db;
    db.addVisits({"2024-03-01||阿莫西林胶囊 0.25g×2盒"});
    db.addMedicines({"阿莫西林胶囊 0.25g×24粒=6.5"});
    // A 100 ms busy timeout makes the locked read fail quickly instead of waiting.
    db.connection.setBusyTimeout(100);
    // OtherCopy holds the database and keeps it locked while the read runs.
    OtherCopy other;
    QVERIFY(other.ready);
    if (catalogue)
        QVERIFY(!CataloguePrices(db.recordset));
    else
        QVERIFY(!CollectPrescriptions(db.connection, 20240101, 20241231));
    // The connection's last error must be the busy message, which tells the caller why the read
    // produced nothing.
    QCOMPARE(db.connection.lastError(), Connection::BusyMessage);
}

// This runs the test object without creating a GUI application.
QTEST_GUILESS_MAIN(TestSalesQueries)
#include "test_sales_queries.moc"
