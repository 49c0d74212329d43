// SPDX-License-Identifier: MIT
// The statistics window as staff use it: its controls, the period presets and the query of
// the visit tab with its chart, the date pickers, the tab switch and the usage list.
#include "clinic/data/connection.h"
#include "clinic/records/bar_chart.h"
#include "clinic/records/sales_window.h"
#include "clinic/ui/date_calendar.h"
#include "clinic/ui/report_list.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/control_inventory.h"
#include "tests/support/other_copy.h"
#include "tests/support/window_controls.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Gives a date in the window's yyyy-MM-dd form, counted back from today, so the tests follow
// whatever day they run on.
QString daysAgo(int days) {
    return QDate::currentDate().addDays(-days).toString(QStringLiteral("yyyy-MM-dd"));
}

// One row for 门诊日志. The date, total and prescription are stored as the given texts, empty ones
// included.
struct Visit {
    QString date;
    QString total;
    QString prescription;
};

// A statistics window over the test's own visits and catalogue ("name=price" rows).
class SalesDesk {
public:
    // A failed QVERIFY returns from this constructor and leaves ready false, so each test checks
    // ready before touching w. Both tables are emptied first so that only the test's own rows are
    // read, and every visit is stored as settled.
    SalesDesk(const QList<Visit> &visits, const QStringList &catalogue = {}) {
        QVERIFY(f.databaseOpened);
        QVERIFY(db().execute(QStringLiteral("delete from 门诊日志")));
        QVERIFY(db().execute(QStringLiteral("delete from yaopin")));
        for (const Visit &v : visits)
            QVERIFY(db().execute(QStringLiteral("insert into 门诊日志 (姓名,就诊日期,总价,内容,"
                                                "是否结算) values ('张三',?,?,?,'已结算')"),
                                 {v.date, v.total, v.prescription}));
        for (const QString &medicine : catalogue)
            QVERIFY(db().execute(QStringLiteral("insert into yaopin (yaoname,danjia) values (?,?)"),
                                 {medicine.section(u'=', 0, 0), medicine.section(u'=', 1)}));
        // The window is opened only after the rows are in, so any query it makes on creation sees
        // them.
        w = f.open<SalesWindow>(WorkWindowKind::Sales);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        ready = true;
    }

    Connection &db() { return f.main.connection(); }

    // Finds a child of the window by object name, for tests that choose the control through a data
    // column.
    template <typename T> T *control(const QString &name) const { return ::control<T>(w, name); }

    // Each bar reads as "label=value", in chart order.
    QStringList bars() const {
        QStringList texts;
        for (int k = 0; k < w->柱状图控件1->barCount(); ++k)
            texts << w->柱状图控件1->label(k) + u'=' + QString::number(w->柱状图控件1->value(k));
        return texts;
    }

    // Five columns per row: name, quantity, unit, price and amount, joined with '|'.
    QStringList usageRows() const {
        QStringList rows;
        for (int r = 0; r < w->超级列表框1->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << w->超级列表框1->cell(r, c);
            rows << cells.join(u'|');
        }
        return rows;
    }

    ClinicFixture f;
    SalesWindow *w = nullptr;
    bool ready = false; // every step of the set-up passed
};

// Clicks 5 pixels in from the box's left edge, at mid-height. The tests below rely on this click
// to open the box's calendar.
void pressIn(QWidget *box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
}

