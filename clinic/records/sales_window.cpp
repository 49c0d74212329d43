// SPDX-License-Identifier: MIT
// The statistics window: its two tabs' controls, date boxes and calendars, and the runs of
// the visit and medicine usage statistics.
#include "clinic/records/sales_window.h"

#include "clinic/data/connection.h"
#include "clinic/platform/dialogs.h"
#include "clinic/records/bar_chart.h"
#include "clinic/records/drug_usage.h"
#include "clinic/records/sales_queries.h"
#include "clinic/ui/control_factory.h"
#include "clinic/ui/date_calendar.h"
#include "clinic/ui/date_range_check.h"
#include "clinic/ui/event_hooks.h"
#include "clinic/ui/report_list.h"
#include "clinic/ui/tab_control.h"
#include "clinic/util/date_text.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds a calendar on the given page through Controls::place and StyleDateCalendar, then hides
// it; it stays hidden until a press on one of its date boxes shows it.
QCalendarWidget *calendar(QWidget *page, const char16_t *name, QRect geometry) {
    auto *result = Controls::place(new QCalendarWidget(page), name, geometry);
    StyleDateCalendar(result);
    result->hide();
    return result;
}

// Today as the tab-0 boxes and the period presets write it: two-digit month and day.
QString dayText(const QDateTime &time) {
    return 时间_到文本(time, 1, 1);
}

} // namespace

using namespace Controls;

// The two pages are built before any wiring, because the setup functions connect to the controls
// the create functions make. currentChanged is connected only after both pages exist, so adding
// pages never reaches showTab. The closing SetStatsPeriodDays(10) fills the tab-0 boxes, chart and
// summary line for the last ten days.
SalesWindow::SalesWindow(WorkWindowHost &host) : WorkWindow(host) {
    setObjectName(QStringLiteral("SalesWindow"));
    auto *tabs = new TabControl(this);
    选择夹 = tabs;
    选择夹->setObjectName(QStringLiteral("选择夹"));
    选择夹->setGeometry(16, 11, 1272, 781);
    createVisitTab(tabs->addPage(QStringLiteral("销售统计")), tabs);
    createUsageTab(tabs->addPage(QStringLiteral("用药统计")), tabs);
    setupVisitTab();
    setupUsageTab();
    connect(选择夹, &QTabWidget::currentChanged, this, &SalesWindow::showTab);
    SetStatsPeriodDays(10);
}

// Every place is given in the tab control's coordinates, and tabs->onPage turns it into the page's
// own. 标签1 shows zero visits and zero yuan only until the first statistics replace it.
void SalesWindow::createVisitTab(QWidget *page, const TabControl *tabs) {
    柱状图控件1 = place(new BarChart({QStringLiteral("销售统计柱状图"),
                                      QStringLiteral("销售金额（元）"), QStringLiteral("日")},
                                     page),
                        u"柱状图控件1", tabs->onPage({16, 48, 1232, 629}));
    标签2 = label(page, u"标签2", tabs->onPage({16, 703, 46, 24}), QStringLiteral("日期"),
                  Qt::AlignRight | Qt::AlignVCenter);
    编辑框_始 = editBox(page, u"编辑框_始", tabs->onPage({64, 703, 104, 24}));
    标签23 = label(page, u"标签23", tabs->onPage({168, 703, 32, 24}), QStringLiteral("至"),
                   Qt::AlignHCenter | Qt::AlignVCenter);
    编辑框_终 = editBox(page, u"编辑框_终", tabs->onPage({200, 703, 96, 24}));
    按钮_查询 =
        button(page, u"按钮_查询", tabs->onPage({315, 697, 100, 30}), QStringLiteral("查询"));
    按钮5 = button(page, u"按钮5", tabs->onPage({435, 697, 100, 30}), QStringLiteral("最近一个月"));
    按钮2 = button(page, u"按钮2", tabs->onPage({555, 697, 100, 30}), QStringLiteral("最近3个月"));
    按钮3 = button(page, u"按钮3", tabs->onPage({675, 697, 100, 30}), QStringLiteral("最近6个月"));
    按钮4 = button(page, u"按钮4", tabs->onPage({795, 697, 100, 30}), QStringLiteral("最近一年"));
    标签1 = label(page, u"标签1", tabs->onPage({24, 736, 888, 24}),
                  QStringLiteral("门诊数：0 次 金额：0 元"), Qt::AlignLeft | Qt::AlignVCenter);
    月历1 = calendar(page, u"月历1", tabs->onPage({104, 439, 260, 200}));
}

