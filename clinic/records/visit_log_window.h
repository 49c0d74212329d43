// SPDX-License-Identifier: MIT
// The visit log: every stored visit, a query by a range of visit dates, and the deletion of
// the ticked visits.
#pragma once

#include "clinic/data/recordset.h"
#include "clinic/ui/work_window.h"

#include <memory>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QDate;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportList;
class UnreadRowsNotice;
class VisitIdMap;

// Every control is a public member named like its objectName.
class VisitLogWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit VisitLogWindow(WorkWindowHost &host);

    // Columns "编号" (the visit's ID), "姓名", "性别", "年龄", "科别", "电话", "住址", "主诉",
    // "诊断", "过敏史", "就诊日期", "是否结算", "备注"; a tick box in every row.
    ReportList *超级列表框_门诊日志 = nullptr;
    QCheckBox *全选项 = nullptr;
    QPushButton *按钮_删除数据 = nullptr; // "删除"
    QPushButton *按钮4 = nullptr;         // "显示全部"
    QLabel *标签2 = nullptr;              // "日期"
    QLineEdit *编辑框_始 = nullptr;
    QLabel *标签23 = nullptr; // "至"
    QLineEdit *编辑框_终 = nullptr;
    // Shared by both date boxes; a press in a box shows it right above that box.
    QCalendarWidget *月历1 = nullptr;
    QPushButton *按钮1 = nullptr; // "查询"
    QPushButton *按钮2 = nullptr; // "打印", no action
    QPushButton *按钮3 = nullptr; // "导出", no action
    QLabel *标签1 = nullptr;      // the record count of the last full reload

    // Every visit, newest first; 标签1 shows their number.
    void ReloadVisitLogList();
    // The visits whose 就诊日期 lies in the range by date number, both ends included, newest
    // first. 标签1 is left as it is.
    void ListVisitLogInDateRange(const QString &start, const QString &end);
    // 按钮1: checks the two date boxes, then lists their range.
    void QueryVisitLogByDate();
    // 按钮_删除数据: deletes the visits of the ticked rows, all of them or none, and shows the
    // full list again. When they cannot be deleted the list stays as it was, ticks and all.
    void DeleteCheckedVisits();
    // A date picked in 月历1 goes into the box that showed it; an end before the start takes
    // the start's text.
    void TakeCalendarDate(const QDate &date);

private:
    void createControls();
    // In one transaction; the engine's reason when the visits could not be deleted.
    std::optional<QString> deleteTickedVisits();

    // The box a pick in 月历1 goes into: the one that showed it last.
    QLineEdit *m_calendarBox = nullptr;
    // Reads the list's rows as they are shown, apart from 记录集1.
    Recordset m_listReader;
    // Where every visit stands, kept from the last full reload while it still holds.
    std::shared_ptr<const VisitIdMap> m_visitIds;
    // Says when rows the list shows could not be read.
    UnreadRowsNotice *m_unreadRows = nullptr;
};
