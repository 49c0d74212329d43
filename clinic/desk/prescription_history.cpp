// SPDX-License-Identifier: MIT
// The desk's visit list as the window drives it: name search, history by date range with its
// two date boxes and calendars, and loading a clicked visit into the form.
#include "clinic/desk/desk_visit_list.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/date_calendar.h"
#include "clinic/ui/date_range_check.h"
#include "clinic/ui/event_hooks.h"
#include "clinic/ui/report_list.h"
#include "clinic/util/date_number.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

void PrescriptionWindow::setupVisitList() {
    m_visitList = new DeskVisitList(超级列表框_门诊日志, this, 数据库连接1, 记录集1,
                                    [this] { return m_formVisitId; });
    connect(编辑框_查姓名, &QLineEdit::textChanged, this, &PrescriptionWindow::SearchVisitsByName);
    connect(按钮_查, &QPushButton::clicked, this,
            [this] { SearchVisitsByName(编辑框_查姓名->text()); });
    connect(按钮22, &QPushButton::clicked, this, &PrescriptionWindow::QueryHistory);
    connect(超级列表框_门诊日志, &ReportList::rowClicked, this, &PrescriptionWindow::LoadVisit);
    FitDateBoxFont({编辑框_始, 编辑框_终});
    setupDateBox(编辑框_始, 月历1, 月历2);
    setupDateBox(编辑框_终, 月历2, 月历1);
}

// A keystroke shows in the box before the search waits for the database. When the visits
// cannot be read (said so), the box shows again the name of the list it stands over, with the
// cursor at its end for the next try.
void PrescriptionWindow::SearchVisitsByName(const QString &name) {
    if (m_restoringSearch)
        return;
    编辑框_查姓名->repaint();
    if (m_visitList->showNamed(name)) {
        m_searchedName = name;
        return;
    }
    m_restoringSearch = true;
    编辑框_查姓名->setText(m_searchedName);
    m_restoringSearch = false;
    编辑框_查姓名->end(false);
}

void PrescriptionWindow::ListVisitsInDateRange(const QString &start, const QString &end) {
    m_visitList->showDateRange(DateNumber(start), DateNumber(end));
}

void PrescriptionWindow::LoadVisit(int row) {
    // A row that could not be read names no visit: the form keeps its own, and its row.
    if (!超级列表框_门诊日志->isRowRead(row)) {
        超级列表框_门诊日志->setSelectedRow(m_visitList->selectedRow());
        return;
    }
    const qint64 id = 超级列表框_门诊日志->cell(row, 5).toLongLong();
    // A visit that cannot be read, or is no longer stored, must not empty the form: a save
    // would then blank it.
    VisitStore::Record visit;
    switch (m_visitStore.load(id, visit)) {
    case VisitStore::Outcome::Refused:
        Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + m_visitStore.readError());
        return;
    case VisitStore::Outcome::Gone:
        Dialogs::information(this,
                             QStringLiteral("这条就诊记录已不存在（可能已在另一台电脑上删除）。"));
        m_visitList->showAgain(false);
        return;
    case VisitStore::Outcome::Stored:
        break;
    }
    const VisitForm &form = visit.form;
    const struct {
        QLineEdit *field;
        const QString &text;
    } fields[] = {{编辑框_姓名, form.name},        {编辑框_姓别, form.sex},
                  {编辑框_年龄, form.age},         {编辑框_电话, form.phone},
                  {编辑框_科别, form.department},  {编辑框_主诉, form.complaint},
                  {编辑框_住址, form.address},     {编辑框_诊断, form.diagnosis},
                  {编辑框_过敏史, form.allergies}, {编辑框_日期, form.date}};
    for (const auto &entry : fields)
        entry.field->setText(entry.text);
    编辑框_处方->setPlainText(
        QString(form.prescription).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_formVisitId = id;
    m_visitList->rememberSelectedRow(row);
    // The bill and the card are this visit's: the bill lists the medicines of its prescription,
    // a settled visit shows what it was settled at, and the card follows the prescription.
    ClearBill();
    RebuildBillFromPrescription();
    if (visit.settled) {
        if (const QString refusal = m_bill->showSettledTotal(visit.total); !refusal.isEmpty())
            Dialogs::information(this, refusal + QStringLiteral("，合计按处方的药品列出"));
    }
    RebuildInfusionCardText();
    // Rows another copy stored or deleted meanwhile are listed as they are now.
    m_visitList->showAgain(true);
}

void PrescriptionWindow::QueryHistory() {
    if (!DateRangeEntered(this, 编辑框_始, 编辑框_终, 月历2))
        return;
    ListVisitsInDateRange(编辑框_始->text(), 编辑框_终->text());
}

// A press in the box shows its calendar right below it; the box losing the focus hides it,
// unless the focus went into that calendar, so that a click there still picks a date.
void PrescriptionWindow::setupDateBox(QLineEdit *box, QCalendarWidget *calendar,
                                      QCalendarWidget *otherCalendar) {
    StyleDateCalendar(calendar);
    HideCalendarOnPressElsewhere(calendar, {box});
    OnLeftButtonPress(box, [box, calendar, otherCalendar] {
        otherCalendar->hide();
        ShowCalendarByBox(calendar, box, CalendarSide::BelowBox);
    });
    HideCalendarWhenFocusLeaves(calendar, box);
    connect(calendar, &QCalendarWidget::clicked, this, [this, box, calendar](const QDate &date) {
        box->setText(CalendarPickText(date));
        if (box == 编辑框_终 && !EndOrderedAfterStart(this, 编辑框_始, 编辑框_终, 月历2))
            return;
        calendar->hide();
    });
}
