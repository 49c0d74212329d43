// SPDX-License-Identifier: MIT
// Statistics of visits and medicine use: the visits of a date range summed per day with a
// bar chart (tab "销售统计"), and the medicines their prescriptions used (tab "用药统计").
#pragma once

#include "clinic/ui/work_window.h"

class BarChart;
class ReportList;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TabControl;

// Every control is a public member named like its objectName. The controls of a tab stand on
// that tab's page; their places are given within the tab control.
class SalesWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit SalesWindow(WorkWindowHost &host);

    // The last n days up to today into the tab-0 boxes, then their statistics.
    void SetStatsPeriodDays(int n);
    // The visits dated from start to end (texts compared as texts) into the chart and 标签1;
    // false, said to the user and the chart kept, when they cannot be read.
    bool VisitStatistics(const QString &start, const QString &end);
    // The medicines used by the visits whose date numbers lie from start to end.
    void DrugUsageStatistics(qint64 start, qint64 end);

    QTabWidget *选择夹 = nullptr;

    // Tab 0: visit statistics.
    BarChart *柱状图控件1 = nullptr;
    QLabel *标签2 = nullptr;
    QLineEdit *编辑框_始 = nullptr;
    QLabel *标签23 = nullptr;
    QLineEdit *编辑框_终 = nullptr;
    QCalendarWidget *月历1 = nullptr;
    QPushButton *按钮_查询 = nullptr;
    QPushButton *按钮5 = nullptr;
    QPushButton *按钮2 = nullptr;
    QPushButton *按钮3 = nullptr;
    QPushButton *按钮4 = nullptr;
    QLabel *标签1 = nullptr;

    // Tab 1: medicine usage.
    QLabel *标签3 = nullptr;
    QLineEdit *编辑框_始1 = nullptr;
    QLabel *标签5 = nullptr;
    QLineEdit *编辑框_终1 = nullptr;
    QComboBox *组合框1 = nullptr;
    QCalendarWidget *月历3 = nullptr;
    QCalendarWidget *月历4 = nullptr;
    QPushButton *按钮1 = nullptr;
    ReportList *超级列表框1 = nullptr;

private:
    void createVisitTab(QWidget *page, const TabControl *tabs);
    void createUsageTab(QWidget *page, const TabControl *tabs);
    void setupVisitTab();
    void setupUsageTab();

    void showTab(int index);
    void queryVisits();
    void queryDrugUsage();
    // Puts a date picked in 月历1 into the box it belongs to and checks the order.
    void takeVisitTabDate(const QDate &date);

    // The tab-0 box whose press last showed 月历1.
    QLineEdit *m_calendarBox = nullptr;
};
