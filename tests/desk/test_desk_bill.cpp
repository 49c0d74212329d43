// SPDX-License-Identifier: MIT
// The desk's bill on its own controls, without the desk: billed rows, the total's caption,
// the three fees, a settled visit's total, emptying it, and the card text.
#include "clinic/desk/desk_bill.h"
#include "clinic/desk/desk_catalogue.h"
#include "clinic/ui/report_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The bill's controls, as the desk has them.
struct Bill {
    ReportList rows{{{QStringLiteral("药物名称"), 100},
                     {QStringLiteral("数量"), 50, ReportColumn::Number},
                     {QStringLiteral("单位"), 50},
                     {QStringLiteral("单价"), 50, ReportColumn::Number},
                     {QStringLiteral("金额"), 50, ReportColumn::Number},
                     {QStringLiteral("斗位"), 50}}};
    QLabel total;
    QLineEdit drugFee, otherFees, grandTotal;
    QPlainTextEdit card;
    DeskBill bill{{&rows, &total, &drugFee, &otherFees, &grandTotal, &card}};

    QStringList row(int r) const {
        QStringList cells;
        for (int column = 0; column < 6; ++column)
            cells << rows.cell(r, column);
        return cells;
    }
};

CatalogueMedicine medicine(const QString &name, const QString &price,
                           const QString &category = QStringLiteral("西成药·其他")) {
    return {name,  QStringLiteral("口服"), QStringLiteral("盒"),
            price, QStringLiteral("A1"),   category};
}

} // namespace

class TestDeskBill : public QObject {
    Q_OBJECT

private slots:
    void billedRowsGiveTheTotals_data() {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("otherFees");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("grandTotal");
        QTest::newRow("one") << QStringList{"12.5"} << "" << QStringList{"12.5"}
                             << "合计金额(￥)：12.5元"
                             << "12.5";
        QTest::newRow("cents sum without noise")
            << QStringList{"0.08", "2.5", "0.12"} << "0.3" << QStringList{"0.08", "2.5", "0.12"}
            << "合计金额(￥)：2.7元"
            << "3";
        QTest::newRow("price rounded to cents")
            << QStringList{"2.675", "3元"} << "1" << QStringList{"2.68", "3"}
            << "合计金额(￥)：5.68元"
            << "6.68";
        QTest::newRow("usage text without price")
            << QStringList{""} << "" << QStringList{"0"} << "合计金额(￥)：0元"
            << "0";
    }
    void billedRowsGiveTheTotals() {
        QFETCH(QStringList, prices);
        QFETCH(QString, otherFees);
        QFETCH(QStringList, amounts);
        QFETCH(QString, label);
        QFETCH(QString, grandTotal);
        Bill b;
        b.otherFees.setText(otherFees);
        for (int i = 0; i < prices.size(); ++i) {
            // A usage text may be without a price.
            const CatalogueMedicine m = medicine(
                QStringLiteral("药%1").arg(i), prices[i],
                prices[i].isEmpty() ? QStringLiteral("用法") : QStringLiteral("西成药·其他"));
            QCOMPARE(b.bill.refusalFor(m), QString());
            QCOMPARE(b.bill.addMedicine(m), i);
        }
        b.bill.showTotals();
        QCOMPARE(b.rows.rowCount(), amounts.size());
        for (int i = 0; i < amounts.size(); ++i)
            QCOMPARE(b.row(i), (QStringList{QStringLiteral("药%1").arg(i), "1", "盒", amounts[i],
                                            amounts[i], "A1"}));
        QCOMPARE(b.total.text(), label);
        QCOMPARE(b.grandTotal.text(), grandTotal);
        QCOMPARE(b.bill.drugFeeText(), b.bill.billedTotalText());
    }

