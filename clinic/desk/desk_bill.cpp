// SPDX-License-Identifier: MIT
#include "clinic/desk/desk_bill.h"

#include "clinic/billing/catalogue_price.h"
#include "clinic/billing/infusion_card_text.h"
#include "clinic/desk/desk_catalogue.h"
#include "clinic/ui/report_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Columns of the billing list.
enum BillingColumn { 药物名称, 数量, 单位, 单价, 金额, 斗位 };

} // namespace

DeskBill::DeskBill(const Controls &controls) : m_controls(controls) {}

// Checks the medicine as addMedicine() would bill it: one unit at its stored price. A price that
// is not an amount is refused first. Next the billed sum with that price added is checked against
// kBillLimit. Then the fees are read against that new sum, so an empty drug fee counts the new
// medicine too. For example, 1000 cents billed plus a 250-cent price gives 1250; with the drug fee
// empty and other fees at 300, the grand total checked is 1550.
QString DeskBill::refusalFor(const CatalogueMedicine &medicine) const {
    const CataloguePrice price = CataloguePrice::Read(medicine.price, medicine.category);
    if (!price.refusal.isEmpty())
        return price.refusal;
    const Money::Cents billed = billedTotal() + price.cents;
    if (billed >= Money::kBillLimit)
        return Money::RefusalText(u"合计金额", Money::AmountText(billed),
                                  Money::AmountProblem::TooLarge);
    const Money::Amount drugFee = feeAmount(m_controls.drugFee, billed);
    const Money::Amount otherFees = feeAmount(m_controls.otherFees, billed);
    // While either fee box holds text that is not an amount, its editing is not done, so no
    // grand-total check is made here.
    if (drugFee.ok() && otherFees.ok())
        return grandTotalRefusal(drugFee.cents + otherFees.cents);
    return {};
}

// The row is billed at quantity 1, so 金额 equals 单价. The caller calls showTotals() afterwards;
// nothing here updates the caption or the grand total.
int DeskBill::addMedicine(const CatalogueMedicine &medicine) {
    ReportList *rows = m_controls.rows;
    const QString price =
        Money::AmountText(CataloguePrice::Read(medicine.price, medicine.category).cents);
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
    m_controls.total->setText(Money::TotalLabelText(billedTotal()));
    updateGrandTotal();
}

// The stored total is read against kStoredLimit, not kBillLimit. It goes into the drug fee as
// untyped text, so the fee counts as written by the desk.
QString DeskBill::showSettledTotal(const QString &storedTotal) {
    const Money::Amount total = Money::ReadAmount(storedTotal, Money::kStoredLimit);
    if (!total.ok())
        return Money::RefusalText(u"这次就诊存的总价", storedTotal, total.problem,
                                  Money::kStoredLimit);
    m_controls.total->setText(Money::TotalLabelText(total.cents));
    setFee(m_controls.drugFee, Money::AmountText(total.cents), false);
    updateGrandTotal();
    return {};
}

void DeskBill::clear() {
    m_controls.rows->clearRows();
    m_controls.total->setText(Money::NothingBilledLabelText());
    setFee(m_controls.drugFee, QString(), false);
    setFee(m_controls.otherFees, QString(), false);
    // The grand total last: emptying the fees computes it again.
    m_controls.grandTotal->clear();
}

// Fees are read against the current billed sum. If a box holds no amount, the grand total keeps
// its last text rather than being blanked.
void DeskBill::updateGrandTotal() {
    const Money::Cents billed = billedTotal();
    const Money::Amount drugFee = feeAmount(m_controls.drugFee, billed);
    const Money::Amount otherFees = feeAmount(m_controls.otherFees, billed);
    if (drugFee.ok() && otherFees.ok())
        m_controls.grandTotal->setText(Money::AmountText(drugFee.cents + otherFees.cents));
}

