// SPDX-License-Identifier: MIT
// Date and time texts by part and separator style.
#include "clinic/util/date_text.h"

#include <QTest>

namespace {

// Builds a local date and time without a time zone offset, the input for every case below.
QDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// The one text returned whenever the style or the part is out of range.
const QString kError = QStringLiteral("时间_到文本() 命令参数填写有误");

} // namespace

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    void splitTimeParts() {
        // The year keeps four digits, and every other part is padded to two: month 6 becomes "06"
        // and second 3 becomes "03".
        const TimeParts parts = SplitTimeParts(at(2018, 6, 8, 9, 5, 3));
        QCOMPARE(parts.year, QStringLiteral("2018"));
        QCOMPARE(parts.month, QStringLiteral("06"));
        QCOMPARE(parts.day, QStringLiteral("08"));
        QCOMPARE(parts.hour, QStringLiteral("09"));
        QCOMPARE(parts.minute, QStringLiteral("05"));
        QCOMPARE(parts.second, QStringLiteral("03"));
        const TimeParts late = SplitTimeParts(at(2026, 12, 31, 23, 59, 58));
        // Two-digit values are kept as they are, so the five parts of 12-31 23:59:58 join to ten
        // digits.
        QCOMPARE(late.month + late.day + late.hour + late.minute + late.second,
                 QStringLiteral("1231235958"));
    }

    void everyPartAndStyle_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        // Rows are parts 0 to 5 and columns styles 0 to 3, all for 2018-06-08 09:05:03; only part
        // 0 in style 0 drops the zero padding, style 2 puts slashes in the time as well, and style
        // 3 leaves out separators.
        const char *const cells[6][4] = {
            {"2018年6月8日9时5分3秒", "2018-06-08 09:05:03", "2018/06/08 09/05/03",
             "20180608090503"},
            {"2018年06月08日", "2018-06-08", "2018/06/08", "20180608"},
            {"06月08日", "06-08", "06/08", "0608"},
            {"09时05分03秒", "09:05:03", "09/05/03", "090503"},
            {"09时05分", "09:05", "09/05", "0905"},
            {"05分03秒", "05:03", "05/03", "0503"},
        };
        for (int part = 0; part < 6; ++part) {
            for (int style = 0; style < 4; ++style) {
                // Each row name carries its part and style, so a failure points at the one cell of
                // the table.
                QTest::addRow("part %d style %d", part, style)
                    << part << style << QString::fromUtf8(cells[part][style]);
            }
        }
    }
    void everyPartAndStyle() {
        QFETCH(int, part);
        QFETCH(int, style);
        QFETCH(QString, text);
        // The call takes the style before the part, the reverse of the table's [part][style]
        // order.
        QCOMPARE(时间_到文本(at(2018, 6, 8, 9, 5, 3), style, part), text);
    }

    void generalFormDropsTrailingZeroFields_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        // The general form drops only trailing zero fields: seconds 0 ends at minutes, 10:00:00
        // ends at the hour, midnight leaves the date alone, while 00:00:07 keeps every field
        // because the zeros come before a set second.
        QTest::newRow("seconds zero")
            << at(2018, 6, 8, 9, 5, 0) << QStringLiteral("2018年6月8日9时5分");
        QTest::newRow("full hour")
            << at(2018, 6, 8, 10, 0, 0) << QStringLiteral("2018年6月8日10时");
        QTest::newRow("midnight") << at(2018, 6, 8, 0, 0, 0) << QStringLiteral("2018年6月8日");
        QTest::newRow("zero minute, seconds set")
            << at(2018, 6, 8, 0, 0, 7) << QStringLiteral("2018年6月8日0时0分7秒");
    }
    void generalFormDropsTrailingZeroFields() {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(时间_到文本(time), text);
        // Leaving out style and part has to give the same text as passing 0 for both.
        QCOMPARE(时间_到文本(time, 0, 0), text);
    }

    void datesOfTheYearEdges_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("text");
        // Style 1 uses dashes for dates and colons for times; these rows check that zero padding
        // holds at the ends of the year and the day.
        QTest::newRow("new year") << at(2026, 1, 1, 12, 0, 0) << 1 << QStringLiteral("2026-01-01");
        QTest::newRow("year end") << at(2026, 12, 31, 12, 0, 0) << 1
                                  << QStringLiteral("2026-12-31");
        QTest::newRow("midnight time")
            << at(2026, 1, 1, 0, 0, 0) << 3 << QStringLiteral("00:00:00");
        QTest::newRow("last hour") << at(2026, 1, 1, 23, 0, 0) << 4 << QStringLiteral("23:00");
        QTest::newRow("past date") << at(1999, 2, 3, 0, 0, 0) << 1 << QStringLiteral("1999-02-03");
    }
    void datesOfTheYearEdges() {
        QFETCH(QDateTime, time);
        QFETCH(int, part);
        QFETCH(QString, text);
        QCOMPARE(时间_到文本(time, 1, part), text);
    }

    void invalidArgumentsGiveErrorText_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("part");
        // Valid parts run from 0 to 5 and styles from 0 to 3; each row goes one step past either
        // end.
        QTest::newRow("part 6") << 1 << 6;
        QTest::newRow("style 4") << 4 << 1;
        QTest::newRow("part -1") << 1 << -1;
        QTest::newRow("style -1") << -1 << 0;
    }
    void invalidArgumentsGiveErrorText() {
        QFETCH(int, style);
        QFETCH(int, part);
        QCOMPARE(时间_到文本(at(2018, 6, 8, 9, 5, 3), style, part), kError);
        // The error holds even without a time, so the argument check does not depend on having a
        // time.
        QCOMPARE(时间_到文本(std::nullopt, style, part), kError);
    }

    // What a typed date box holds, read as the calendar date it names.
    void dateTextToDate_data() {
        // Dashes, slashes, points and 年月日 are accepted, with or without leading zeros, leading
        // blanks or a trailing time; mixed separators, impossible dates, bare digits, trailing
        // text and empty input give no date.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("dashes") << "2024-3-5" << QDate(2024, 3, 5);
        QTest::newRow("dashes, leading zeros") << "2024-03-05" << QDate(2024, 3, 5);
        QTest::newRow("slashes") << "2024/3/15" << QDate(2024, 3, 15);
        QTest::newRow("points") << "2024.10.1" << QDate(2024, 10, 1);
        QTest::newRow("年月日") << "2024年3月20日" << QDate(2024, 3, 20);
        QTest::newRow("年月 without 日") << "2024年3月20" << QDate(2024, 3, 20);
        QTest::newRow("blanks and a time") << " 2024-3-5 08:30:00" << QDate(2024, 3, 5);
        QTest::newRow("mixed separators") << "2024-3/5" << QDate();
        QTest::newRow("no such day") << "2024-2-30" << QDate();
        QTest::newRow("month 13") << "2024/13/1" << QDate();
        QTest::newRow("digits only") << "20240305" << QDate();
        QTest::newRow("text after the day") << "2024-3-5号" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("words") << "月底" << QDate();
    }
    void dateTextToDate() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // value_or maps "no date" to an invalid QDate, so a rejected row compares equal to
        // QDate().
        QCOMPARE(DateTextToDate(text).value_or(QDate()), date);
    }

    void endDateBeforeStart_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("before");
        // Both texts are parsed into dates before comparing, so the forms may differ; an empty end
        // counts as before a start that holds a date, while a start with no date never gives true.
        QTest::newRow("slashes against dashes") << "2024/3/15"
                                                << "2024-3-1" << true;
        QTest::newRow("slashes, in order") << "2024-3-10"
                                           << "2024/3/20" << false;
        QTest::newRow("same day, two forms") << "2024-03-05"
                                             << "2024/3/5" << false;
        QTest::newRow("empty end") << "2024-3-5"
                                   << "" << true;
        QTest::newRow("no date in the start") << "月初"
                                              << "2024-3-5" << false;
        QTest::newRow("neither holds a date") << ""
                                              << "月底" << false;
    }
    void endDateBeforeStart() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QTEST(EndDateBeforeStart(start, end), "before");
    }

    void missingTimeIsToday() {
        // The date is read before and after the call, so the test still passes if midnight passes
        // during the call; a missing time shows today's date in style 1, part 1.
        const QString before = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString text = 时间_到文本(std::nullopt, 1, 1);
        const QString after = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY2(text == before || text == after, qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestDateText)
#include "test_date_text.moc"
