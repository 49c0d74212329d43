// SPDX-License-Identifier: MIT
#include "clinic/desk/desk_bill.h"

#include "clinic/desk/desk_catalogue.h"
#include "clinic/desk/infusion_card_text.h"
#include "clinic/desk/money.h"
#include "clinic/desk/report_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Columns of the billing list.
enum BillingColumn { 药物名称, 数量, 单位, 单价, 金额, 斗位 };

} // namespace

DeskBill::DeskBill(const Controls &controls) : m_controls(controls) {}

int DeskBill::addMedicine(const CatalogueMedicine &medicine) {
    ReportList *rows = m_controls.rows;
    const QString price = Money::RoundedText(Money::TextToSingle(medicine.price));
    const int billed = rows->addRow();
    rows->setCell(billed, 药物名称, medicine.name);
    rows->setCell(billed, 数量, QStringLiteral("1"));
    rows->setCell(billed, 单位, medicine.unit);
    rows->setCell(billed, 单价, price);
    rows->setCell(billed, 金额, price);
    rows->setCell(billed, 斗位, medicine.drawer);
    return billed;
}

void DeskBill::showTotals() {
    const float sum = billedTotal();
    m_controls.total->setText(Money::TotalLabelText(sum));
    m_controls.grandTotal->setText(Money::GrandTotalText(sum, m_controls.otherFees->text()));
}

void DeskBill::showSettledTotal(const QString &storedTotal) {
    const float total = Money::TextToSingle(storedTotal);
    m_controls.total->setText(Money::TotalLabelText(total));
    m_controls.drugFee->setText(Money::TotalText(total));
    m_controls.grandTotal->setText(Money::GrandTotalText(total, m_controls.otherFees->text()));
}

void DeskBill::clear() {
    m_controls.rows->clearRows();
    m_controls.total->setText(Money::NothingBilledLabelText());
    // The grand total last: emptying the other fees computes it again.
    for (QLineEdit *fee : {m_controls.drugFee, m_controls.otherFees, m_controls.grandTotal})
        fee->clear();
}

void DeskBill::updateGrandTotal() {
    m_controls.grandTotal->setText(Money::GrandTotalText(drugFee(), m_controls.otherFees->text()));
}

void DeskBill::showCardOf(const QString &prescription) {
    m_controls.card->setPlainText(InfusionCardText::FromPrescription(prescription));
}

int DeskBill::rowCount() const {
    return m_controls.rows->rowCount();
}

float DeskBill::drugFee() const {
    const QString fee = m_controls.drugFee->text();
    return fee.isEmpty() ? billedTotal() : Money::TextToSingle(fee);
}

QString DeskBill::drugFeeText() const {
    const QString fee = m_controls.drugFee->text();
    if (!fee.isEmpty() || rowCount() == 0)
        return fee;
    return billedTotalText();
}

float DeskBill::billedTotal() const {
    float sum = 0.0f;
    for (int row = 0, rows = rowCount(); row < rows; ++row)
        sum += Money::TextToSingle(m_controls.rows->cell(row, 金额));
    return sum;
}

QString DeskBill::billedTotalText() const {
    return Money::TotalText(billedTotal());
}