// Clicks the day in the calendar, as a user does.
void pickDate(QCalendarWidget *calendar, const QDate &date) {
    // A calendar that is not shown would not receive the click.
    QVERIFY(calendar->isVisible());
    // Selecting the date first makes it the current cell, so its rectangle can be found. The click
    // then reaches the window the way a user's would.
    calendar->setSelectedDate(date);
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    const QPoint at = view->visualRect(view->currentIndex()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Runs with real widgets (QTEST_MAIN). Each test builds its own SalesDesk, so no database rows or
// window state carry over between tests.
class TestSalesWindow : public QObject {
    Q_OBJECT

private slots:
    void anUnreadPeriodIsSaidAndTheChartKept_data();
    void anUnreadPeriodIsSaidAndTheChartKept();
    void aTypedStartIsReadAsADate();
    void controls_data();
    void controls();
    void creationShowsTheLastTenDays();
    void presets_data();
    void presets();
    void queryShowsTheTypedPeriod_data();
    void queryShowsTheTypedPeriod();
    void visitTabPickPutsTheDateIntoThePressedBox();
    void endBeforeStartTakesTheStartDate();
    void usageTabCalendars();
    void tabSwitches();
    void usageQuery();
    void calendarsShowSevenDaysInACjkFace();
    void anUnreadUsageIsSaidAndTheListKept_data();
    void anUnreadUsageIsSaidAndTheListKept();
};

// Geometries are relative to the tab control 选择夹. The tab column names the page that must be
// current for the control to be visible.
void TestSalesWindow::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("柱状图控件1") << "柱状图控件1" << 0 << QRect(16, 48, 1232, 629) << "";
    QTest::newRow("编辑框_始") << "编辑框_始" << 0 << QRect(64, 703, 104, 24) << "";
    QTest::newRow("编辑框_终") << "编辑框_终" << 0 << QRect(200, 703, 96, 24) << "";
    QTest::newRow("按钮_查询") << "按钮_查询" << 0 << QRect(315, 697, 100, 30) << "查询";
    QTest::newRow("按钮5") << "按钮5" << 0 << QRect(435, 697, 100, 30) << "最近一个月";
    QTest::newRow("按钮2") << "按钮2" << 0 << QRect(555, 697, 100, 30) << "最近3个月";
    QTest::newRow("按钮3") << "按钮3" << 0 << QRect(675, 697, 100, 30) << "最近6个月";
    QTest::newRow("按钮4") << "按钮4" << 0 << QRect(795, 697, 100, 30) << "最近一年";
    QTest::newRow("标签1") << "标签1" << 0 << QRect(24, 736, 888, 24) << "";
    QTest::newRow("标签2") << "标签2" << 0 << QRect(16, 703, 46, 24) << "日期";
    QTest::newRow("标签23") << "标签23" << 0 << QRect(168, 703, 32, 24) << "至";
    QTest::newRow("编辑框_始1") << "编辑框_始1" << 1 << QRect(69, 73, 80, 24) << "";
    QTest::newRow("编辑框_终1") << "编辑框_终1" << 1 << QRect(181, 73, 80, 24) << "";
    QTest::newRow("按钮1") << "按钮1" << 1 << QRect(365, 57, 104, 44) << "查询";
    QTest::newRow("超级列表框1") << "超级列表框1" << 1 << QRect(16, 117, 1216, 648) << "";
    QTest::newRow("组合框1") << "组合框1" << 1 << QRect(277, 75, 72, 20) << "分类";
    QTest::newRow("标签3") << "标签3" << 1 << QRect(16, 73, 51, 24) << "日期";
    QTest::newRow("标签5") << "标签5" << 1 << QRect(149, 73, 32, 24) << "至";
}

// Places are given within the tab control and hold once the tab control is laid out.
void TestSalesWindow::controls() {
    // inventoryRow fetches the name and geometry columns of the current data row.
    const auto [name, geometry] = inventoryRow();
    QFETCH(int, tab);
    QFETCH(QString, caption);
    SalesDesk s({});
    QVERIFY(s.ready);
    QCOMPARE(s.w->size(), QSize(1300, 800));
    QCOMPARE(s.w->选择夹->geometry(), QRect(16, 11, 1272, 781));
    QCOMPARE(s.w->选择夹->tabText(0), "销售统计");
    QCOMPARE(s.w->选择夹->tabText(1), "用药统计");
    // Controls on a page that is not current are not visible, so the control's page is shown
    // first.
    s.w->选择夹->setCurrentIndex(tab);
    auto *widget = s.control<QWidget>(name);
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QCOMPARE(placeWithin(widget, s.w->选择夹), geometry);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
    // Labels whose caption column is empty are filled at run time, so only fixed captions are
    // compared.
    if (auto *label = qobject_cast<QLabel *>(widget); label && !caption.isEmpty())
        QCOMPARE(label->text(), caption);
    // The category box starts on the caption 分类 and holds four entries.
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QCOMPARE(combo->currentText(), caption);
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(2), "西城药");
    }
}

