// SPDX-License-Identifier: MIT
// The visit log's controls, and the date boxes with their shared calendar.
#include "clinic/records/visit_log_window.h"

#include "clinic/ui/control_factory.h"
#include "clinic/ui/date_calendar.h"
#include "clinic/ui/date_range_check.h"
#include "clinic/ui/event_hooks.h"
#include "clinic/ui/report_list.h"
#include "clinic/ui/unread_rows_notice.h"
#include "clinic/util/date_text.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Controls;

// m_unreadRows is created after the controls and before ReloadVisitLogList, because that list's
// row reader passes every page it reads through it.
VisitLogWindow::VisitLogWindow(WorkWindowHost &host) : WorkWindow(host) {
    setObjectName(QStringLiteral("VisitLogWindow"));
    createControls();
    m_unreadRows = new UnreadRowsNotice(this, 数据库连接1, QStringLiteral("无法读取就诊记录："));
    // With no box pressed yet (the calendar reopened by a refused query), a pick is a new end.
    m_calendarBox = 编辑框_终;

    // The check box's checked state is forwarded, so one click ticks or unticks every row.
    connect(全选项, &QCheckBox::clicked, 超级列表框_门诊日志, &ReportList::setAllTicked);
    connect(按钮_删除数据, &QPushButton::clicked, this, &VisitLogWindow::DeleteCheckedVisits);
    connect(按钮4, &QPushButton::clicked, this, &VisitLogWindow::ReloadVisitLogList);
    connect(按钮1, &QPushButton::clicked, this, &VisitLogWindow::QueryVisitLogByDate);
    // Each lambda captures its own box. A press records that box as the target of the next
    // calendar pick and shows the shared calendar above it.
    for (QLineEdit *box : {编辑框_始, 编辑框_终}) {
        OnLeftButtonPress(box, [this, box] {
            m_calendarBox = box;
            ShowCalendarByBox(月历1, box, CalendarSide::AboveBox);
        });
    }
    // TakeCalendarDate needs m_calendarBox to be non-null, which the constructor ensures by
    // starting it at 编辑框_终.
    connect(月历1, &QCalendarWidget::clicked, this, &VisitLogWindow::TakeCalendarDate);

    ReloadVisitLogList();
    // Both boxes get the same text, so a query run without edits covers a single day.
    const QString today = 时间_到文本(std::nullopt, 1, 1);
    编辑框_始->setText(today);
    编辑框_终->setText(today);
}

// The thirteen columns match listedColumns and listOrder in visit_log_visits.cpp one for one. The
// list's cell 0 is the ID that deleteTickedVisits looks up.
void VisitLogWindow::createControls() {
    超级列表框_门诊日志 = place(new ReportList({{QStringLiteral("编号"), 50, ReportColumn::Number},
                                                {QStringLiteral("姓名"), 80},
                                                {QStringLiteral("性别"), 50},
                                                {QStringLiteral("年龄"), 50, ReportColumn::Number},
                                                {QStringLiteral("科别"), 80},
                                                {QStringLiteral("电话"), 100},
                                                {QStringLiteral("住址"), 230},
                                                {QStringLiteral("主诉"), 200},
                                                {QStringLiteral("诊断"), 120},
                                                {QStringLiteral("过敏史"), 100},
                                                {QStringLiteral("就诊日期"), 100},
                                                {QStringLiteral("是否结算"), 100},
                                                {QStringLiteral("备注"), 200}},
                                               this, ReportList::WithTickBoxes),
                                u"超级列表框_门诊日志", {8, 16, 1280, 720});
    全选项 = place(new QCheckBox(QStringLiteral("全选/取消"), this), u"全选项", {11, 760, 96, 24});
    按钮_删除数据 = button(this, u"按钮_删除数据", {112, 753, 56, 32}, QStringLiteral("删除"));
    按钮4 = button(this, u"按钮4", {216, 752, 80, 32}, QStringLiteral("显示全部"));
    标签2 = label(this, u"标签2", {301, 755, 32, 24}, QStringLiteral("日期"));
    编辑框_始 = editBox(this, u"编辑框_始", {341, 755, 100, 24});
    标签23 = label(this, u"标签23", {448, 755, 16, 24}, QStringLiteral("至"));
    编辑框_终 = editBox(this, u"编辑框_终", {473, 755, 100, 24});
    按钮1 = button(this, u"按钮1", {600, 747, 80, 32}, QStringLiteral("查询"));
    按钮2 = button(this, u"按钮2", {696, 747, 80, 32}, QStringLiteral("打印"));
    按钮3 = button(this, u"按钮3", {792, 747, 80, 32}, QStringLiteral("导出"));
    标签1 = label(this, u"标签1", {1000, 750, 280, 32}, QString());
    // The calendar is created after the list, so as a later sibling it is drawn over the list
    // while shown. It stays hidden until a date box is pressed.
    月历1 = place(new QCalendarWidget(this), u"月历1", {336, 543, 218, 178});
    StyleDateCalendar(月历1);
    月历1->hide();
}

// The pick goes into whichever box was pressed last. KeepEndFromStart then runs on every pick, so
// choosing a start after the end also moves the end.
void VisitLogWindow::TakeCalendarDate(const QDate &date) {
    m_calendarBox->setText(CalendarPickText(date));
    // The calendar stays shown for another pick.
    // Both texts are read as dates: a typed "2024/3/15" is a date, not the number 2024.
    KeepEndFromStart(this, 编辑框_始, 编辑框_终);
}
