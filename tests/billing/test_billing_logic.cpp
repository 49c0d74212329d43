// SPDX-License-Identifier: MIT
// Money values, prescription entries and the card text, without windows.
#include "clinic/billing/catalogue_price.h"
#include "clinic/billing/infusion_card_text.h"
#include "clinic/billing/money.h"
#include "clinic/billing/prescription_text.h"

#include <QTest>

// Each X_data slot feeds rows to the slot of the same name, which runs once per row.
class TestBillingLogic : public QObject {
    Q_OBJECT

private slots:
    void readAmount_data();
    void readAmount();
    void storedTotalsReadBeyondTheBillLimit();
    void amountText_data();
    void amountText();
    void refusalNamesTheField_data();
    void refusalNamesTheField();
    void cataloguePrice_data();
    void cataloguePrice();
    void medicineEntry_data();
    void medicineEntry();
    void templateEntry();
    void editorTextUsesCrLf();
    void cardText_data();
    void cardText();
};

// What a typed, imported or stored amount reads as: its cents, or why it is no amount.
void TestBillingLogic::readAmount_data() {
    // The problem column is an int, so QFETCH can read it without a registered enum type.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<int>("problem");
    const int none = int(Money::AmountProblem::None);
    const int empty = int(Money::AmountProblem::Empty);
    const int notAmount = int(Money::AmountProblem::NotAnAmount);
    const int negative = int(Money::AmountProblem::Negative);
    const int tooLarge = int(Money::AmountProblem::TooLarge);
    // These rows cover the accepted forms: plain digits, commas in groups of three, full-width
    // digits and point, ￥ or ¥ before the number and 元 after it, blanks (ideographic ones too)
    // around it, and exponents.
    QTest::newRow("integer") << "3" << qint64(300) << none;
    QTest::newRow("decimal with trailing zero") << "12.50" << qint64(1250) << none;
    QTest::newRow("point first") << ".5" << qint64(50) << none;
    QTest::newRow("point last") << "5." << qint64(500) << none;
    QTest::newRow("leading zeros") << "007.10" << qint64(710) << none;
    QTest::newRow("blanks around") << " \t 8.5 " << qint64(850) << none;
    QTest::newRow("ideographic blanks") << "\u30008\u3000" << qint64(800) << none;
    QTest::newRow("thousands separated") << "1,200" << qint64(120000) << none;
    QTest::newRow("thousands twice, with cents") << "123,456.78" << qint64(12345678) << none;
    QTest::newRow("full-width digits") << "１２.５" << qint64(1250) << none;
    QTest::newRow("full-width point") << "１２．５" << qint64(1250) << none;
    QTest::newRow("yuan sign") << "￥12.5" << qint64(1250) << none;
    QTest::newRow("half-width yen sign and blank") << "¥ 3" << qint64(300) << none;
    QTest::newRow("trailing 元") << "12元" << qint64(1200) << none;
    QTest::newRow("sign, blanks and 元") << "￥ 1,200.5 元" << qint64(120050) << none;
    QTest::newRow("exponent") << "1e2" << qint64(10000) << none;
    QTest::newRow("exponent with fraction") << "1.5E-1" << qint64(15) << none;
    // Rounding is half up on the decimal text. 2.675 gives 268 and 1.005 gives 101, although the
    // nearest doubles lie just below these values and would round to 267 and 100.
    QTest::newRow("half a cent rounds up") << "2.675" << qint64(268) << none;
    QTest::newRow("half a cent at 1.005") << "1.005" << qint64(101) << none;
    QTest::newRow("below half a cent") << "2.674" << qint64(267) << none;
    // 99.995 carries through every digit: 9999.5 cents rounds to 10000.
    QTest::newRow("carry into a new digit") << "99.995" << qint64(10000) << none;
    // 2.6999998 is 269.99998 cents, which rounds to 270.
    QTest::newRow("a single-precision tail") << "2.6999998" << qint64(270) << none;
    QTest::newRow("tiny is zero") << "0.001" << qint64(0) << none;
    QTest::newRow("zero") << "0" << qint64(0) << none;
    QTest::newRow("minus zero is zero") << "-0" << qint64(0) << none;
    QTest::newRow("largest below the limit") << "999999.99" << qint64(99999999) << none;
    // The Empty and NotAnAmount rows expect 0 cents.
    QTest::newRow("empty") << "" << qint64(0) << empty;
    QTest::newRow("blanks only") << "  " << qint64(0) << empty;
    QTest::newRow("letters") << "abc" << qint64(0) << notAmount;
    // A comma followed by fewer than three digits is not a thousands separator, so 12,5 is refused
    // rather than read as 12.5.
    QTest::newRow("comma as decimal point") << "12,5" << qint64(0) << notAmount;
    QTest::newRow("a sum") << "0.1+0.2" << qint64(0) << notAmount;
    QTest::newRow("a sheet's truth value") << "TRUE" << qint64(0) << notAmount;
    QTest::newRow("a sheet's error") << "#VALUE!" << qint64(0) << notAmount;
    QTest::newRow("leading number then text") << "12 yuan" << qint64(0) << notAmount;
    QTest::newRow("two points") << "1.2.3" << qint64(0) << notAmount;
    QTest::newRow("point only") << "." << qint64(0) << notAmount;
    QTest::newRow("bare e") << "3e" << qint64(0) << notAmount;
    QTest::newRow("hex") << "0x10" << qint64(0) << notAmount;
    QTest::newRow("infinity") << "inf" << qint64(0) << notAmount;
    QTest::newRow("元 first") << "元12" << qint64(0) << notAmount;
    // Blanks are allowed only around the number, so one between the digits is refused.
    QTest::newRow("blank inside") << "1 200" << qint64(0) << notAmount;
    // A negative amount still carries its cents: -5 gives -500.
    QTest::newRow("negative") << "-5" << qint64(-500) << negative;
    QTest::newRow("full-width minus") << "－4.5" << qint64(-450) << negative;
    // The bill's limit is 1000000 yuan, that is 100000000 cents, and the limit itself is too
    // large. Every TooLarge row expects cents equal to the limit, however far beyond it the text
    // goes.
    QTest::newRow("the limit") << "1000000" << qint64(100000000) << tooLarge;
    QTest::newRow("rounds up to the limit") << "999999.995" << qint64(100000000) << tooLarge;
    QTest::newRow("1e38") << "1e38" << qint64(100000000) << tooLarge;
    QTest::newRow("1e309") << "1e309" << qint64(100000000) << tooLarge;
    QTest::newRow("twenty nines") << "99999999999999999999" << qint64(100000000) << tooLarge;
    QTest::newRow("an exponent beyond int") << "1e99999999999" << qint64(100000000) << tooLarge;
    // A negative exponent too large for int makes the value 0, and that value is accepted.
    QTest::newRow("a negative exponent beyond int") << "5e-99999999999" << qint64(0) << none;
}

