// SPDX-License-Identifier: MIT
// Money values, prescription entries and the card text, without windows.
#include "clinic/desk/infusion_card_text.h"
#include "clinic/desk/money.h"
#include "clinic/desk/prescription_text.h"

#include <QTest>

// Checks the pure helpers the desk bills with: reading amounts into singles, writing them back
// rounded, composing prescription entries and picking the injected entries for the card.
class TestBillingLogic : public QObject {
    Q_OBJECT

private slots:
    void textToSingle_data();
    void textToSingle();
    void roundedText_data();
    void roundedText();
    void singleSumText_data();
    void singleSumText();
    void totalsText();
    void billedTotalText_data();
    void billedTotalText();
    void medicineEntry_data();
    void medicineEntry();
    void templateEntry();
    void editorTextUsesCrLf();
    void cardText_data();
    void cardText();
};

// The rows show how TextToSingle reads: it skips leading blanks, CR, LF and tab included, then
// takes a decimal number with an optional sign, a point at either end and an exponent only when
// digits follow the e, and ignores what comes after; text with no such number gives 0.
void TestBillingLogic::textToSingle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("expected");
    QTest::newRow("empty") << "" << 0.0f;
    QTest::newRow("not a number") << "abc" << 0.0f;
    QTest::newRow("integer") << "3" << 3.0f;
    QTest::newRow("decimal") << "12.50" << 12.5f;
    QTest::newRow("leading number then unit") << "12元" << 12.0f;
    QTest::newRow("blanks before, text after") << "  7.25 yuan" << 7.25f;
    QTest::newRow("line breaks and tabs before") << "\r\n\t 8.5" << 8.5f;
    QTest::newRow("negative") << "-4.5" << -4.5f;
    QTest::newRow("plus sign") << "+2" << 2.0f;
    QTest::newRow("point first") << ".5" << 0.5f;
    QTest::newRow("point last") << "5." << 5.0f;
    QTest::newRow("exponent") << "1.5e2" << 150.0f;
    QTest::newRow("bare e is not an exponent") << "3e" << 3.0f;
    QTest::newRow("sign only") << "-" << 0.0f;
    QTest::newRow("point only") << "." << 0.0f;
    // Only ASCII digits count, so full-width digits, a hex prefix and inf all give 0.
    QTest::newRow("full-width digits") << "１２" << 0.0f;
    // 1e39 lies above the largest single (about 3.4e38), so it gives 0, not infinity.
    QTest::newRow("too large for single") << "1e39" << 0.0f;
    QTest::newRow("hex is not read") << "0x10" << 0.0f;
    QTest::newRow("infinity is not read") << "inf" << 0.0f;
}

void TestBillingLogic::textToSingle() {
    QFETCH(QString, text);
    QFETCH(float, expected);
    QCOMPARE(Money::TextToSingle(text), expected);
}

void TestBillingLogic::roundedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing zero dropped") << "12.50"
                                           << "12.5";
    QTest::newRow("whole number") << "3"
                                  << "3";
    QTest::newRow("two places kept") << "0.35"
                                     << "0.35";
    QTest::newRow("half rounds up") << "2.675"
                                    << "2.68";
    QTest::newRow("half rounds up at 1.005") << "1.005"
                                             << "1.01";
    QTest::newRow("below half rounds down") << "2.674"
                                            << "2.67";
    QTest::newRow("carry into units") << "9.999"
                                      << "10";
    QTest::newRow("carry into a new digit") << "99.995"
                                            << "100";
    QTest::newRow("negative half away from zero") << "-2.675"
                                                  << "-2.68";
    QTest::newRow("tiny rounds to zero") << "0.001"
                                         << "0";
    QTest::newRow("empty") << ""
                           << "0";
    // A single holds 24 significant bits, so 123456789 is stored as its nearest single, 123456792
    // (singles there are 8 apart), and that is written in plain digits, with no exponent.
    QTest::newRow("large value stays plain") << "123456789"
                                             << "123456792";
}

void TestBillingLogic::roundedText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Money::RoundedText(Money::TextToSingle(text)), expected);
}

void TestBillingLogic::singleSumText_data() {
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList{} << "0";
    QTest::newRow("10 and 5") << QStringList{"10", "5"} << "15";
    QTest::newRow("12.5 and 3.8") << QStringList{"12.5", "3.8"} << "16.3";
    // The single sum of 0.1 and 0.2 is not exactly 0.3, yet its text must be the short 0.3.
    QTest::newRow("0.1 and 0.2") << QStringList{"0.1", "0.2"} << "0.3";
}

// The text of a single-precision sum reads back as the very same value.
void TestBillingLogic::singleSumText() {
    QFETCH(QStringList, amounts);
    QFETCH(QString, expected);
    float sum = 0.0f;
    for (const QString &amount : amounts)
        sum += Money::TextToSingle(amount);
    const QString text = Money::SingleToText(sum);
    QCOMPARE(text, expected);
    QCOMPARE(Money::TextToSingle(text), sum);
}

