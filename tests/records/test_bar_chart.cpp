// SPDX-License-Identifier: MIT
// What the bar chart draws for what it was given: the value axis, the date under the bars and
// the bars' values, readable for a week as for a year.
#include "clinic/records/bar_chart.h"
#include "clinic/util/window_helpers.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QScreen>
#include <QTest>
#include <QValueAxis>

#include <memory>

namespace {

BarChart *newChart() {
    auto *chart = new BarChart(
        {QStringLiteral("销售统计柱状图"), QStringLiteral("销售金额（元）"), QStringLiteral("日")});
    chart->resize(1232, 629);
    chart->show();
    return chart;
}

// The texts the chart draws, as the user sees them.
QStringList drawnTexts(const BarChart &chart) {
    QStringList texts;
    for (const QGraphicsItem *item : chart.scene()->items()) {
        if (!item->isVisible())
            continue;
        if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item))
            texts << text->toPlainText();
        else if (const auto *simple = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
            texts << simple->text();
    }
    return texts;
}

// Per bar, the texts drawn above the day axis within the bar's column, the chart's title
// aside: its value label.
QList<QStringList> valuesOverBars(const BarChart &chart) {
    QChart *board = chart.chart();
    auto *series = qobject_cast<QBarSeries *>(board->series().value(0));
    const qreal axisY = board->plotArea().bottom();
    QList<QStringList> values(chart.barCount());
    for (const QGraphicsItem *item : chart.scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (!text || !item->isVisible() || text->toPlainText().isEmpty() ||
            text->toPlainText() == board->title())
            continue;
        const QPointF centre = item->sceneBoundingRect().center();
        if (centre.y() >= axisY)
            continue;
        for (int k = 0; k < chart.barCount(); ++k) {
            const qreal left = board->mapToScene(board->mapToPosition({k - 0.5, 0}, series)).x();
            const qreal right = board->mapToScene(board->mapToPosition({k + 0.5, 0}, series)).x();
            if (centre.x() > left && centre.x() < right)
                values[k] << text->toPlainText();
        }
    }
    return values;
}

} // namespace

class TestBarChart : public QObject {
    Q_OBJECT

private slots:
    void drawing_data();
    void drawing();
    void barsShowTheirValuesWhole();
    void anEmptyPeriodLeavesNoOldMarks();
    void everyBarShowsItsValue_data();
    void everyBarShowsItsValue();
    void aNewPeriodIsDrawnWithoutTheLast_data();
    void aNewPeriodIsDrawnWithoutTheLast();
};

