// SPDX-License-Identifier: MIT
// Date numbers by which the visit lists compare date texts.
#include "clinic/util/date_number.h"

#include <QTest>

#include <limits>

class TestDateNumber : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("trailing blank: digits without '-'") << "2018-05-03 " << qint64(20180503);
        QTest::newRow("leading '-' removed") << "-2018-5-3" << qint64(201853);
        QTest::newRow("two parts") << "2018-5" << qint64(20185);
        QTest::newRow("empty part") << "2018--5" << qint64(20185);
        QTest::newRow("digits only") << "20180503" << qint64(20180503);
        // Runs of digits beyond any integer are held at the largest, never wrapped.
        const qint64 largest = std::numeric_limits<qint64>::max();
        QTest::newRow("too many digits") << "99999999999999999999999" << largest;
        QTest::newRow("twenty nines") << "99999999999999999999" << largest;
        QTest::newRow("2^64") << "18446744073709551616" << largest;
        QTest::newRow("2^64 across a '-'") << "1844674407370955161-6" << largest;
        QTest::newRow("day beyond any integer") << "2018-5-99999999999999999999" << largest;
        QTest::newRow("year of 2^64") << "18446744073709551616-1-1" << largest;
        QTest::newRow("largest integer") << "9223372036854775807" << largest;
        QTest::newRow("largest integer as day") << "0-0-9223372036854775807" << largest;
        QTest::newRow("leading zeros") << "0000000000000000000000000002018-5-3" << qint64(20180503);
    }
    void dateNumber() {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(DateNumber(text), number);
    }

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
        QTest::newRow("September before October")
            << QStringLiteral("2018-10-1") << QStringLiteral("2018-9-30") << true;
        QTest::newRow("end of no date")
            << QStringLiteral("2018-5-3") << QStringLiteral("昨天") << true;
        QTest::newRow("start of no date")
            << QStringLiteral("昨天") << QStringLiteral("2018-5-3") << false;
        QTest::newRow("slashed end: its leading digits")
            << QStringLiteral("2018-5-3") << QStringLiteral("2018/5/4") << true;
    }
    void endBeforeStart() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, before);
        QCOMPARE(EndDateNumberBeforeStart(start, end), before);
    }
};

QTEST_APPLESS_MAIN(TestDateNumber)
#include "test_date_number.moc"