// The text and the modified flag are captured before anything changes them, because the refusal
// path rewrites the box. The other box is read as it stands now, so the grand-total check uses
// both current fees.
QString DeskBill::takeFee(QLineEdit *box) {
    const QString text = box->text();
    const bool typed = box->isModified();
    const Money::Cents billed = billedTotal();
    const Money::Amount fee = feeAmount(box, billed);
    // Boxes are told apart by identity: any box that is not the drug-fee box is treated as the
    // other-fees box.
    QLineEdit *other = box == m_controls.drugFee ? m_controls.otherFees : m_controls.drugFee;
    const Money::Amount otherFee = feeAmount(other, billed);
    QString refusal;
    if (!fee.ok())
        refusal =
            Money::RefusalText(box == m_controls.drugFee ? u"药费" : u"其他", text, fee.problem);
    else if (otherFee.ok())
        refusal = grandTotalRefusal(fee.cents + otherFee.cents);
    if (!refusal.isEmpty()) {
        // Back first: a message box that takes the focus finishes the editing once more.
        const TakenFee taken = takenOf(box);
        setFee(box, taken.text, taken.typed);
        return refusal;
    }
    // A blank box is written back empty rather than as its default amount. That way an empty drug
    // fee keeps following the billed sum. Any other accepted text is rewritten in AmountText form.
    setFee(box, text.trimmed().isEmpty() ? QString() : Money::AmountText(fee.cents), typed);
    return {};
}

// Both boxes are always taken, even when the first is refused; only the drug fee's refusal is
// reported if both fail.
QString DeskBill::takeFees() {
    const QString refusal = takeFee(m_controls.drugFee);
    const QString otherRefusal = takeFee(m_controls.otherFees);
    return refusal.isEmpty() ? otherRefusal : refusal;
}

void DeskBill::showCardOf(const QString &prescription) {
    m_controls.card->setPlainText(InfusionCardText::FromPrescription(prescription));
}

int DeskBill::rowCount() const {
    return m_controls.rows->rowCount();
}

// An empty drug fee prints as the billed sum only while rows exist; with no rows the empty text is
// returned.
QString DeskBill::drugFeeText() const {
    const QString fee = m_controls.drugFee->text();
    if (!fee.isEmpty() || rowCount() == 0)
        return fee;
    return billedTotalText();
}

Money::Cents DeskBill::billedTotal() const {
    Money::Cents sum = 0;
    for (int row = 0, rows = rowCount(); row < rows; ++row)
        sum += Money::ReadAmount(m_controls.rows->cell(row, 金额)).cents;
    return sum;
}

QString DeskBill::billedTotalText() const {
    return Money::AmountText(billedTotal());
}

// Only the Empty problem is replaced by a default (billed for the drug fee, 0 otherwise); every
// other problem is returned unchanged for the caller to refuse.
Money::Amount DeskBill::feeAmount(const QLineEdit *box, Money::Cents billed) const {
    const Money::Amount fee = Money::ReadAmount(box->text());
    if (fee.problem != Money::AmountProblem::Empty)
        return fee;
    return {box == m_controls.drugFee ? billed : 0, Money::AmountProblem::None};
}

// The limit itself is refused: a total equal to kBillLimit gives a refusal.
QString DeskBill::grandTotalRefusal(Money::Cents total) {
    if (total < Money::kBillLimit)
        return {};
    return Money::RefusalText(u"合计", Money::AmountText(total), Money::AmountProblem::TooLarge);
}

// The taken record is updated first so a later refusal restores this text. setText runs only when
// the text differs, and the modified flag is set after it, because QLineEdit::setText resets that
// flag.
void DeskBill::setFee(QLineEdit *box, const QString &text, bool typed) {
    takenOf(box) = {text, typed};
    if (box->text() != text)
        box->setText(text);
    box->setModified(typed);
}

DeskBill::TakenFee &DeskBill::takenOf(const QLineEdit *box) {
    return box == m_controls.drugFee ? m_takenDrugFee : m_takenOtherFees;
}
