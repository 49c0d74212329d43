// SPDX-License-Identifier: MIT
// The desk's bill: the billed medicines, their total, the fees of the sheet and the
// injection card that follows the prescription.
#pragma once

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
        QLineEdit *grandTotal; // 合计
        QPlainTextEdit *card;  // the injection card text
    };
    explicit DeskBill(const Controls &controls);

    // Appends a row for the medicine, one of it at its price rounded to cents; its row.
    int addMedicine(const CatalogueMedicine &medicine);
    // The total's caption and the grand total after the rows changed.
    void showTotals();
    // A settled visit's stored total as its total and drug fee.
    void showSettledTotal(const QString &storedTotal);
    // Empties the rows, the total's caption and the three fees.
    void clear();
    // The grand total of the drug fee and the other fees.
    void updateGrandTotal();
    // The card's entries of the prescription (lines separated by CR LF).
    void showCardOf(const QString &prescription);

    int rowCount() const;
    // The drug fee: what its box holds, or the billed sum while it is empty; and its text.
    float drugFee() const;
    QString drugFeeText() const;
    // The single-precision sum of the amounts, and its text as the total's caption shows it.
    float billedTotal() const;
    QString billedTotalText() const;

private:
    Controls m_controls;
};