void TestSalesWindow::creationShowsTheLastTenDays() {
    // 11 days ago falls outside the period, while 10 days ago and today are both inside it. The
    // empty total on daysAgo(3) counts as a visit but adds nothing to the 7.25 bar.
    SalesDesk s({{daysAgo(11), "50", ""},
                 {daysAgo(10), "12.5", ""},
                 {daysAgo(3), "", ""},
                 {daysAgo(3), "7.25", ""},
                 {daysAgo(0), "30", ""}});
    QVERIFY(s.ready);
    QCOMPARE(s.w->选择夹->currentIndex(), 0);
    QCOMPARE(s.w->编辑框_始->text(), daysAgo(10));
    QCOMPARE(s.w->编辑框_终->text(), daysAgo(0));
    QCOMPARE(s.bars(),
             (QStringList{daysAgo(10) + "=12.5", daysAgo(3) + "=7.25", daysAgo(0) + "=30"}));
    // The largest bar is 30, and 30 × 1.2 = 36.
    QCOMPARE(s.w->柱状图控件1->maximum(), 36);
    // 49.75 / 4 = 12.4375, rounded to 12.44. The empty-total visit is in the count.
    QCOMPARE(s.w->标签1->text(), "门诊数：4 次, 总金额：49.75 元。人均消费：12.44 元。");
    // Creation fills only the visit tab. The usage boxes and list stay empty.
    QVERIFY(s.w->编辑框_始1->text().isEmpty());
    QVERIFY(s.w->编辑框_终1->text().isEmpty());
    QCOMPARE(s.w->超级列表框1->rowCount(), 0);
    for (auto *calendar : {s.w->月历1, s.w->月历3, s.w->月历4})
        QVERIFY(calendar->isHidden());
    QCOMPARE(s.w->柱状图控件1->chart()->title(), "销售统计柱状图");
}

// The bar count follows from the visits in presets(): 30 days takes those of 20 days ago and
// today, 90 adds 60, 180 adds 120 and 365 adds 300. The visit of 400 days ago is never inside.
void TestSalesWindow::presets_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("bars");
    QTest::newRow("最近一个月") << "按钮5" << 30 << 2;
    QTest::newRow("最近3个月") << "按钮2" << 90 << 3;
    QTest::newRow("最近6个月") << "按钮3" << 180 << 4;
    QTest::newRow("最近一年") << "按钮4" << 365 << 5;
}

void TestSalesWindow::presets() {
    QFETCH(QString, button);
    QFETCH(int, days);
    SalesDesk s({{daysAgo(400), "1", ""},
                 {daysAgo(300), "2", ""},
                 {daysAgo(120), "3", ""},
                 {daysAgo(60), "4", ""},
                 {daysAgo(20), "5", ""},
                 {daysAgo(0), "6", ""}});
    QVERIFY(s.ready);
    QTest::mouseClick(s.control<QPushButton>(button), Qt::LeftButton);
    QCOMPARE(s.w->编辑框_始->text(), daysAgo(days));
    QCOMPARE(s.w->编辑框_终->text(), daysAgo(0));
    QTEST(s.w->柱状图控件1->barCount(), "bars");
    // Every preset ends today, so the last bar is always today's.
    QCOMPARE(s.w->柱状图控件1->label(s.w->柱状图控件1->barCount() - 1), daysAgo(0));
}