void TestBarChart::drawing_data() {
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("datesShown");
    QTest::addColumn<bool>("valuesShown");
    QTest::addColumn<double>("axisTop");
    QTest::addColumn<double>("step");

    // Ticks from 0 on whole-yuan round steps, at most five above 0: a scale of 1 or 3 yuan gets
    // one tick per yuan, so no label repeats.
    QTest::newRow("no bars: a scale of 1") << 0 << 0 << 0 << false << 1.0 << 1.0;
    QTest::newRow("three yuan") << 2 << 3 << 2 << true << 3.0 << 1.0;
    QTest::newRow("ten days: every date and value") << 10 << 120 << 10 << true << 120.0 << 50.0;
    QTest::newRow("a month: every date and value") << 31 << 36 << 31 << true << 36.0 << 10.0;
    QTest::newRow("a year: every seventh date, no values")
        << 365 << 500 << 53 << false << 500.0 << 100.0;
    QTest::newRow("an uneven top: round steps below it")
        << 3 << 4438 << 3 << true << 4438.0 << 1000.0;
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
    // No day axis without days: its line would stay where the last period's stood.
    QCOMPARE(dates->isVisible(), bars > 0);
    QCOMPARE(amounts->titleFont().family(), QStringLiteral("微软雅黑"));
    if (bars > 0)
        QCOMPARE(dates->categoriesLabels().first(), "2024-01-01");
    QTEST(series->isLabelsVisible(), "valuesShown");
    QTEST(amounts->max(), "axisTop");
    QCOMPARE(amounts->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(amounts->tickAnchor(), 0.0);
    QTEST(amounts->tickInterval(), "step");
    QCOMPARE(series->count(), bars > 0 ? 1 : 0);
    if (bars > 0)
        QCOMPARE(series->barSets().first()->count(), bars);
}

void TestBarChart::barsShowTheirValuesWhole() {
    std::unique_ptr<BarChart> chart(newChart());
    const QList<double> values = {12345.67, 1234567.89, 0.05, 98765432.1};
    chart->setMaximum(118518518);
    chart->setBarCount(int(values.size()));
    for (int k = 0; k < values.size(); ++k)
        chart->setBar(k, values[k], QStringLiteral("2024-03-0%1").arg(k + 1));
    QTest::qWait(50);
    const QStringList texts = drawnTexts(*chart);
    for (const char *whole : {"12345.67", "1234567.89", "0.05", "98765432.1"})
        QVERIFY2(texts.contains(QString::fromUtf8(whole)), qPrintable(texts.join(u'|')));
}

// A period with bars, then one without: neither the dates nor the values of the first stay.
void TestBarChart::anEmptyPeriodLeavesNoOldMarks() {
    std::unique_ptr<BarChart> chart(newChart());
    chart->setMaximum(4438);
    chart->setBarCount(3);
    for (int k = 0; k < 3; ++k)
        chart->setBar(k, 1000.25 * (k + 1), QStringLiteral("2024-03-1%1").arg(k));
    QTest::qWait(50);
    QVERIFY(drawnTexts(*chart).contains(QStringLiteral("2024-03-10")));
    QVERIFY(drawnTexts(*chart).contains(QStringLiteral("4000")));

    chart->setMaximum(0);
    chart->setBarCount(0);
    QTest::qWait(50);
    const QStringList texts = drawnTexts(*chart);
    for (const char *old : {"2024-03-10", "2024-03-12", "1000.25", "3000.75", "4000", "2000"})
        QVERIFY2(!texts.contains(QString::fromUtf8(old)), qPrintable(texts.join(u'|')));
    QVERIFY(!chart->chart()->axes(Qt::Horizontal).value(0)->isVisible());
}

void TestBarChart::everyBarShowsItsValue_data() {
    QTest::addColumn<QList<double>>("first");
    QTest::addColumn<QList<double>>("second");
    QTest::newRow("a day without takings between two")
        << QList<double>{12.5, 0, 3} << QList<double>{7, 8.25, 9};
    QTest::newRow("the first and last days empty")
        << QList<double>{0, 40, 0} << QList<double>{0, 0};
    QList<double> month(31, 0.0);
    for (int k = 0; k < month.size(); k += 3)
        month[k] = 10 + k;
    QTest::newRow("a month of upright values") << month << QList<double>{5, 0, 6};
}

// Each bar shows its value above it, a day without takings its 0 as well; a new period leaves
// none of the last period's values standing.
void TestBarChart::everyBarShowsItsValue() {
    QFETCH(QList<double>, first);
    QFETCH(QList<double>, second);
    std::unique_ptr<BarChart> chart(newChart());
    for (const QList<double> &values : {first, second}) {
        chart->setMaximum(60);
        chart->setBarCount(int(values.size()));
        QList<QStringList> expected;
        for (int k = 0; k < values.size(); ++k) {
            chart->setBar(k, values[k],
                          QStringLiteral("2024-03-%1").arg(k + 1, 2, 10, QChar(u'0')));
            expected << QStringList{QString::number(values[k])};
        }
        QTest::qWait(50);
        QCOMPARE(valuesOverBars(*chart), expected);
    }
}

void TestBarChart::aNewPeriodIsDrawnWithoutTheLast_data() {
    QTest::addColumn<int>("firstBars");
    QTest::addColumn<int>("firstMaximum");
    QTest::addColumn<int>("secondBars");
    QTest::addColumn<int>("secondMaximum");
    QTest::newRow("none, then half a month") << 0 << 120000 << 15 << 1;
    QTest::newRow("none, then two months") << 0 << 120000 << 60 << 120000;
    QTest::newRow("one day, then two months") << 1 << 9999 << 60 << 1;
    QTest::newRow("ten days, then a year") << 10 << 12 << 365 << 120000;
}

// What is on the screen as last painted, against the widget painted whole: the number of
// pixels that differ once every paint due (on a busy machine, late) has been made.
int stalePixels(BarChart &chart) {
    int differing = -1;
    for (int attempt = 0; attempt < 20 && differing != 0; ++attempt) {
        QTest::qWait(50);
        const QImage onScreen = chart.screen()->grabWindow(chart.winId()).toImage();
        const QImage fresh = chart.grab().toImage();
        if (onScreen.size() != fresh.size())
            continue;
        differing = 0;
        for (int y = 0; y < fresh.height(); ++y) {
            for (int x = 0; x < fresh.width(); ++x)
                differing += onScreen.pixel(x, y) != fresh.pixel(x, y);
        }
    }
    return differing;
}

// The screen after each new period equals that period drawn afresh: no title or label of
// the last period stays where the axes stood.
void TestBarChart::aNewPeriodIsDrawnWithoutTheLast() {
    QFETCH(int, firstBars);
    QFETCH(int, firstMaximum);
    QFETCH(int, secondBars);
    QFETCH(int, secondMaximum);
    InstallFontSubstitutes();
    std::unique_ptr<BarChart> chart(newChart());
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    const QDate first(2024, 1, 1);
    for (int round = 0; round < 3; ++round) {
        for (const auto &[bars, maximum] :
             {std::pair{firstBars, firstMaximum}, std::pair{secondBars, secondMaximum}}) {
            chart->setMaximum(maximum);
            chart->setBarCount(bars);
            for (int k = 0; k < bars; ++k)
                chart->setBar(k, (k % 7 + 1) * maximum / 8.0,
                              first.addDays(k).toString(Qt::ISODate));
            QTest::qWait(100);
            QCOMPARE(stalePixels(*chart), 0);
        }
    }
}

QTEST_MAIN(TestBarChart)
#include "test_bar_chart.moc"
