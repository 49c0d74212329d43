// SPDX-License-Identifier: MIT
// Date numbers by which the visit lists compare date texts.
#include "clinic/util/date_number.h"
#include "clinic/util/date_text.h"

#include <QTest>

#include <limits>

// Checks DateNumber, the ordering test built on it, and IsCalendarDay, which decides whether a
// date text is a real day in a form DateNumber reads.
class TestDateNumber : public QObject {
    Q_OBJECT

private slots:
    // The rows show two readings: three '-'-separated digit parts give year × 10000 + month × 100
    // + day, so 2018-5-3 and 2018-05-03 both give 20180503; other text gives its leading digits
    // with each '-' skipped, up to the first other character, so 2018/5/3 gives 2018 and 2018-5
    // gives 20185.
    void dateNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("picked, no leading zeros") << "2018-5-3" << qint64(20180503);
        QTest::newRow("stored, two digits") << "2018-05-03" << qint64(20180503);
        QTest::newRow("two-digit month") << "2018-10-1" << qint64(20181001);
        QTest::newRow("end of September") << "2018-9-30" << qint64(20180930);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("no digits") << "昨天" << qint64(0);
        QTest::newRow("slashes: leading digits") << "2018/5/3" << qint64(2018);
        // The blank makes the third part no plain number, so the second reading applies and still
        // yields 20180503.
        QTest::newRow("trailing blank: digits without '-'") << "2018-05-03 " << qint64(20180503);
        // The leading '-' makes four parts, so the digits are run together: 201853.
        QTest::newRow("leading '-' removed") << "-2018-5-3" << qint64(201853);
        QTest::newRow("two parts") << "2018-5" << qint64(20185);
        QTest::newRow("empty part") << "2018--5" << qint64(20185);
        QTest::newRow("digits only") << "20180503" << qint64(20180503);
        // Runs of digits beyond any integer are held at the largest, never wrapped.
        const qint64 largest = std::numeric_limits<qint64>::max();
        QTest::newRow("too many digits") << "99999999999999999999999" << largest;
        QTest::newRow("twenty nines") << "99999999999999999999" << largest;
        QTest::newRow("2^64") << "18446744073709551616" << largest;
        // Joined across the '-', the digits make 2^64, which is held at the largest.
        QTest::newRow("2^64 across a '-'") << "1844674407370955161-6" << largest;
        QTest::newRow("day beyond any integer") << "2018-5-99999999999999999999" << largest;
        QTest::newRow("year of 2^64") << "18446744073709551616-1-1" << largest;
        // The largest value is reached exactly, as digits and as the day of the formula, without
        // being held.
        QTest::newRow("largest integer") << "9223372036854775807" << largest;
        QTest::newRow("largest integer as day") << "0-0-9223372036854775807" << largest;
        QTest::newRow("leading zeros") << "0000000000000000000000000002018-5-3" << qint64(20180503);
    }
    void dateNumber() {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(DateNumber(text), number);
    }

    // True when the end's DateNumber is below the start's: equal days are not before, and an end
    // with no digits (0) is before any dated start.
    void endBeforeStart_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("before");
        QTest::newRow("one day") << QStringLiteral("2018-5-3") << QStringLiteral("2018-05-03")
                                 << false;
        QTest::newRow("later end")
            << QStringLiteral("2018-5-3") << QStringLiteral("2018-5-4") << false;
        QTest::newRow("earlier end")
            << QStringLiteral("2018-5-3") << QStringLiteral("2018-5-2") << true;
        // The formula's padding keeps this order, 20180930 < 20181001, where the digits alone
        // would give 2018930 > 2018101.
        QTest::newRow("September before October")
            << QStringLiteral("2018-10-1") << QStringLiteral("2018-9-30") << true;
        QTest::newRow("end of no date")
            << QStringLiteral("2018-5-3") << QStringLiteral("昨天") << true;
        QTest::newRow("start of no date")
            << QStringLiteral("昨天") << QStringLiteral("2018-5-3") << false;
        // The slashed end reads as 2018, far below 20180503.
        QTest::newRow("slashed end: its leading digits")
            << QStringLiteral("2018-5-3") << QStringLiteral("2018/5/4") << true;
    }
    void endBeforeStart() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, before);
        QCOMPARE(EndDateNumberBeforeStart(start, end), before);
    }

    // A visit date must be a day of the calendar in the form the date number reads, so that
    // every date search finds the visit.
    void calendarDay_data() {
        // Accepted: a four-digit year, a one- or two-digit month and day in ASCII digits, joined
        // by '-' with nothing around them, naming a day that exists; 1900 is no leap year, being
        // divisible by 100 but not by 400.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("calendarDay");
        QTest::newRow("desk's form, two digits") << "2026-03-07" << true;
        QTest::newRow("picked form, no leading zeros") << "2026-3-7" << true;
        QTest::newRow("two-digit month, one-digit day") << "2026-12-1" << true;
        QTest::newRow("leap day of a leap year") << "2024-2-29" << true;
        QTest::newRow("last day of the year") << "2026-12-31" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("30 February") << "2026-02-30" << false;
        QTest::newRow("29 February of a common year") << "2026-2-29" << false;
        QTest::newRow("29 February of 1900") << "1900-02-29" << false;
        QTest::newRow("31 April") << "2026-04-31" << false;
        QTest::newRow("month 13") << "2026-13-01" << false;
        QTest::newRow("month 0") << "2026-00-10" << false;
        QTest::newRow("day 0") << "2026-03-00" << false;
        QTest::newRow("slashes") << "2026/03/07" << false;
        QTest::newRow("Chinese units") << "2026年3月7日" << false;
        QTest::newRow("trailing blank") << "2026-03-07 " << false;
        QTest::newRow("leading blank") << " 2026-03-07" << false;
        QTest::newRow("with a time") << "2026-03-07 08:30" << false;
        QTest::newRow("two parts") << "2026-03" << false;
        QTest::newRow("digits only") << "20260307" << false;
        QTest::newRow("two-digit year") << "26-3-7" << false;
        QTest::newRow("three-digit day") << "2026-03-007" << false;
        QTest::newRow("full-width digits") << "２０２６-３-７" << false;
        QTest::newRow("long digit run") << "2018-5-99999999999999999999" << false;
        QTest::newRow("no digits") << "昨天" << false;
    }
    void calendarDay() {
        QFETCH(QString, text);
        QFETCH(bool, calendarDay);
        QCOMPARE(IsCalendarDay(text), calendarDay);
    }

    // Each day as the desk writes it (two-digit month and day) and as the calendar pickers
    // write it (no leading zeros), over a leap year and a common one.
    void everyDayInBothFormsIsACalendarDay() {
        // 2024 is a leap year and 2025 a common one: 731 days, 29 February among them.
        for (QDate day(2024, 1, 1); day <= QDate(2025, 12, 31); day = day.addDays(1)) {
            const QString desk = 时间_到文本(QDateTime(day, QTime(9, 5)), 1, 1);
            // arg with no field width writes no leading zeros, as in 2024-2-9.
            const QString picked =
                QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
            QVERIFY2(IsCalendarDay(desk), qPrintable(desk));
            QVERIFY2(IsCalendarDay(picked), qPrintable(picked));
        }
    }
};

// QTEST_APPLESS_MAIN creates no application object.
QTEST_APPLESS_MAIN(TestDateNumber)
#include "test_date_number.moc"