    // A typed drug fee stands for the bill in the grand total and the printout; taken, the
    // fees are written as amounts.
    void typedDrugFeeStandsForTheBill() {
        Bill b;
        b.bill.addMedicine(medicine(QStringLiteral("甲"), QStringLiteral("6")));
        b.bill.showTotals();
        b.drugFee.setText(QStringLiteral("12元"));
        b.otherFees.setText(QStringLiteral("0.125"));
        b.bill.updateGrandTotal();
        QCOMPARE(b.grandTotal.text(), QStringLiteral("12.13"));
        QCOMPARE(b.bill.takeFees(), QString());
        QCOMPARE(b.bill.drugFeeText(), QStringLiteral("12"));
        QCOMPARE(b.otherFees.text(), QStringLiteral("0.13"));
        QCOMPARE(b.total.text(), QStringLiteral("合计金额(￥)：6元"));
    }

    // A fee that is no amount is refused and the box gets the fee taken before it back.
    void refusedFeeGoesBack() {
        Bill b;
        b.bill.addMedicine(medicine(QStringLiteral("甲"), QStringLiteral("6")));
        b.bill.showTotals();
        b.otherFees.setText(QStringLiteral("2"));
        QCOMPARE(b.bill.takeFee(&b.otherFees), QString());
        b.otherFees.setText(QStringLiteral("2,5"));
        QCOMPARE(b.bill.takeFee(&b.otherFees), QStringLiteral("其他“2,5”不是金额"));
        QCOMPARE(b.otherFees.text(), QStringLiteral("2"));
        b.bill.updateGrandTotal();
        QCOMPARE(b.grandTotal.text(), QStringLiteral("8"));
    }

    // Nothing billed and nothing typed: the printout's drug fee stays empty.
    void emptyBillHasNoDrugFee() {
        Bill b;
        b.otherFees.setText(QStringLiteral("2"));
        b.bill.updateGrandTotal();
        QCOMPARE(b.bill.drugFeeText(), QString());
        QCOMPARE(b.grandTotal.text(), QStringLiteral("2"));
    }

    void settledTotalIsShownAsStored() {
        Bill b;
        b.bill.addMedicine(medicine(QStringLiteral("甲"), QStringLiteral("6")));
        b.otherFees.setText(QStringLiteral("0.4"));
        QCOMPARE(b.bill.showSettledTotal(QStringLiteral("19.6")), QString());
        QCOMPARE(b.total.text(), QStringLiteral("合计金额(￥)：19.6元"));
        QCOMPARE(b.drugFee.text(), QStringLiteral("19.6"));
        QCOMPARE(b.grandTotal.text(), QStringLiteral("20"));
        // A stored total that is no amount is said, and shown as nothing.
        QCOMPARE(b.bill.showSettledTotal(QStringLiteral("-5")),
                 QStringLiteral("这次就诊存的总价不能是负数（-5）"));
        QCOMPARE(b.total.text(), QStringLiteral("合计金额(￥)：19.6元"));
    }

    void clearEmptiesRowsAndFees() {
        Bill b;
        b.bill.addMedicine(medicine(QStringLiteral("甲"), QStringLiteral("6")));
        b.bill.showSettledTotal(QStringLiteral("6"));
        b.otherFees.setText(QStringLiteral("1"));
        b.bill.clear();
        QCOMPARE(b.rows.rowCount(), 0);
        QCOMPARE(b.total.text(), QStringLiteral("合计金额(￥)：0 元"));
        for (const QLineEdit *fee : {&b.drugFee, &b.otherFees, &b.grandTotal})
            QCOMPARE(fee->text(), QString());
    }

    // The card takes the lines since the previous usage line, the empty one between entries
    // as well.
    void cardHoldsTheInjectedEntries() {
        Bill b;
        b.bill.showCardOf(QStringLiteral("甲 1盒\r\n   用法：口服\r\n\r\n"
                                         "乙 1支\r\n   用法：静脉滴注 每日一次\r\n\r\n"));
        QCOMPARE(b.card.toPlainText(), QStringLiteral("\n乙 1支\n   用法：静脉滴注 每日一次\n"));
    }
};

QTEST_MAIN(TestDeskBill)
#include "test_desk_bill.moc"
