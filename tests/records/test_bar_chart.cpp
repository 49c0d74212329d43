// SPDX-License-Identifier: MIT
// What the bar chart draws for what it was given: the value axis, the date under the bars and
// the bars' values, readable for a week as for a year.
#include "clinic/records/bar_chart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QTest>
#include <QValueAxis>

class TestBarChart : public QObject {
    Q_OBJECT

private slots:
    void drawing_data();
    void drawing();
};

void TestBarChart::drawing_data() {
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("datesShown");
    QTest::addColumn<bool>("valuesShown");
    QTest::addColumn<double>("axisTop");
    QTest::addColumn<int>("ticks");

    // Whole-yuan tick labels: a scale of 1 or 3 yuan gets one tick per yuan, so no label repeats.
    QTest::newRow("no bars: a scale of 1") << 0 << 0 << 0 << false << 1.0 << 2;
    QTest::newRow("three yuan") << 2 << 3 << 2 << true << 3.0 << 4;
    QTest::newRow("ten days: every date and value") << 10 << 120 << 10 << true << 120.0 << 5;
    QTest::newRow("a month: every date and value") << 31 << 36 << 31 << true << 36.0 << 5;
    QTest::newRow("a year: every seventh date, no values")
        << 365 << 500 << 53 << false << 500.0 << 5;
}

void TestBarChart::drawing() {
    QFETCH(int, bars);
    QFETCH(int, maximum);
    BarChart chart(
        {QStringLiteral("销售统计柱状图"), QStringLiteral("销售金额（元）"), QStringLiteral("日")});
    chart.resize(1232, 629);
    chart.setMaximum(maximum);
    chart.setBarCount(bars);
    const QDate first(2024, 1, 1);
    for (int k = 0; k < bars; ++k)
        chart.setBar(k, k + 0.5, first.addDays(k).toString(Qt::ISODate));
    QTest::qWait(0);

    QCOMPARE(chart.barCount(), bars);
    QCOMPARE(chart.maximum(), maximum);
    if (bars > 0) {
        QCOMPARE(chart.value(bars - 1), bars - 0.5);
        QCOMPARE(chart.label(bars - 1), first.addDays(bars - 1).toString(Qt::ISODate));
    }
    auto *dates = qobject_cast<QCategoryAxis *>(chart.chart()->axes(Qt::Horizontal).value(0));
    auto *amounts = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Vertical).value(0));
    auto *series = qobject_cast<QBarSeries *>(chart.chart()->series().value(0));
    QVERIFY(dates && amounts && series);
    QTEST(dates->count(), "datesShown");
    QCOMPARE(dates->isTitleVisible(), bars > 0);
    QCOMPARE(amounts->titleFont().family(), QStringLiteral("微软雅黑"));
    if (bars > 0)
        QCOMPARE(dates->categoriesLabels().first(), "2024-01-01");
    QTEST(series->isLabelsVisible(), "valuesShown");
    QTEST(amounts->max(), "axisTop");
    QTEST(amounts->tickCount(), "ticks");
    QCOMPARE(series->count(), bars > 0 ? 1 : 0);
    if (bars > 0)
        QCOMPARE(series->barSets().first()->count(), bars);
}

QTEST_MAIN(TestBarChart)
#include "test_bar_chart.moc"