void SalesWindow::createUsageTab(QWidget *page, const TabControl *tabs) {
    标签3 = label(page, u"标签3", tabs->onPage({16, 73, 51, 24}), QStringLiteral("日期"),
                  Qt::AlignRight | Qt::AlignVCenter);
    编辑框_始1 = editBox(page, u"编辑框_始1", tabs->onPage({69, 73, 80, 24}));
    标签5 = label(page, u"标签5", tabs->onPage({149, 73, 32, 24}), QStringLiteral("至"),
                  Qt::AlignHCenter | Qt::AlignVCenter);
    编辑框_终1 = editBox(page, u"编辑框_终1", tabs->onPage({181, 73, 80, 24}));
    组合框1 = comboBox(page, u"组合框1", tabs->onPage({277, 75, 72, 20}),
                       {QStringLiteral("分类"), QStringLiteral("中药"), QStringLiteral("西城药"),
                        QStringLiteral("收费项目")});
    按钮1 = button(page, u"按钮1", tabs->onPage({365, 57, 104, 44}), QStringLiteral("查询"));
    // The five columns hold the values, in order, of the five cells that DrugUsageStatistics
    // writes for each row. The quantity, price and amount columns are of kind
    // ReportColumn::Number.
    超级列表框1 = place(new ReportList({{QStringLiteral("药物名称"), 180},
                                        {QStringLiteral("数量"), 50, ReportColumn::Number},
                                        {QStringLiteral("单位"), 50},
                                        {QStringLiteral("单价"), 50, ReportColumn::Number},
                                        {QStringLiteral("金额"), 100, ReportColumn::Number}},
                                       page),
                        u"超级列表框1", tabs->onPage({16, 117, 1216, 648}));
    月历3 = calendar(page, u"月历3", tabs->onPage({600, 304, 260, 200}));
    月历4 = calendar(page, u"月历4", tabs->onPage({888, 376, 260, 200}));
}

// Each preset button captures its day count by value. For example, 按钮2 runs
// SetStatsPeriodDays(90).
void SalesWindow::setupVisitTab() {
    const struct {
        QPushButton *button;
        int days;
    } presets[] = {{按钮5, 30}, {按钮2, 90}, {按钮3, 180}, {按钮4, 365}};
    for (const auto &preset : presets)
        connect(preset.button, &QPushButton::clicked, this,
                [this, days = preset.days] { SetStatsPeriodDays(days); });
    connect(按钮_查询, &QPushButton::clicked, this, &SalesWindow::queryVisits);
    // One calendar serves both boxes and stands on the box pressed last.
    for (QLineEdit *box : {编辑框_始, 编辑框_终}) {
        // The box is stored before the calendar is shown, so takeVisitTabDate still knows which
        // box to fill once the calendar has taken the focus.
        OnLeftButtonPress(box, [this, box] {
            m_calendarBox = box;
            ShowCalendarByBox(月历1, box, CalendarSide::AboveBox);
        });
    }
    connect(月历1, &QCalendarWidget::clicked, this, &SalesWindow::takeVisitTabDate);
}

// On tab 1 each date box has its own calendar, shown below it. Pressing one box hides the other
// box's calendar, so at most one of the pair is shown at a time. entry is copied into each lambda;
// it holds only pointers to controls.
void SalesWindow::setupUsageTab() {
    const struct {
        QLineEdit *box;
        QCalendarWidget *calendar;
        QCalendarWidget *other;
    } boxes[] = {{编辑框_始1, 月历3, 月历4}, {编辑框_终1, 月历4, 月历3}};
    for (const auto &entry : boxes) {
        OnLeftButtonPress(entry.box, [entry] {
            entry.other->hide();
            ShowCalendarByBox(entry.calendar, entry.box, CalendarSide::BelowBox);
        });
        HideCalendarWhenFocusLeaves(entry.calendar, entry.box);
        // A picked date is written as CalendarPickText gives it, and the calendar closes.
        connect(entry.calendar, &QCalendarWidget::clicked, this, [entry](const QDate &date) {
            entry.box->setText(CalendarPickText(date));
            entry.calendar->hide();
        });
    }
    connect(按钮1, &QPushButton::clicked, this, &SalesWindow::queryDrugUsage);
}

