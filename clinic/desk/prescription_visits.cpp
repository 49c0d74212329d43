// SPDX-License-Identifier: MIT
// Visits of the prescription desk: save, settle, undo settlement, new visit, continue and
// save as template.
#include "clinic/desk/prescription_window.h"

#include "clinic/data/connection.h"
#include "clinic/desk/prescription_text.h"
#include "clinic/desk/report_list.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/app_globals.h"
#include "clinic/util/date_text.h"
#include "clinic/util/delay_with_messages.h"
#include "clinic/util/flash_window_frame.h"
#include "clinic/util/gbk.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const QString insertUnsettledVisit = QStringLiteral(
    "insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,内容,就诊日期,是否结算) "
    "values (?,?,?,?,?,?,?,?,?,?,?,'未结算')");
const QString insertSettledVisit =
    QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,内容,"
                   "就诊日期,是否结算,总价) values (?,?,?,?,?,?,?,?,?,?,?,'已结算',? )");
const QString visitUpdateHead =
    QStringLiteral("update 门诊日志 set 姓名 = ?,性别 = ?,年龄 = ?,科别 = ?,电话 = ?,住址 = ?,"
                   "主诉 = ?,诊断 = ?,过敏史 = ?,内容 = ?,就诊日期 = ?");
const QString saveUpdateTail = QStringLiteral(" where ID = ?");
const QString settleUpdateTail = QStringLiteral(",总价 = ?,是否结算 = '已结算' where ID = ?");
const QString undoSettlementTail = QStringLiteral(",是否结算 = '未结算' where ID = ?");

// What the user calls the stored values, in the order of visitFormValues().
const char *const fieldCaptions[] = {"姓名", "性别", "年龄",   "科别",     "电话", "住址",
                                     "主诉", "诊断", "过敏史", "处方内容", "日期", "总价"};
constexpr int columnCharacterLimit = 255;

const QString visitGone =
    QStringLiteral("这次就诊的记录已不存在（可能已在另一台电脑上删除）。填写的内容仍保留在表单中，"
                   "再点“保存”或“划价结算”会把它存为一条新记录。");

// Why the database refused a visit, in plain words.
QString refusalReason(const QVariantList &values, const QString &engineError) {
    for (int i = 0; i < values.size() && i < int(std::size(fieldCaptions)); ++i) {
        const qsizetype characters = values.at(i).toString().toUcs4().size();
        if (characters > columnCharacterLimit)
            return QStringLiteral("%1有%2个字符，超过了%3个字符的上限，请删减后再试。")
                .arg(QString::fromUtf8(fieldCaptions[i]))
                .arg(characters)
                .arg(columnCharacterLimit);
    }
    return QStringLiteral("数据库未能写入这条记录（%1）。").arg(engineError);
}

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

QVariantList PrescriptionWindow::visitFormValues() const {
    return {编辑框_姓名->text(),   编辑框_姓别->text(),
            编辑框_年龄->text(),   编辑框_科别->text(),
            编辑框_电话->text(),   编辑框_住址->text(),
            编辑框_主诉->text(),   编辑框_诊断->text(),
            编辑框_过敏史->text(), PrescriptionText::FromEditorText(编辑框_处方->toPlainText()),
            编辑框_日期->text()};
}

bool PrescriptionWindow::storeVisit(const QString &sql, const QVariantList &values,
                                    const QString &failureCaption) {
    if (数据库连接1.execute(sql, values))
        return true;
    Dialogs::information(this, failureCaption + QStringLiteral("：") +
                                   refusalReason(values, 数据库连接1.lastError()));
    return false;
}

// After an insert the list shows every visit, the new one first; after an update the search
// box's list is shown again.
void PrescriptionWindow::storeVisitAndRefill(const QString &insertSql, const QString &updateTail,
                                             QVariantList values, const QString &failureCaption) {
    if (m_formVisitId == 0) {
        if (!storeVisit(insertSql, values, failureCaption))
            return;
        m_formVisitId = 数据库连接1.lastInsertId();
        showStoredNewVisit(m_formVisitId);
        return;
    }
    updateFormVisitAndRefill(updateTail, std::move(values), failureCaption);
}

void PrescriptionWindow::updateFormVisitAndRefill(const QString &updateTail, QVariantList values,
                                                  const QString &failureCaption) {
    values.append(m_formVisitId);
    if (!storeVisit(visitUpdateHead + updateTail, values, failureCaption))
        return;
    if (数据库连接1.changedRows() == 0) {
        // Deleted meanwhile (the visit log of another copy): the form becomes a visit not
        // stored yet, so that nothing typed is lost, and the list no longer shows it.
        m_formVisitId = 0;
        Dialogs::information(this, failureCaption + QStringLiteral("：") + visitGone);
        SearchVisitsByName(编辑框_查姓名->text());
        return;
    }
    showStoredFormVisit();
}

void PrescriptionWindow::SaveVisit() {
    if (!requireEntered(编辑框_姓名->text(), QStringLiteral("请输入人名")) ||
        !requireEntered(编辑框_处方->toPlainText(), QStringLiteral("请输入处方")))
        return;
    storeVisitAndRefill(insertUnsettledVisit, saveUpdateTail, visitFormValues(),
                        QStringLiteral("保存失败"));
}

void PrescriptionWindow::SettleVisit() {
    if (!requireNameAndSex())
        return;
    if (Gbk::byteLength(编辑框_电话->text()) != 11) {
        Dialogs::information(this, QStringLiteral("手机号错误"));
        return;
    }
    // Without billed medicines there is no amount to store, and a stored one stays.
    if (超级列表框_结算->rowCount() == 0) {
        Dialogs::information(this, QStringLiteral("结算清单为空，请先选药划价"));
        return;
    }
    QVariantList values = visitFormValues();
    values.append(BilledTotalText());
    storeVisitAndRefill(insertSettledVisit, settleUpdateTail, values, QStringLiteral("结算失败"));
}

void PrescriptionWindow::UndoSettlement() {
    if (m_formVisitId == 0) {
        Dialogs::information(this, QStringLiteral("请选择一名患者"));
        return;
    }
    updateFormVisitAndRefill(undoSettlementTail, visitFormValues(), QStringLiteral("撤销结算失败"));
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