void TestBillingLogic::readAmount() {
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    QFETCH(int, problem);
    // With one argument, ReadAmount uses the bill's limit.
    const Money::Amount amount = Money::ReadAmount(text);
    QCOMPARE(int(amount.problem), problem);
    QCOMPARE(amount.cents, cents);
}

// A stored total is read to the cent far beyond the bill's limit.
void TestBillingLogic::storedTotalsReadBeyondTheBillLimit() {
    // kStoredLimit lies above the bill's limit, so 987654321 cents, almost ten million yuan, reads
    // without a problem.
    const Money::Amount millions = Money::ReadAmount(u"9876543.21", Money::kStoredLimit);
    QVERIFY(millions.ok());
    QCOMPARE(millions.cents, qint64(987654321));
    // A 21-digit total is still refused as TooLarge under the stored limit.
    QCOMPARE(int(Money::ReadAmount(u"100000002004087734272", Money::kStoredLimit).problem),
             int(Money::AmountProblem::TooLarge));
}

void TestBillingLogic::amountText_data() {
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");
    // Trailing zeros of the cents are dropped: 1250 gives 12.5 and 300 gives 3. A leading zero
    // stays, so 7 gives 0.07.
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("whole") << qint64(300) << "3";
    QTest::newRow("tenths") << qint64(1250) << "12.5";
    QTest::newRow("cents") << qint64(35) << "0.35";
    QTest::newRow("below a tenth") << qint64(7) << "0.07";
    QTest::newRow("largest below the limit") << qint64(99999999) << "999999.99";
    QTest::newRow("negative") << qint64(-350) << "-3.5";
}

void TestBillingLogic::amountText() {
    QFETCH(qint64, cents);
    QFETCH(QString, text);
    QCOMPARE(Money::AmountText(cents), text);
    // TotalLabelText puts the same AmountText into the total label, so each row checks both
    // against one text.
    QCOMPARE(Money::TotalLabelText(cents), QStringLiteral("合计金额(￥)：%1元").arg(text));
}

void TestBillingLogic::refusalNamesTheField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The field's name, passed first, opens every message. Empty shows no text, Negative puts the
    // text in full-width parentheses, and NotAnAmount and TooLarge quote it.
    QTest::newRow("empty") << ""
                           << "单价为空";
    QTest::newRow("no amount") << "12,5"
                               << "单价“12,5”不是金额";
    QTest::newRow("negative") << "-5"
                              << "单价不能是负数（-5）";
    QTest::newRow("too large") << "1e38"
                               << "单价“1e38”超出上限，须小于 1000000 元";
}

void TestBillingLogic::refusalNamesTheField() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The problem comes from ReadAmount, so these rows also tie each text to its problem.
    QCOMPARE(Money::RefusalText(u"单价", text, Money::ReadAmount(text).problem), message);
}