void TestSalesWindow::queryShowsTheTypedPeriod_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("bars");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("summary");

    QTest::newRow("no visits") << "2023-01-01"
                               << "2023-12-31" << QStringList{} << 0
                               << "门诊数：0 次, 总金额：0 元。人均消费：0 元。";
    QTest::newRow("one day") << "2024-03-05"
                             << "2024-03-05" << QStringList{"2024-03-05=22.75"} << 26
                             << "门诊数：2 次, 总金额：22.75 元。人均消费：11.38 元。";
    // 2024-03-02 is met after 03-09 and starts its own bar, and the later 03-09 visit of 3 joins
    // it: 10 + 3 = 13. The axis is 22 × 1.2 = 26.4, truncated to 26, and 45.74 / 5 = 9.148 rounds
    // to 9.15.
    QTest::newRow("out of order: the amount goes to the day being summed")
        << "2024-03-01"
        << "2024-03-31" << QStringList{"2024-03-05=22.75", "2024-03-09=9.99", "2024-03-02=13"} << 26
        << "门诊数：5 次, 总金额：45.74 元。人均消费：9.15 元。";
    // With empty boxes, no visit is shown and the line reads zeros.
    QTest::newRow("empty boxes") << ""
                                 << "" << QStringList{} << 0
                                 << "门诊数：0 次, 总金额：0 元。人均消费：0 元。";
}

void TestSalesWindow::queryShowsTheTypedPeriod() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    SalesDesk s({{"2024-03-05", "10.25", ""},
                 {"2024-03-05", "12.5", ""},
                 {"2024-03-09", "9.99", ""},
                 {"2024-03-02", "10", ""},
                 {"2024-03-09", "3", ""}});
    QVERIFY(s.ready);
    s.w->编辑框_始->setText(start);
    s.w->编辑框_终->setText(end);
    // Opening the calendar before the query lets the test check that 查询 hides it.
    pressIn(s.w->编辑框_始);
    QVERIFY(s.w->月历1->isVisible());
    QTest::mouseClick(s.w->按钮_查询, Qt::LeftButton);
    QVERIFY(s.w->月历1->isHidden());
    QTEST(s.bars(), "bars");
    QTEST(int(s.w->柱状图控件1->maximum()), "maximum");
    QTEST(s.w->标签1->text(), "summary");
}

void TestSalesWindow::visitTabPickPutsTheDateIntoThePressedBox() {
    SalesDesk s({});
    QVERIFY(s.ready);
    const QString end = s.w->编辑框_终->text();
    pressIn(s.w->编辑框_始);
    // The calendar is placed so that its bottom row lies one pixel above the pressed box, because
    // QRect's bottom is inclusive.
    QCOMPARE(s.w->月历1->geometry().bottomLeft() + QPoint(0, 1),
             s.w->编辑框_始->geometry().topLeft());
    pickDate(s.w->月历1, QDate(2024, 3, 5));
    QCOMPARE(s.w->编辑框_始->text(), "2024-03-05");
    QCOMPARE(s.w->编辑框_终->text(), end);
    // On the visit tab, a pick leaves the calendar open.
    QVERIFY(s.w->月历1->isVisible());

    // The same calendar 月历1 serves both boxes. It moves above whichever box was pressed, and the
    // pick goes into that box only.
    pressIn(s.w->编辑框_终);
    QCOMPARE(s.w->月历1->geometry().bottomLeft() + QPoint(0, 1),
             s.w->编辑框_终->geometry().topLeft());
    pickDate(s.w->月历1, QDate(2024, 4, 1));
    QCOMPARE(s.w->编辑框_始->text(), "2024-03-05");
    QCOMPARE(s.w->编辑框_终->text(), "2024-04-01");
    QVERIFY(s.w->月历1->isVisible());
    QVERIFY(s.f.dialogs.messages.isEmpty());
}

void TestSalesWindow::endBeforeStartTakesTheStartDate() {
    SalesDesk s({{"2024-03-05", "10", ""}});
    QVERIFY(s.ready);
    s.w->编辑框_始->setText("2024-03-05");
    const QStringList barsBefore = s.bars();
    pressIn(s.w->编辑框_终);
    pickDate(s.w->月历1, QDate(2024, 3, 4));
    // Exactly one message, shown with an icon. The end box takes the start date, and the chart is
    // not queried again.
    QCOMPARE(s.f.dialogs.texts(), QStringList{"结束日期不能小于开始日期"});
    QVERIFY(s.f.dialogs.messages.first().withIcon);
    QCOMPARE(s.w->编辑框_终->text(), "2024-03-05");
    QVERIFY(s.w->月历1->isVisible());
    QCOMPARE(s.bars(), barsBefore);
}

