// SPDX-License-Identifier: MIT
// Visits of the prescription desk: save, settle, undo settlement, new visit, continue and
// save as template.
#include "clinic/desk/prescription_window.h"

#include "clinic/billing/prescription_text.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/app_globals.h"
#include "clinic/ui/report_list.h"
#include "clinic/util/date_number.h"
#include "clinic/util/date_text.h"
#include "clinic/util/delay_with_messages.h"
#include "clinic/util/flash_window_frame.h"
#include "clinic/util/gbk.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const QString visitGone =
    QStringLiteral("这次就诊的记录已不存在（可能已在另一台电脑上删除）。填写的内容仍保留在表单中，"
                   "再点“保存”或“划价结算”会把它存为一条新记录。");

} // namespace

void PrescriptionWindow::setupVisits() {
    connect(按钮_保存日志, &QPushButton::clicked, this, &PrescriptionWindow::SaveVisit);
    connect(按钮32, &QPushButton::clicked, this, &PrescriptionWindow::SettleVisit);
    connect(按钮_撤销结算, &QPushButton::clicked, this, &PrescriptionWindow::UndoSettlement);
    connect(按钮23, &QPushButton::clicked, this, &PrescriptionWindow::StartNewVisit);
    connect(按钮24, &QPushButton::clicked, this, &PrescriptionWindow::ContinueVisit);
    connect(按钮29, &QPushButton::clicked, this, &PrescriptionWindow::SaveAsTemplate);
    setupVisitList();
}

VisitForm PrescriptionWindow::visitForm() const {
    return {编辑框_姓名->text(),   编辑框_姓别->text(),
            编辑框_年龄->text(),   编辑框_科别->text(),
            编辑框_电话->text(),   编辑框_住址->text(),
            编辑框_主诉->text(),   编辑框_诊断->text(),
            编辑框_过敏史->text(), PrescriptionText::FromEditorText(编辑框_处方->toPlainText()),
            编辑框_日期->text()};
}

// After an insert the list shows every visit, the new one first; after an update the search
// box's list is shown again.
void PrescriptionWindow::showVisitStored(VisitStore::Outcome outcome, qint64 earlierVisitId,
                                         const QString &failureCaption) {
    switch (outcome) {
    case VisitStore::Outcome::Refused:
        Dialogs::information(this, failureCaption + QStringLiteral("：") + m_visitStore.refusal());
        return;
    case VisitStore::Outcome::Gone:
        // Deleted meanwhile (the visit log of another copy): the form becomes a visit not
        // stored yet, so that nothing typed is lost, and the list no longer shows it.
        m_formVisitId = 0;
        Dialogs::information(this, failureCaption + QStringLiteral("：") + visitGone);
        SearchVisitsByName(编辑框_查姓名->text());
        return;
    case VisitStore::Outcome::Stored:
        if (earlierVisitId == 0)
            ReloadVisitList();
        else
            showStoredFormVisit();
        return;
    }
}

bool PrescriptionWindow::requireVisitDate() {
    const QString date = 编辑框_日期->text();
    if (!requireEntered(date, QStringLiteral("请输入日期")))
        return false;
    if (IsCalendarDay(date))
        return true;
    Dialogs::information(
        this,
        QStringLiteral("日期“%1”不是有效的日期，请按“年-月-日”填写，例如 2026-03-07").arg(date));
    return false;
}

void PrescriptionWindow::SaveVisit() {
    if (!requireEntered(编辑框_姓名->text(), QStringLiteral("请输入人名")) ||
        !requireEntered(编辑框_处方->toPlainText(), QStringLiteral("请输入处方")) ||
        !requireVisitDate())
        return;
    const qint64 earlier = m_formVisitId;
    showVisitStored(m_visitStore.save(m_formVisitId, visitForm()), earlier,
                    QStringLiteral("保存失败"));
}

void PrescriptionWindow::SettleVisit() {
    if (!requireNameAndSex())
        return;
    if (Gbk::byteLength(编辑框_电话->text()) != 11) {
        Dialogs::information(this, QStringLiteral("手机号错误"));
        return;
    }
    if (!requireVisitDate())
        return;
    // Without billed medicines there is no amount to store, and a stored one stays.
    if (超级列表框_结算->rowCount() == 0) {
        Dialogs::information(this, QStringLiteral("结算清单为空，请先选药划价"));
        return;
    }
    const qint64 earlier = m_formVisitId;
    showVisitStored(m_visitStore.settle(m_formVisitId, visitForm(), BilledTotalText()), earlier,
                    QStringLiteral("结算失败"));
}

void PrescriptionWindow::UndoSettlement() {
    if (m_formVisitId == 0) {
        Dialogs::information(this, QStringLiteral("请选择一名患者"));
        return;
    }
    if (!requireVisitDate())
        return;
    showVisitStored(m_visitStore.undoSettlement(m_formVisitId, visitForm()), m_formVisitId,
                    QStringLiteral("撤销结算失败"));
}

void PrescriptionWindow::StartNewVisit() {
    for (QLineEdit *field : {编辑框_姓名, 编辑框_年龄, 编辑框_科别, 编辑框_电话, 编辑框_住址,
                             编辑框_诊断, 编辑框_主诉})
        field->clear();
    编辑框_处方->clear();
    编辑框_注射卡->clear();
    编辑框_日期->setText(时间_到文本(std::nullopt, 1, 1));
    ClearBill();
    超级列表框_门诊日志->setSelectedRow(-1);
    m_formVisitId = 0;
}

// The same patient's next visit: a new prescription, so a new bill and card as well.
void PrescriptionWindow::ContinueVisit() {
    编辑框_处方->clear();
    编辑框_注射卡->clear();
    ClearBill();
    超级列表框_门诊日志->setSelectedRow(-1);
    m_formVisitId = 0;
}

void PrescriptionWindow::SaveAsTemplate() {
    if (编辑框_处方->toPlainText().isEmpty()) {
        Dialogs::information(this, QStringLiteral("请输入处方内容"));
        // The wait handles events, so the desk may be closed meanwhile.
        const QPointer<QPlainTextEdit> prescriptionBox = 编辑框_处方;
        DelayWithMessages(200);
        if (prescriptionBox)
            FlashWindowFrame(prescriptionBox, 5, std::nullopt, true);
        return;
    }
    AppGlobals::PendingTemplateText = PrescriptionText::FromEditorText(编辑框_处方->toPlainText());
    m_host.switchToWorkWindow(WorkWindowKind::Template);
}