// A catalogue price: an amount stored as its plain text; empty only for a usage text.
void TestBillingLogic::cataloguePrice_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("refusal");
    // A stored price is the amount's plain text: 8.00 becomes 8 and 1,200 becomes 1200.
    QTest::newRow("amount") << "8.00"
                            << "西成药·其他"
                            << "8"
                            << "";
    QTest::newRow("thousands") << "1,200"
                               << "收费项目"
                               << "1200"
                               << "";
    // Only the 用法 category may have no price. An empty price in any other category is refused with
    // 单价为空.
    QTest::newRow("usage text without price") << ""
                                              << "用法"
                                              << ""
                                              << "";
    QTest::newRow("usage text with a price") << "1"
                                             << "用法"
                                             << "1"
                                             << "";
    // A price given for a usage text must still be an amount. A refusal leaves the stored text
    // empty.
    QTest::newRow("usage text, no amount") << "abc"
                                           << "用法"
                                           << ""
                                           << "单价“abc”不是金额";
    QTest::newRow("medicine without price") << ""
                                            << "中药"
                                            << ""
                                            << "单价为空";
    QTest::newRow("negative") << "-5"
                              << "中药"
                              << ""
                              << "单价不能是负数（-5）";
}

void TestBillingLogic::cataloguePrice() {
    QFETCH(QString, price);
    QFETCH(QString, category);
    // Read takes the typed price and its category. It returns the text to store and a refusal that
    // is empty when the price is accepted.
    const CataloguePrice read = CataloguePrice::Read(price, category);
    QTEST(read.text, "stored");
    QTEST(read.refusal, "refusal");
}

void TestBillingLogic::medicineEntry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("expected");
    // An entry is the name line, then a usage line indented by three blanks when usage is given,
    // then a blank line, all ended with CRLF.
    QTest::newRow("no usage") << "阿莫西林 0.25g"
                              << ""
                              << "阿莫西林 0.25g\r\n\r\n";
    QTest::newRow("oral") << "阿莫西林 0.25g"
                          << "口服"
                          << "阿莫西林 0.25g\r\n   用法：口服\r\n\r\n";
}

void TestBillingLogic::medicineEntry() {
    QFETCH(QString, name);
    QFETCH(QString, usage);
    QFETCH(QString, expected);
    QCOMPARE(PrescriptionText::MedicineEntry(name, usage), expected);
}

void TestBillingLogic::templateEntry() {
    // A template entry always has its usage line, even when the content is empty. The content
    // keeps its own CRLF line ends.
    QCOMPARE(PrescriptionText::TemplateEntry(u"感冒方", u"麻黄 10g\r\n桂枝 6g"),
             QStringLiteral("感冒方\r\n   用法：麻黄 10g\r\n桂枝 6g\r\n\r\n"));
    QCOMPARE(PrescriptionText::TemplateEntry(u"空方", u""),
             QStringLiteral("空方\r\n   用法：\r\n\r\n"));
}

void TestBillingLogic::editorTextUsesCrLf() {
    // Each LF becomes CRLF, and an empty text stays empty.
    QCOMPARE(PrescriptionText::FromEditorText(u"a\n   用法：口服\n\n"),
             QStringLiteral("a\r\n   用法：口服\r\n\r\n"));
    QCOMPARE(PrescriptionText::FromEditorText(u""), QString());
}

void TestBillingLogic::cardText_data() {
    using PrescriptionText::MedicineEntry;
    QTest::addColumn<QString>("prescription");
    QTest::addColumn<QString>("expected");
    // In this row, B (no usage) and C (taken by mouth) drop out, while A and D (injected) stay.
    // The last entry kept loses its trailing blank line.
    QTest::newRow("A B C D")
        << MedicineEntry(u"A 1支", u"静脉滴注 每日一次") + MedicineEntry(u"B 1盒", u"") +
               MedicineEntry(u"C 1盒", u"口服") + MedicineEntry(u"D 1支", u"肌肉注射")
        << "A 1支\r\n   用法：静脉滴注 每日一次\r\n\r\nD 1支\r\n   用法：肌肉注射\r\n";
    // X has no usage yet is kept, unlike B in the row above. B is followed by an oral entry, while
    // X is followed by an injected one.
    QTest::newRow("X Y") << MedicineEntry(u"X 1盒", u"") + MedicineEntry(u"Y 1支", u"静脉推注")
                         << "X 1盒\r\n\r\nY 1支\r\n   用法：静脉推注\r\n";
    QTest::newRow("no injected route") << MedicineEntry(u"C 1盒", u"口服") << "";
    QTest::newRow("empty") << ""
                           << "";
    // Here 静脉滴注 is a bare line without the usage mark, and the only usage line says 外用, so the
    // card is empty.
    QTest::newRow("route without usage mark is pending only")
        << "静脉滴注\r\nE\r\n   用法：外用\r\n"
        << "";
    // A usage line with no name line above it is kept as it stands. The text after it, which has
    // no usage line, is dropped.
    QTest::newRow("hand-typed usage line without name") << "用法：静脉滴注\r\ntrailing"
                                                        << "用法：静脉滴注\r\n";
}

void TestBillingLogic::cardText() {
    QFETCH(QString, prescription);
    QFETCH(QString, expected);
    QCOMPARE(InfusionCardText::FromPrescription(prescription), expected);
}

QTEST_GUILESS_MAIN(TestBillingLogic)
#include "test_billing_logic.moc"