void TestSalesWindow::usageTabCalendars() {
    SalesDesk s({});
    QVERIFY(s.ready);
    s.w->选择夹->setCurrentIndex(1);
    // The usage tab has one calendar per box. Each is shown below its own box and hides the other.
    pressIn(s.w->编辑框_始1);
    QVERIFY(s.w->月历3->isVisible());
    QVERIFY(s.w->月历4->isHidden());
    QCOMPARE(s.w->月历3->pos(), s.w->编辑框_始1->geometry().bottomLeft() + QPoint(0, 1));
    pressIn(s.w->编辑框_终1);
    QVERIFY(s.w->月历3->isHidden());
    QVERIFY(s.w->月历4->isVisible());
    QCOMPARE(s.w->月历4->pos(), s.w->编辑框_终1->geometry().bottomLeft() + QPoint(0, 1));
    pickDate(s.w->月历4, QDate(2024, 3, 5));
    // The usage tab writes picked dates without leading zeros, and a pick closes its calendar.
    QCOMPARE(s.w->编辑框_终1->text(), "2024-3-5");
    QVERIFY(s.w->月历4->isHidden());

    pressIn(s.w->编辑框_始1);
    QVERIFY(s.w->月历3->isVisible());
    // When focus leaves the box, the calendar closes without writing a date.
    s.w->按钮1->setFocus();
    QVERIFY(s.w->月历3->isHidden());
    QVERIFY(s.w->编辑框_始1->text().isEmpty());
}

void TestSalesWindow::tabSwitches() {
    SalesDesk s({{daysAgo(20), "5", "\r\n阿莫西林胶囊 0.25g×2盒\r\n"},
                 {"", "1", "\r\n无日期药 1g×1盒\r\n"}},
                {"阿莫西林胶囊 0.25g×24粒=6.5"});
    QVERIFY(s.ready);
    s.w->选择夹->setCurrentIndex(1);
    // The usage boxes start empty, which selects only the visit with an empty date. Its name
    // matches no catalogue row and has no line before it, so the price is empty and the amount 0.
    QCOMPARE(s.usageRows(), QStringList{"无日期药|1|盒||0"});
    QCOMPARE(s.w->编辑框_始->text(), daysAgo(10));

    // Returning to the visit tab sets both usage boxes to today and the visit period to 30 days
    // back. That period shows the visit of 20 days ago.
    s.w->选择夹->setCurrentIndex(0);
    QCOMPARE(s.w->编辑框_始1->text(), daysAgo(0));
    QCOMPARE(s.w->编辑框_终1->text(), daysAgo(0));
    QCOMPARE(s.w->编辑框_始->text(), daysAgo(30));
    QCOMPARE(s.bars(), QStringList{daysAgo(20) + "=5"});

    s.w->选择夹->setCurrentIndex(1);
    // No visit is dated today, so the list is empty.
    QCOMPARE(s.usageRows(), QStringList{});
    s.w->编辑框_始1->setText(daysAgo(25));
    s.w->选择夹->setCurrentIndex(0);
    s.w->选择夹->setCurrentIndex(1);
    // A typed usage start does not survive a round trip through the visit tab.
    QCOMPARE(s.w->编辑框_始1->text(), daysAgo(0));
}

