// SPDX-License-Identifier: MIT
// The prescription number's counter files: date prefix, daily reset, advance and save.
#include "clinic/desk/prescription_counter.h"
#include "clinic/util/paths.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A fixed date whose prefix is "2026037"; most tests use it so the expected numbers stay constant.
const QDate kMarch7(2026, 3, 7);

} // namespace

// Each test reads and writes the real prefix and counter files through Paths and the support
// helpers, then checks their exact bytes.
class TestPrescriptionCounter : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh TempRoot with an empty counter folder inside it, so it starts with
    // neither the prefix file nor the counter file present.
    void init() {
        m_root = std::make_unique<TempRoot>();
        QVERIFY(QDir().mkpath(Paths::counterFolder()));
    }
    // Destroys this test's TempRoot; the next init makes a new one.
    void cleanup() { m_root.reset(); }

    // In these rows the month comes out as two digits and the day unpadded, whatever the first
    // row's name says. March 7 gives 2026, 03, 7, so "2026037", and October 1 gives 2026, 10, 1,
    // so "2026101".
    void datePrefix_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("one-digit month and day") << kMarch7 << "2026037";
        QTest::newRow("two-digit month and day") << QDate(2026, 12, 25) << "20261225";
        QTest::newRow("first of October") << QDate(2026, 10, 1) << "2026101";
    }
    void datePrefix() {
        QFETCH(QDate, date);
        QFETCH(QString, prefix);
        QCOMPARE(PrescriptionNumbering::DatePrefix(date), prefix);
    }

    // The shown text is the label, the prefix, and the counter's last four digits padded with
    // zeros. 10042 keeps 0042, giving "20260370042", and 10000 shows as 0000.
    void shownNumber_data() {
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << "编号：20260370000";
        QTest::newRow("1") << 1 << "编号：20260370001";
        QTest::newRow("999") << 999 << "编号：20260370999";
        QTest::newRow("2468") << 2468 << "编号：20260372468";
        QTest::newRow("10000") << 10000 << "编号：20260370000";
        QTest::newRow("10042") << 10042 << "编号：20260370042";
    }
    void shownNumber() {
        QFETCH(int, counter);
        QFETCH(QString, shown);
        QCOMPARE(PrescriptionNumbering::ShownNumber(QStringLiteral("2026037"), counter), shown);
    }

    // First day with an empty folder, two prints, end of run; then the same day and the next.
    void countsThroughTheDays() {
        // Load on a day with no stored prefix starts the count at 1 and writes today's prefix
        // straight away.
        PrescriptionCounterState run;
        QCOMPARE(PrescriptionNumbering::Load(run, kMarch7), "编号：20260370001");
        QCOMPARE(readFile(Paths::datePrefixFile()), "2026037");
        // Each Advance raises the count by one and returns the new shown number, so two calls take
        // it from 1 to 3.
        PrescriptionNumbering::Advance(run);
        QCOMPARE(PrescriptionNumbering::Advance(run), "编号：20260370003");
        // Kept current within the run, before any save.
        QCOMPARE(readFile(Paths::counterFile()), "3");
        // Save writes the count again; the file already holds 3, so its bytes do not change.
        PrescriptionNumbering::Save(run);
        QCOMPARE(readFile(Paths::counterFile()), "3");

        PrescriptionCounterState sameDay;
        // A second run on the same day shows the stored 3 as its current number and does not
        // advance to 4.
        QCOMPARE(PrescriptionNumbering::Load(sameDay, kMarch7), "编号：20260370003");

        PrescriptionCounterState nextDay;
        // A later date differs from the stored prefix, so the count resets to 1 and both files are
        // rewritten.
        QCOMPARE(PrescriptionNumbering::Load(nextDay, kMarch7.addDays(1)), "编号：20260380001");
        QCOMPARE(readFile(Paths::datePrefixFile()), "2026038");
        QCOMPARE(readFile(Paths::counterFile()), "1");
    }

    // In these rows the prefix matches today, so Load keeps the stored count. The stored count is
    // not cut to four digits: 9999 plus one stores 10000 and shows 0000. At the int maximum, one
    // Advance stores -2147483648 and shows 3648. An empty file reads as 0 and stays empty.
    // "12\r\n" reads as 12, and one Advance writes "13" with no line end.
    void storedCounts_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("advances");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("storedAfter");
        QTest::newRow("9999 advanced")
            << QByteArray("9999") << 1 << "编号：20260370000" << QByteArray("10000");
        QTest::newRow("10001 shown")
            << QByteArray("10001") << 0 << "编号：20260370001" << QByteArray("10001");
        QTest::newRow("largest count advanced")
            << QByteArray("2147483647") << 1 << "编号：20260373648" << QByteArray("-2147483648");
        QTest::newRow("zero") << QByteArray("0") << 0 << "编号：20260370000" << QByteArray("0");
        QTest::newRow("empty file") << QByteArray() << 0 << "编号：20260370000" << QByteArray();
        QTest::newRow("digits then a line end")
            << QByteArray("12\r\n") << 1 << "编号：20260370013" << QByteArray("13");
        QTest::newRow("digits then a zero byte") << QByteArray("7\0"
                                                               "99",
                                                               4)
                                                 << 0 << "编号：20260370007"
                                                 << QByteArray("7\0"
                                                               "99",
                                                               4);
    }
    // Rows with no advances show that Load alone, with a matching prefix, leaves the counter
    // file's bytes as they were, zero byte included.
    void storedCounts() {
        QFETCH(QByteArray, stored);
        QFETCH(int, advances);
        QFETCH(QString, shown);
        QFETCH(QByteArray, storedAfter);
        writeFile(Paths::datePrefixFile(), "2026037");
        writeFile(Paths::counterFile(), stored);
        PrescriptionCounterState run;
        QString last = PrescriptionNumbering::Load(run, kMarch7);
        for (int i = 0; i < advances; ++i)
            last = PrescriptionNumbering::Advance(run);
        QCOMPARE(last, shown);
        QCOMPARE(readFile(Paths::counterFile()), storedAfter);
    }

    // A prefix with a line end, another day's prefix or an empty file: a new day, and the
    // rewrite stores the exact prefix.
    void otherPrefixIsANewDay_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("line end") << QByteArray("2026037\r\n");
        QTest::newRow("yesterday") << QByteArray("2026036");
        QTest::newRow("empty") << QByteArray();
    }
    // The prefix is compared byte for byte, so a line end counts as a different day; the stored 57
    // is dropped and the count restarts at 1.
    void otherPrefixIsANewDay() {
        QFETCH(QByteArray, stored);
        writeFile(Paths::datePrefixFile(), stored);
        writeFile(Paths::counterFile(), "57");
        PrescriptionCounterState run;
        QCOMPARE(PrescriptionNumbering::Load(run, kMarch7), "编号：20260370001");
        QCOMPARE(readFile(Paths::datePrefixFile()), "2026037");
        QCOMPARE(readFile(Paths::counterFile()), "1");
    }

    // With the folder removed nothing is stored: each of the two openings starts again at 1, and
    // neither Load, Advance nor Save recreates the folder.
    void missingFolderCountsAsANewDayEveryTime() {
        QVERIFY(QDir(Paths::counterFolder()).removeRecursively());
        for (int opening = 0; opening < 2; ++opening) {
            PrescriptionCounterState run;
            QCOMPARE(PrescriptionNumbering::Load(run, kMarch7), "编号：20260370001");
            QCOMPARE(PrescriptionNumbering::Advance(run), "编号：20260370002");
            PrescriptionNumbering::Save(run);
        }
        QVERIFY(!QDir(Paths::counterFolder()).exists());
    }

    // Save on a state that never went through Load leaves the stored 12 untouched.
    void runWithoutDeskKeepsTheStoredCount() {
        writeFile(Paths::datePrefixFile(), "2026037");
        writeFile(Paths::counterFile(), "12");
        PrescriptionCounterState run;
        PrescriptionNumbering::Save(run);
        QCOMPARE(readFile(Paths::counterFile()), "12");
    }

    // The count is set directly to a value with fewer digits than the file holds. Save must
    // replace the file, leaving "3" and not "32345". Exactly two files, the prefix and the
    // counter, remain in the folder.
    void saveReplacesTheWholeFileWithoutLeftovers() {
        writeFile(Paths::datePrefixFile(), "2026037");
        writeFile(Paths::counterFile(), "12345");
        PrescriptionCounterState run;
        PrescriptionNumbering::Load(run, kMarch7);
        run.PrescriptionCounter = 3;
        PrescriptionNumbering::Save(run);
        QCOMPARE(readFile(Paths::counterFile()), "3");
        QCOMPARE(QDir(Paths::counterFolder()).entryList(QDir::Files).size(), 2);
    }

private:
    // Owned by the test object and replaced in each init.
    std::unique_ptr<TempRoot> m_root;
};

// A test application with no GUI; nothing in these tests draws or prints.
QTEST_GUILESS_MAIN(TestPrescriptionCounter)
#include "test_prescription_counter.moc"
