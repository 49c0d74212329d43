// SPDX-License-Identifier: MIT
// The desk's bill: the billed medicines, their total, the fees of the sheet and the
// injection card that follows the prescription. Amounts in whole cents.
#pragma once

#include "clinic/billing/money.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ReportList;
struct CatalogueMedicine;

class DeskBill final {
public:
    // The window's controls the bill fills.
    struct Controls {
        ReportList *rows;      // "药物名称", "数量", "单位", "单价", "金额", "斗位"
        QLabel *total;         // the billed total's caption
        QLineEdit *drugFee;    // 药费
        QLineEdit *otherFees;  // 其他
        QLineEdit *grandTotal; // 合计, written by the bill only
        QPlainTextEdit *card;  // the injection card text
    };
    explicit DeskBill(const Controls &controls);

    // Why the medicine cannot be billed: its stored price is no amount, or the bill would
    // reach the limit. Empty when it can.
    QString refusalFor(const CatalogueMedicine &medicine) const;
    // Appends a row for a medicine refusalFor() takes, one of it at its price; its row.
    int addMedicine(const CatalogueMedicine &medicine);
    // The total's caption and the grand total after the rows changed.
    void showTotals();
    // A settled visit's stored total as its total and drug fee. Changes nothing when the
    // stored text is no amount, and says why; empty when shown.
    QString showSettledTotal(const QString &storedTotal);
    // Empties the rows, the total's caption and the three fees.
    void clear();
    // The grand total: the drug fee and the other fees as the boxes read now; left as it is
    // while one of them holds no amount (its editing is not done yet).
    void updateGrandTotal();
    // Takes what a fee box holds once its editing is done: an amount is written in the desk's
    // form; anything else, or an amount that takes the grand total to the limit, is refused
    // and the box gets its last taken text back. Why it was refused; empty when taken.
    QString takeFee(QLineEdit *box);
    // Both fee boxes; the first refusal.
    QString takeFees();
    // The card's entries of the prescription (lines separated by CR LF).
    void showCardOf(const QString &prescription);

    int rowCount() const;
    // The drug fee as the sheet prints it: what its box holds, or the billed sum while it is
    // empty.
    QString drugFeeText() const;
    // The sum of the amounts, and its text as the total's caption shows it.
    Money::Cents billedTotal() const;
    QString billedTotalText() const;

private:
    // A fee box's last taken text; typed tells a typed drug fee from one the desk wrote.
    struct TakenFee {
        QString text;
        bool typed = false;
    };
    // What a fee box reads as (empty: the billed sum for the drug fee, 0 for the others).
    Money::Amount feeAmount(const QLineEdit *box, Money::Cents billed) const;
    // Why a grand total is refused; empty below the limit.
    static QString grandTotalRefusal(Money::Cents total);
    void setFee(QLineEdit *box, const QString &text, bool typed);
    TakenFee &takenOf(const QLineEdit *box);

    Controls m_controls;
    TakenFee m_takenDrugFee;
    TakenFee m_takenOtherFees;
};