void TestSalesWindow::usageQuery() {
    // The unpadded start 2024-3-1 and the unpadded visit date 2024-3-2 are still ordered by day,
    // so the 2024-3-2 visit is counted and the 2024-03-04 one is not.
    SalesDesk s({{"2024-03-01", "",
                  "阿莫西林胶囊 0.25g×2盒\r\n   用法：口服\r\n\r\n维生素C片 0.1g×1.5盒\r\n"},
                 {"2024-3-2", "", "阿莫西林胶囊 0.25g×3盒\r\n   用法：口服 一日3次×7天\r\n"},
                 {"2024-03-03", "", "10%葡萄糖 250ml×1瓶\r\n"},
                 {"2024-03-04", "", "复方甘草片 100片×9瓶\r\n"}},
                {"阿莫西林胶囊 0.25g×24粒=6.5", "维生素C片 0.1g×100片=0.5", "10%葡萄糖 250ml=3",
                 "10葡萄糖酸钙 10ml=2"});
    QVERIFY(s.ready);
    s.w->选择夹->setCurrentIndex(1);
    s.w->编辑框_始1->setText("2024-3-1");
    s.w->编辑框_终1->setText("2024-03-03");
    QTest::mouseClick(s.w->按钮1, Qt::LeftButton);
    // Amoxicillin gives 2 + 3 = 5 boxes at 6.5. The vitamin line's 1.5 reads as 15, giving 7.5.
    // The usage line with × takes 6.5 from the line before, giving 45.5. 10%葡萄糖 gets 3, not the 2
    // of 10葡萄糖酸钙, so the % in its name is matched as itself.
    QCOMPARE(s.usageRows(), (QStringList{"阿莫西林胶囊|5|盒|6.5|32.5", "维生素C片|15|盒|0.5|7.5",
                                         "   用法：口服|7|天|6.5|45.5", "10%葡萄糖|1|瓶|3|3"}));
    QVERIFY(s.f.dialogs.messages.isEmpty());
}

// A CJK face's line height would widen the day columns beyond the calendar's width, and the
// calendar would scroll a day column out of sight.
void TestSalesWindow::calendarsShowSevenDaysInACjkFace() {
    QWidget window;
    // The font set on the parent window reaches the calendar created inside it.
    window.setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    auto *calendar = new QCalendarWidget(&window);
    StyleDateCalendar(calendar);
    calendar->setGeometry(0, 0, 218, 178);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    // The first day column starts at the left edge, all seven columns fit the viewport, and there
    // is nothing left to scroll.
    QCOMPARE(view->horizontalHeader()->sectionPosition(0), 0);
    QVERIFY(view->horizontalHeader()->length() <= view->viewport()->width());
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
}

void TestSalesWindow::anUnreadPeriodIsSaidAndTheChartKept_data() {
    QTest::addColumn<QString>("action");
    // Two presets and a switch back to the chart tab are the three ways of asking for the visit
    // period again.
    QTest::newRow("最近一个月") << "按钮5";
    QTest::newRow("最近一年") << "按钮4";
    QTest::newRow("switch back to the chart") << "选择夹";
}

// Another copy holds the database: the chart, the line and the date boxes keep the period
// shown before, and the user is told why, instead of seeing a period without visits or the
// dates of a period that was not read.
void TestSalesWindow::anUnreadPeriodIsSaidAndTheChartKept() {
    QFETCH(QString, action);
    SalesDesk s({{"2024-03-05", "10.25", ""}, {"2024-03-09", "9.99", ""}});
    QVERIFY(s.ready);
    // A March query first fixes a period with two bars, so the test can check that it stays shown.
    s.w->编辑框_始->setText("2024-03-01");
    s.w->编辑框_终->setText("2024-03-31");
    QTest::mouseClick(s.w->按钮_查询, Qt::LeftButton);
    const QStringList bars = s.bars();
    const QString line = s.w->标签1->text();
    QCOMPARE(bars.size(), 2);
    // For the tab case, the window leaves the chart tab before the lock is taken, so that
    // returning to it triggers a read.
    if (action == "选择夹")
        s.w->选择夹->setCurrentIndex(1);
    // The short busy timeout makes the blocked read fail in about 100 ms instead of waiting.
    s.db().setBusyTimeout(100);
    // Clearing the messages leaves only those raised while the database is held.
    s.f.dialogs.messages.clear();
    {
        // The other copy holds the database only within this block, so the read inside it fails,
        // and the lock is released when the block ends.
        OtherCopy other;
        QVERIFY(other.ready);
        if (action == "选择夹")
            s.w->选择夹->setCurrentIndex(0);
        else
            QTest::mouseClick(s.control<QPushButton>(action), Qt::LeftButton);
    }
    // Exactly one message: the read-failure prefix followed by Connection::BusyMessage.
    QCOMPARE(s.f.dialogs.texts(), QStringList{"无法读取就诊记录：" + Connection::BusyMessage});
    QCOMPARE(s.bars(), bars);
    QCOMPARE(s.w->标签1->text(), line);
    // The axis still comes from the earlier 10.25 bar: 10 × 1.2 = 12.
    QCOMPARE(s.w->柱状图控件1->maximum(), qint64(12));
    QCOMPARE(s.w->编辑框_始->text(), "2024-03-01");
    QCOMPARE(s.w->编辑框_终->text(), "2024-03-31");
}