void TestBillingLogic::totalsText() {
    QCOMPARE(Money::TotalLabelText(15.0f), QStringLiteral("合计金额(￥)：15元"));
    QCOMPARE(Money::TotalLabelText(0.0f), QStringLiteral("合计金额(￥)：0元"));
    // GrandTotalText adds the fee text to the sum and rounds to cents, an empty fee adding
    // nothing: 12.5 + 0.125 = 12.625, exact in single, rounds half up to 12.63.
    QCOMPARE(Money::GrandTotalText(15.0f, u"3"), QStringLiteral("18"));
    QCOMPARE(Money::GrandTotalText(15.0f, u""), QStringLiteral("15"));
    QCOMPARE(Money::GrandTotalText(12.5f, u"0.125"), QStringLiteral("12.63"));
    QCOMPARE(Money::GrandTotalText(0.0f, u"4"), QStringLiteral("4"));
}

void TestBillingLogic::billedTotalText_data() {
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("expected");
    // Summed in single precision, these need not land on the single nearest 2.7, yet TotalText and
    // the caption must both write 2.7.
    QTest::newRow("0.08 + 2.5 + 0.12") << QStringList{"0.08", "2.5", "0.12"} << "2.7";
    QTest::newRow("1.1 + 2.2") << QStringList{"1.1", "2.2"} << "3.3";
    QTest::newRow("12.5 + 3.8") << QStringList{"12.5", "3.8"} << "16.3";
    QTest::newRow("0.35 twice") << QStringList{"0.35", "0.35"} << "0.7";
    // Near 10000 singles are under a thousandth apart, so the cents still survive the sum.
    QTest::newRow("cents kept") << QStringList{"9999.98", "0.01"} << "9999.99";
    QTest::newRow("whole") << QStringList{"10", "5"} << "15";
    QTest::newRow("nothing") << QStringList{} << "0";
}

// The single-precision sum of cent amounts is written to the cent: its rounding noise never
// shows on the label or in what is stored.
void TestBillingLogic::billedTotalText() {
    QFETCH(QStringList, amounts);
    QFETCH(QString, expected);
    float sum = 0.0f;
    for (const QString &amount : amounts)
        sum += Money::TextToSingle(amount);
    QCOMPARE(Money::TotalText(sum), expected);
    QCOMPARE(Money::TotalLabelText(sum), QStringLiteral("合计金额(￥)：%1元").arg(expected));
}

// An entry is the name, CRLF, a usage line indented by three spaces when usage is given, then an
// empty line; empty usage leaves the usage line out.
void TestBillingLogic::medicineEntry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("expected");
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

// Unlike MedicineEntry, a template gets its usage line even with an empty body, and the body goes
// in as given, its own line breaks kept.
void TestBillingLogic::templateEntry() {
    QCOMPARE(PrescriptionText::TemplateEntry(u"感冒方", u"麻黄 10g\r\n桂枝 6g"),
             QStringLiteral("感冒方\r\n   用法：麻黄 10g\r\n桂枝 6g\r\n\r\n"));
    QCOMPARE(PrescriptionText::TemplateEntry(u"空方", u""),
             QStringLiteral("空方\r\n   用法：\r\n\r\n"));
}

// Each LF becomes CRLF, and empty text gives an empty QString.
void TestBillingLogic::editorTextUsesCrLf() {
    QCOMPARE(PrescriptionText::FromEditorText(u"a\n   用法：口服\n\n"),
             QStringLiteral("a\r\n   用法：口服\r\n\r\n"));
    QCOMPARE(PrescriptionText::FromEditorText(u""), QString());
}

// FromPrescription cuts the text after each line holding 用法：; a piece is kept only when that line
// names an injected route, and lines after the last such line are dropped.
void TestBillingLogic::cardText_data() {
    using PrescriptionText::MedicineEntry;
    QTest::addColumn<QString>("prescription");
    QTest::addColumn<QString>("expected");
    // A's piece ends at its 静脉滴注 line and stays; B's and C's lines end at C's 口服 line and go; D's
    // piece starts with the empty line after C and stays.
    QTest::newRow("A B C D")
        << MedicineEntry(u"A 1支", u"静脉滴注 每日一次") + MedicineEntry(u"B 1盒", u"") +
               MedicineEntry(u"C 1盒", u"口服") + MedicineEntry(u"D 1支", u"肌肉注射")
        << "A 1支\r\n   用法：静脉滴注 每日一次\r\n\r\nD 1支\r\n   用法：肌肉注射\r\n";
    QTest::newRow("X Y") << MedicineEntry(u"X 1盒", u"") + MedicineEntry(u"Y 1支", u"静脉推注")
                         << "X 1盒\r\n\r\nY 1支\r\n   用法：静脉推注\r\n";
    QTest::newRow("no injected route") << MedicineEntry(u"C 1盒", u"口服") << "";
    QTest::newRow("empty") << ""
                           << "";
    // A route word on a line without the usage mark does not count: this piece's usage line says
    // 外用, so nothing is kept.
    QTest::newRow("route without usage mark is pending only")
        << "静脉滴注\r\nE\r\n   用法：外用\r\n"
        << "";
    // The usage mark needs no indent and no name line above it, and the trailing text, with no
    // usage line after it, is dropped.
    QTest::newRow("hand-typed usage line without name") << "用法：静脉滴注\r\ntrailing"
                                                        << "用法：静脉滴注\r\n";
}

void TestBillingLogic::cardText() {
    QFETCH(QString, prescription);
    QFETCH(QString, expected);
    QCOMPARE(InfusionCardText::FromPrescription(prescription), expected);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestBillingLogic)
#include "test_billing_logic.moc"