// The box texts are saved first because they are overwritten before the query runs. With n = 30,
// the end box gets today and the start box gets the date thirty days earlier, both written by
// dayText.
void SalesWindow::SetStatsPeriodDays(int n) {
    const QString shownStart = 编辑框_始->text();
    const QString shownEnd = 编辑框_终->text();
    const QDateTime now = QDateTime::currentDateTime();
    编辑框_终->setText(dayText(now));
    编辑框_始->setText(dayText(now.addDays(-n)));
    // A period that was not read leaves the boxes on the period the chart still shows.
    if (!VisitStatistics(编辑框_始->text(), 编辑框_终->text())) {
        编辑框_始->setText(shownStart);
        编辑框_终->setText(shownEnd);
    }
}

// The chart's top comes from AxisMaximum, and there is one bar per day of the summary. Each day's
// amount is kept in cents and shown in yuan; for example, 1250 cents gives a bar of 12.5.
bool SalesWindow::VisitStatistics(const QString &start, const QString &end) {
    const std::optional<VisitSummary> read = QueryVisitSummary(记录集1, start, end);
    // What the chart shows stays: no visits read is not "no visits".
    if (!read) {
        Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + 数据库连接1.lastError());
        return false;
    }
    const VisitSummary &summary = *read;
    柱状图控件1->setMaximum(AxisMaximum(summary));
    柱状图控件1->setBarCount(int(summary.days.size()));
    for (int k = 0; k < summary.days.size(); ++k)
        柱状图控件1->setBar(k, summary.dayCents[k] / 100.0, summary.days[k]);
    标签1->setText(SummaryLine(summary));
    return true;
}

// Both reads run before the list is touched, prescriptions first and then prices. Only when both
// succeed is the list cleared and refilled.
void SalesWindow::DrugUsageStatistics(qint64 start, qint64 end) {
    // What the list shows stays unless every read succeeds: a part of the prescriptions or
    // a catalogue without prices is not the period's usage.
    const std::optional<QByteArray> prescriptions = CollectPrescriptions(数据库连接1, start, end);
    if (!prescriptions) {
        Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + 数据库连接1.lastError());
        return;
    }
    const std::optional<PriceLookup> prices = CataloguePrices(记录集1);
    if (!prices) {
        Dialogs::information(this, QStringLiteral("无法读取药品目录：") + 数据库连接1.lastError());
        return;
    }
    超级列表框1->clearRows();
    // The rows go into one flat list, five cells per row, in the order of the grid's five columns.
    const QList<DrugUsageRow> rows = TallyDrugUsage(*prescriptions, RememberPrices(*prices));
    QStringList cells;
    cells.reserve(rows.size() * 5);
    for (const DrugUsageRow &row : rows)
        cells << row.name << row.quantity << row.unit << row.price << row.amount;
    超级列表框1->setRows(cells);
}

// Turning to tab 0 resets both tab-1 boxes to today, so a later return to tab 1 starts from today.
// It then reruns the last thirty days for the chart. Turning to any other tab reruns the usage
// query with the boxes as they stand.
void SalesWindow::showTab(int index) {
    if (index == 0) {
        const QString today = dayText(QDateTime::currentDateTime());
        编辑框_始1->setText(today);
        编辑框_终1->setText(today);
        SetStatsPeriodDays(30);
        return;
    }
    queryDrugUsage();
}

void SalesWindow::queryVisits() {
    月历1->hide();
    VisitStatistics(编辑框_始->text(), 编辑框_终->text());
}

// The box texts become date numbers through DateTextToNumber. CollectPrescriptions compares these
// numbers with the stored visit dates.
void SalesWindow::queryDrugUsage() {
    DrugUsageStatistics(DateTextToNumber(编辑框_始1->text()), DateTextToNumber(编辑框_终1->text()));
}

void SalesWindow::takeVisitTabDate(const QDate &date) {
    // The box with the focus takes the date; a calendar that took the focus itself gives it
    // to the box that showed it.
    QWidget *focus = QApplication::focusWidget();
    QLineEdit *box =
        focus == 编辑框_始 || focus == 编辑框_终 ? static_cast<QLineEdit *>(focus) : m_calendarBox;
    // When neither box has the focus and none has pressed open the calendar yet, the date goes to
    // the end box.
    if (!box)
        box = 编辑框_终;
    box->setText(dayText(date.startOfDay()));
    // This runs after the text is set, so the order check sees the date just picked.
    KeepEndFromStart(this, 编辑框_始, 编辑框_终);
}