void TestSalesWindow::anUnreadUsageIsSaidAndTheListKept_data() {
    QTest::addColumn<bool>("bySwitch");
    QTest::newRow("查询") << false;
    QTest::newRow("switch to the tab") << true;
}

// Another copy holds the database: the usage list keeps what it showed and the user is told
// why, instead of reading a year's usage as no medicine used.
void TestSalesWindow::anUnreadUsageIsSaidAndTheListKept() {
    QFETCH(bool, bySwitch);
    SalesDesk s({{daysAgo(0), "", "阿莫西林胶囊 0.25g×2盒\r\n"}}, {"阿莫西林胶囊 0.25g×24粒=6.5"});
    QVERIFY(s.ready);
    s.w->选择夹->setCurrentIndex(1);
    s.w->编辑框_始1->setText(daysAgo(365));
    s.w->编辑框_终1->setText(daysAgo(0));
    QTest::mouseClick(s.w->按钮1, Qt::LeftButton);
    // 2 boxes × 6.5 = 13.
    const QStringList shown{"阿莫西林胶囊|2|盒|6.5|13"};
    QCOMPARE(s.usageRows(), shown);
    // For the tab case, the window leaves the usage tab before the lock is taken, so that
    // returning to it triggers a read.
    if (bySwitch)
        s.w->选择夹->setCurrentIndex(0);
    s.db().setBusyTimeout(100);
    {
        OtherCopy other;
        QVERIFY(other.ready);
        if (bySwitch)
            s.w->选择夹->setCurrentIndex(1);
        else
            QTest::mouseClick(s.w->按钮1, Qt::LeftButton);
    }
    QCOMPARE(s.f.dialogs.texts(), QStringList{"无法读取就诊记录：" + Connection::BusyMessage});
    QCOMPARE(s.usageRows(), shown);
}

// A start typed with slashes is a date, not the number 2024: an earlier end picked after it
// is refused.
void TestSalesWindow::aTypedStartIsReadAsADate() {
    SalesDesk s({});
    QVERIFY(s.ready);
    // The slashes are typed directly into the box, without going through the calendar.
    s.w->编辑框_始->setText("2024/3/5");
    pressIn(s.w->编辑框_终);
    // 2024-03-04 is before the typed start 2024/3/5, so the pick is refused.
    pickDate(s.w->月历1, QDate(2024, 3, 4));
    QCOMPARE(s.f.dialogs.texts(), QStringList{"结束日期不能小于开始日期"});
    // On refusal, the end box takes the start exactly as it was typed.
    QCOMPARE(s.w->编辑框_终->text(), "2024/3/5");
    s.f.dialogs.messages.clear();
    pickDate(s.w->月历1, QDate(2024, 3, 6));
    QVERIFY(s.f.dialogs.messages.isEmpty());
    // A later date is accepted and written in the calendar's yyyy-MM-dd form.
    QCOMPARE(s.w->编辑框_终->text(), "2024-03-06");
}

QTEST_MAIN(TestSalesWindow)
#include "test_sales_window.moc"
