// SPDX-License-Identifier: MIT
// Picking medicines and templates on the prescription desk: entries, billing, totals, card.
#include "clinic/billing/infusion_card_text.h"
#include "clinic/billing/prescription_text.h"
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/platform/recording_printer.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/report_list.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/control_inventory.h"
#include "tests/support/item_list_clicks.h"
#include "tests/support/list_items.h"
#include "tests/support/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The sheet and card texts are compared with Windows line ends.
const QString CrLf = QStringLiteral("\r\n");

// Brace lists fill the fields in declared order: name, usage, price, category, unit, drawer.
// Omitted trailing fields keep the defaults, so {"甲 1盒", "", "1"} is a 盒 in 西成药·其他 at drawer A1.
struct Medicine {
    QString name;
    QString usage;
    QString price;
    QString category = QStringLiteral("西成药·其他");
    QString unit = QStringLiteral("盒");
    QString drawer = QStringLiteral("A1");
};

// A desk over a catalogue and templates of the test's own.
class Desk {
public:
    // A failing QVERIFY returns from this constructor early and leaves ready false, so every case
    // checks ready before using the desk.
    explicit Desk(const QList<Medicine> &medicines = {}, const QList<QStringList> &templates = {}) {
        QVERIFY(f.databaseOpened);
        // The fixture's main connection is the one the window reads.
        Connection &db = f.main.数据库连接1;
        // Both tables are emptied before the window opens, so its lists show only the rows given
        // here.
        QVERIFY(db.execute(QStringLiteral("delete from yaopin")));
        QVERIFY(db.execute(QStringLiteral("delete from 个人组套")));
        for (const Medicine &m : medicines) {
            // The bound values follow the column order of the insert, which differs from the
            // struct's order. On failure the database error is printed.
            QVERIFY2(db.execute(QStringLiteral("insert into yaopin (yaoname, yongfa, danwei, "
                                               "danjia, douwei, fenlei) values (?, ?, ?, ?, ?, ?)"),
                                {m.name, m.usage, m.unit, m.price, m.drawer, m.category}),
                     qPrintable(db.lastError()));
        }
        for (const QStringList &t : templates) {
            // Each template list is {name, content, type}.
            QVERIFY(db.execute(
                QStringLiteral("insert into 个人组套 (名称, 内容, 类型) values (?, ?, ?)"),
                {t.at(0), t.at(1), t.at(2)}));
        }
        // Opened after the rows are in place, so whatever the window reads when it opens sees
        // them.
        w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        QVERIFY(w);
        // Controls are found by object name. A missing one is null, and all are checked together.
        medicines_ = w->findChild<ItemListBox *>(QStringLiteral("列表框_药品"));
        templates_ = w->findChild<ItemListBox *>(QStringLiteral("列表框_显示组套"));
        billing = w->findChild<ReportList *>(QStringLiteral("超级列表框_结算"));
        prescription = w->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_处方"));
        card = w->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_注射卡"));
        totalLabel = w->findChild<QLabel *>(QStringLiteral("标签_总价"));
        drugFee = w->findChild<QLineEdit *>(QStringLiteral("编辑框9"));
        otherFees = w->findChild<QLineEdit *>(QStringLiteral("编辑框10"));
        grandTotal = w->findChild<QLineEdit *>(QStringLiteral("编辑框11"));
        QVERIFY(medicines_ && templates_ && billing && prescription && card && totalLabel &&
                drugFee && otherFees && grandTotal);
        // Reached only when every step above passed.
        ready = true;
    }

    QPushButton *button(const QString &name) const { return w->findChild<QPushButton *>(name); }

    // A pick goes through a double-click on the item with that text, the same path a user takes.
    bool pickMedicine(const QString &name) const { return doubleClickItem(medicines_, name); }
    bool pickTemplate(const QString &name) const { return doubleClickItem(templates_, name); }

    // Expected texts use \r\n, so the editor text goes through FromEditorText before it is
    // compared.
    QString prescriptionText() const {
        return PrescriptionText::FromEditorText(prescription->toPlainText());
    }
    QString cardText() const { return PrescriptionText::FromEditorText(card->toPlainText()); }
    // Collects every column of one billing row, in column order.
    QStringList billingRow(int row) const {
        QStringList cells;
        for (int column = 0; column < billing->columnCount(); ++column)
            cells << billing->cell(row, column);
        return cells;
    }
    QStringList medicineTexts() const { return itemsOf(medicines_); }
    QStringList templateTexts() const { return itemsOf(templates_); }

    // The fixture is a member, so the database and the window live as long as the Desk.
    ClinicFixture f;
    bool ready = false; // every step of the set-up passed
    PrescriptionWindow *w = nullptr;
    ItemListBox *medicines_ = nullptr;
    ItemListBox *templates_ = nullptr;
    ReportList *billing = nullptr;
    QPlainTextEdit *prescription = nullptr;
    QPlainTextEdit *card = nullptr;
    QLabel *totalLabel = nullptr;
    QLineEdit *drugFee = nullptr;
    QLineEdit *otherFees = nullptr;
    QLineEdit *grandTotal = nullptr;
};

} // namespace

class TestPrescriptionBilling : public QObject {
    Q_OBJECT

private slots:
    void categoryButtonsLayout_data();
    void categoryButtonsLayout();
    void categoryButtonListsSubstringMatches_data();
    void categoryButtonListsSubstringMatches();
    void templateButtonsShowTemplatesOverMedicines();
    void medicinePickAppendsEntryAndBillsIt_data();
    void medicinePickAppendsEntryAndBillsIt();
    void storedPriceIsBilledOnlyAsAnAmount_data();
    void storedPriceIsBilledOnlyAsAnAmount();
    void billStaysBelowTheLimit();
    void sameMedicineTwiceGivesTwoEntriesAndRows();
    void totalsFollowPicksAndOtherFees();
    void sheetShowsTheFeesOfTheBill_data();
    void sheetShowsTheFeesOfTheBill();
    void footerAddsUpAfterAnyOrder_data();
    void footerAddsUpAfterAnyOrder();
    void grandTotalIsNotTyped();
    void cardHoldsInjectedEntries_data();
    void cardHoldsInjectedEntries();
    void templatePickAppendsWithoutBilling();
    void pickWithoutSelectionOrRowDoesNothing();
    void returnPicksTheSelectedEntry();
    void shippedTemplatesReadRightOnTheSheetAndTheCard_data();
    void shippedTemplatesReadRightOnTheSheetAndTheCard();
    void shippedTemplateThenAnInfusionGivesTheRightCard_data();
    void shippedTemplateThenAnInfusionGivesTheRightCard();
};

// Each row gives a category button's object name, its caption and its expected geometry in the
// window.
void TestPrescriptionBilling::categoryButtonsLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    const struct {
        const char *name;
        const char *caption;
        QRect geometry;
    } buttons[] = {
        {"按钮1", "抗生素", {13, 5, 80, 40}},        {"按钮2", "输液", {102, 5, 80, 40}},
        {"按钮4", "呼吸", {195, 5, 80, 40}},         {"按钮17", "消化", {280, 5, 80, 40}},
        {"按钮3", "心血管", {366, 5, 80, 40}},       {"按钮5", "神经", {13, 55, 100, 40}},
        {"按钮6", "内分泌", {124, 57, 100, 40}},     {"按钮7", "解热镇痛", {235, 55, 100, 40}},
        {"按钮8", "维生素激素", {346, 55, 100, 40}}, {"按钮9", "外用", {13, 105, 100, 40}},
        {"按钮10", "中成药", {124, 105, 100, 40}},   {"按钮11", "其他", {235, 105, 100, 40}},
        {"按钮12", "收费项目", {346, 105, 100, 40}}, {"按钮13", "用法", {13, 157, 100, 40}},
        {"按钮14", "中药", {124, 157, 100, 40}},     {"按钮15", "中药方剂", {235, 157, 100, 40}},
        {"按钮16", "个人组套", {346, 157, 100, 40}},
    };
    // The row tag is the button's object name.
    for (const auto &b : buttons)
        QTest::newRow(b.name) << QString::fromUtf8(b.name) << QString::fromUtf8(b.caption)
                              << b.geometry;
}

void TestPrescriptionBilling::categoryButtonsLayout() {
    // name and geometry come from the current data row through the inventory helper. caption is
    // fetched directly.
    const auto [name, geometry] = inventoryRow();
    QFETCH(QString, caption);
    Desk desk;
    QVERIFY(desk.ready);
    QPushButton *button = desk.button(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), geometry);
    // Parented to the window itself, so the geometry is in window coordinates.
    QCOMPARE(button->parentWidget(), desk.w);
}

void TestPrescriptionBilling::categoryButtonListsSubstringMatches_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("listed");
    // Both categories contain 其他. 中药 matches only the 中药 row, because "西成药·中成药" does not contain
    // "中药" as a run of characters.
    QTest::newRow("其他") << "按钮11" << QStringList{"甲 1盒", "丙 1盒"};
    QTest::newRow("中药") << "按钮14" << QStringList{"丁 10g"};
    QTest::newRow("中成药") << "按钮10" << QStringList{"乙 1盒"};
    QTest::newRow("抗生素: none") << "按钮1" << QStringList{};
}

void TestPrescriptionBilling::categoryButtonListsSubstringMatches() {
    QFETCH(QString, button);
    QFETCH(QStringList, listed);
    Desk desk({{"甲 1盒", "", "1", "西成药·其他"},
               {"乙 1盒", "", "1", "西成药·中成药"},
               {"丙 1盒", "", "1", "其他收费"},
               {"丁 10g", "", "1", "中药"}},
              {{"方一", "内容", "中药方剂"}});
    QVERIFY(desk.ready);
    // All four medicines are listed when the window opens.
    QCOMPARE(desk.medicineTexts().size(), 4);
    // The template list is shown first so that the category click can be seen to hide it again.
    QTest::mouseClick(desk.button("按钮15"), Qt::LeftButton);
    QVERIFY(desk.templates_->isVisible());

    QTest::mouseClick(desk.button(button), Qt::LeftButton);
    QCOMPARE(desk.medicineTexts(), listed);
    QVERIFY(!desk.templates_->isVisible());
    QVERIFY(desk.medicines_->isVisible());
}

void TestPrescriptionBilling::templateButtonsShowTemplatesOverMedicines() {
    Desk desk({{"甲 1盒", "", "1"}},
              {{"方一", "a", "中药方剂"}, {"组一", "b", "个人组套"}, {"方二", "c", "中药方剂"}});
    QVERIFY(desk.ready);
    QVERIFY(!desk.templates_->isVisible());
    QTest::mouseClick(desk.button("按钮15"), Qt::LeftButton);
    QVERIFY(desk.templates_->isVisible());
    // The template list takes the medicine list's place at the same geometry.
    QCOMPARE(desk.templates_->geometry(), desk.medicines_->geometry());
    QCOMPARE(desk.templateTexts(), (QStringList{"方一", "方二"}));
    QTest::mouseClick(desk.button("按钮16"), Qt::LeftButton);
    // 按钮16 lists only the 个人组套 template, and the medicine list behind keeps its content.
    QCOMPARE(desk.templateTexts(), QStringList{"组一"});
    QCOMPARE(desk.medicineTexts(), QStringList{"甲 1盒"});
}

void TestPrescriptionBilling::medicinePickAppendsEntryAndBillsIt_data() {
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shownPrice");
    // A stored "12.50" is shown as "12.5". Without a usage the entry is the name and a blank line.
    QTest::newRow("no usage, 12.50") << ""
                                     << "12.50"
                                     << "阿莫西林 0.25g\r\n\r\n"
                                     << "12.5";
    // A usage adds a line indented by three spaces after "用法：".
    QTest::newRow("口服, 3") << "口服"
                             << "3"
                             << "阿莫西林 0.25g\r\n   用法：口服\r\n\r\n"
                             << "3";
}

void TestPrescriptionBilling::medicinePickAppendsEntryAndBillsIt() {
    QFETCH(QString, usage);
    QFETCH(QString, price);
    QFETCH(QString, entry);
    QFETCH(QString, shownPrice);
    Desk desk({{"阿莫西林 0.25g", usage, price, "西成药·抗生素", "盒", "B3"}});
    QVERIFY(desk.ready);
    QVERIFY(desk.pickMedicine("阿莫西林 0.25g"));
    QCOMPARE(desk.prescriptionText(), entry);
    QCOMPARE(desk.billing->rowCount(), 1);
    // Name, quantity 1, unit, unit price, amount (equal to the price at quantity 1), drawer.
    QCOMPARE(desk.billingRow(0),
             (QStringList{"阿莫西林 0.25g", "1", "盒", shownPrice, shownPrice, "B3"}));
    // A billed amount is followed directly by 元.
    QCOMPARE(desk.totalLabel->text(), "合计金额(￥)：" + shownPrice + "元");
    QCOMPARE(desk.grandTotal->text(), shownPrice);
}

// A stored price is billed as the amount it reads as; one that is no amount, or none for a
// medicine, is not billed at 0 or at its leading digits: the pick says why and adds nothing.
void TestPrescriptionBilling::storedPriceIsBilledOnlyAsAnAmount_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("billed"); // empty: refused
    QTest::addColumn<QString>("refusal");
    const QString medicine = QStringLiteral("西成药·其他");
    // A comma is accepted as a thousands separator ("1,200") but not as a decimal point ("12,5"
    // below).
    QTest::newRow("thousands") << "1,200" << medicine << "1200"
                               << "";
    // Full-width digits read as their ASCII values.
    QTest::newRow("full-width") << "１２.５" << medicine << "12.5"
                                << "";
    QTest::newRow("yuan sign") << "￥12.5" << medicine << "12.5"
                               << "";
    // 999999.99 is the largest amount to the cent that is still under the limit.
    QTest::newRow("largest below the limit, to the cent") << "999999.99" << medicine << "999999.99"
                                                          << "";
    // With category 用法 an empty price is billed as 0 and no refusal is shown.
    QTest::newRow("usage text without price") << ""
                                              << "用法"
                                              << "0"
                                              << "";
    QTest::newRow("letters") << "abc" << medicine << ""
                             << "单价“abc”不是金额";
    QTest::newRow("comma as decimal point") << "12,5" << medicine << ""
                                            << "单价“12,5”不是金额";
    QTest::newRow("truth value") << "TRUE" << medicine << ""
                                 << "单价“TRUE”不是金额";
    QTest::newRow("sheet error") << "#VALUE!" << medicine << ""
                                 << "单价“#VALUE!”不是金额";
    // An empty price is refused for a medicine category.
    QTest::newRow("no price") << "" << medicine << ""
                              << "单价为空";
    QTest::newRow("negative") << "-5" << medicine << ""
                              << "单价不能是负数（-5）";
    // 1e38 is refused for being over the limit, not as text that is no amount.
    QTest::newRow("1e38") << "1e38" << medicine << ""
                          << "单价“1e38”超出上限，须小于 1000000 元";
    QTest::newRow("twenty nines") << "99999999999999999999" << medicine << ""
                                  << "单价“99999999999999999999”超出上限，须小于 1000000 元";
}

void TestPrescriptionBilling::storedPriceIsBilledOnlyAsAnAmount() {
    QFETCH(QString, price);
    QFETCH(QString, category);
    QFETCH(QString, billed);
    QFETCH(QString, refusal);
    Desk desk({{"阿莫西林 0.25g", "口服", price, category, "盒", "B3"}});
    QVERIFY(desk.ready);
    QVERIFY(desk.pickMedicine("阿莫西林 0.25g"));
    // An empty billed value marks a refusal: exactly one message naming the medicine, and nothing
    // added anywhere.
    if (billed.isEmpty()) {
        QCOMPARE(desk.f.dialogs.texts(),
                 QStringList{"阿莫西林 0.25g 未能计费：" + refusal + "，请先在药品目录中改正"});
        QCOMPARE(desk.prescriptionText(), QString());
        QCOMPARE(desk.billing->rowCount(), 0);
        // With nothing billed the label reads "0 元" with a space, unlike billed amounts such as
        // "15元". 合计 stays empty.
        QCOMPARE(desk.totalLabel->text(), "合计金额(￥)：0 元");
        QCOMPARE(desk.grandTotal->text(), QString());
        return;
    }
    QVERIFY(desk.f.dialogs.messages.isEmpty());
    QCOMPARE(desk.billingRow(0), (QStringList{"阿莫西林 0.25g", "1", "盒", billed, billed, "B3"}));
    QCOMPARE(desk.totalLabel->text(), "合计金额(￥)：" + billed + "元");
    QCOMPARE(desk.grandTotal->text(), billed);
}

// A pick that would take the bill, or the grand total with the other fees, to a million
// yuan is refused; below it every cent counts.
void TestPrescriptionBilling::billStaysBelowTheLimit() {
    Desk desk({{"针剂 1支", "", "600000"}, {"片剂 1盒", "", "399999.99"}});
    QVERIFY(desk.ready);
    QVERIFY(desk.pickMedicine("针剂 1支"));
    // 600000 twice would make 1200000, so the second pick is refused and only the first row stays.
    QVERIFY(desk.pickMedicine("针剂 1支"));
    QCOMPARE(desk.f.dialogs.texts(),
             QStringList{"针剂 1支 未能计费：合计金额“1200000”超出上限，须小于 1000000 元，"
                         "请先在药品目录中改正"});
    // 600000 + 399999.99 = 999999.99, one cent under the limit, so this pick is accepted.
    QVERIFY(desk.pickMedicine("片剂 1盒"));
    QCOMPARE(desk.billing->rowCount(), 2);
    QCOMPARE(desk.totalLabel->text(), "合计金额(￥)：999999.99元");
    QCOMPARE(desk.grandTotal->text(), "999999.99");
    QCOMPARE(desk.w->BilledTotalText(), "999999.99");
    // The other fees may not take the grand total there either.
    ReplaceText(desk.otherFees, "0.01");
    QTest::keyClick(desk.otherFees, Qt::Key_Return);
    QCOMPARE(desk.f.dialogs.texts().last(), "合计“1000000”超出上限，须小于 1000000 元");
    QCOMPARE(desk.otherFees->text(), QString());
    QCOMPARE(desk.grandTotal->text(), "999999.99");
}

void TestPrescriptionBilling::sameMedicineTwiceGivesTwoEntriesAndRows() {
    Desk desk({{"维C 0.1g", "口服", "0.35"}});
    QVERIFY(desk.ready);
    QVERIFY(desk.pickMedicine("维C 0.1g"));
    QVERIFY(desk.pickMedicine("维C 0.1g"));
    const QString entry = "维C 0.1g\r\n   用法：口服\r\n\r\n";
    QCOMPARE(desk.prescriptionText(), entry + entry);
    QCOMPARE(desk.billing->rowCount(), 2);
    // Picking the same medicine twice gives two equal rows, each with quantity 1, not one row with
    // quantity 2.
    QCOMPARE(desk.billingRow(0), desk.billingRow(1));
    QCOMPARE(desk.billingRow(1).at(1), "1");
    QCOMPARE(desk.totalLabel->text(), "合计金额(￥)：0.7元");
    // BilledTotal counts cents: 0.35 × 2 = 0.70 yuan gives 70.
    QCOMPARE(desk.w->BilledTotal(), 70);
}

void TestPrescriptionBilling::totalsFollowPicksAndOtherFees() {
    Desk desk({{"十元 1盒", "", "10"}, {"五元 1盒", "", "5"}});
    QVERIFY(desk.ready);
    ReplaceText(desk.otherFees, "3");
    // The other fee counts even before anything is billed: 合计 is 3.
    QCOMPARE(desk.grandTotal->text(), "3");
    QVERIFY(desk.pickMedicine("十元 1盒"));
    QVERIFY(desk.pickMedicine("五元 1盒"));
    QCOMPARE(desk.totalLabel->text(), "合计金额(￥)：15元");
    // 10 + 5 billed plus the other fee of 3 gives 18.
    QCOMPARE(desk.grandTotal->text(), "18");

    // Without a typed drug fee the billed sum is the drug fee.
    ReplaceText(desk.otherFees, "4");
    // With the drug fee box empty, the billed 15 stands in for it: 15 + 4 = 19, and the label is
    // unchanged.
    QVERIFY(desk.drugFee->text().isEmpty());
    QCOMPARE(desk.grandTotal->text(), "19");
    QCOMPARE(desk.totalLabel->text(), "合计金额(￥)：15元");

    ReplaceText(desk.drugFee, "12元");
    ReplaceText(desk.otherFees, "0.125");
    // The typed "12元" replaces the billed 15, and 12 + 0.125 is shown to the cent as 12.13.
    QCOMPARE(desk.grandTotal->text(), "12.13");
}

// What the label shows, what the footer of the printed sheet says and the grand total, from
// the picks and the typed fees.
void TestPrescriptionBilling::sheetShowsTheFeesOfTheBill_data() {
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("drugFee");
    QTest::addColumn<QString>("otherFees");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("footer");
    const QStringList herbs{"甘草 10g", "人参 10g", "黄芪 10g"};
    // 六元 6 + 人参 2.5 = 8.5 billed, plus other 5, gives 13.5.
    QTest::newRow("other fee typed") << QStringList{"六元 1盒", "人参 10g"} << ""
                                     << "5"
                                     << "8.5"
                                     << "药费：8.5   其他：5   合计：13.5";
    // A typed drug fee of 7 replaces the billed 8.5 in the footer and the total (7 + 5 = 12),
    // while the label keeps 8.5.
    QTest::newRow("drug fee typed") << QStringList{"六元 1盒", "人参 10g"} << "7"
                                    << "5"
                                    << "8.5"
                                    << "药费：7   其他：5   合计：12";
    // 0.08 + 2.5 + 0.12 adds to exactly 2.7. An empty other fee prints nothing after 其他：.
    QTest::newRow("sum of cents") << herbs << ""
                                  << ""
                                  << "2.7"
                                  << "药费：2.7   其他：   合计：2.7";
    QTest::newRow("sum of cents, other fee") << herbs << ""
                                             << "0.3"
                                             << "2.7"
                                             << "药费：2.7   其他：0.3   合计：3";
    // The label value "0 " fits the "%1元" pattern as "0 元". With nothing billed, 药费 prints empty.
    QTest::newRow("nothing billed") << QStringList{} << ""
                                    << "2"
                                    << "0 "
                                    << "药费：   其他：2   合计：2";
}

void TestPrescriptionBilling::sheetShowsTheFeesOfTheBill() {
    QFETCH(QStringList, picks);
    QFETCH(QString, drugFee);
    QFETCH(QString, otherFees);
    QFETCH(QString, label);
    QFETCH(QString, footer);
    Desk desk({{"六元 1盒", "", "6"},
               {"甘草 10g", "", "0.08"},
               {"人参 10g", "", "2.5"},
               {"黄芪 10g", "", "0.12"}});
    QVERIFY(desk.ready);
    auto *printer = new RecordingPrinter;
    // The window's printer is swapped for a recording one, so the print button writes its
    // operations there.
    desk.w->打印机1.reset(printer);
    // Name, sex and a prescription line are filled in so the print is not refused for an empty
    // prescription.
    desk.w->findChild<QLineEdit *>(QStringLiteral("编辑框_姓名"))->setText(QStringLiteral("王芳"));
    desk.w->findChild<QLineEdit *>(QStringLiteral("编辑框_姓别"))->setText(QStringLiteral("女"));
    desk.prescription->setPlainText(QStringLiteral("复诊\n"));
    for (const QString &pick : picks)
        QVERIFY(desk.pickMedicine(pick));
    if (!drugFee.isEmpty())
        ReplaceText(desk.drugFee, drugFee);
    if (!otherFees.isEmpty())
        ReplaceText(desk.otherFees, otherFees);
    QCOMPARE(desk.totalLabel->text(), QStringLiteral("合计金额(￥)：%1元").arg(label));
    // The drug fee box shows only what was typed. The billed sum never fills it.
    QCOMPARE(desk.drugFee->text(), drugFee);

    QTest::mouseClick(desk.button("按钮_打印"), Qt::LeftButton);
    // The footer must be one printed line. On failure the message lists every operation that
    // mentions 药费.
    QVERIFY2(printer->operations.contains(QStringLiteral("line ") + footer),
             qPrintable(printer->operations.filter(QStringLiteral("药费")).join(u'|')));
}

// Fees typed and medicines picked in any order: each step is a pick ("+name") or a fee
// typed and finished with Return ("药费=text", "其他=text"). The footer printed, the messages
// shown, and 合计 always the drug fee plus the other fees as the boxes show them.
void TestPrescriptionBilling::footerAddsUpAfterAnyOrder_data() {
    // Steps run in order. The footer and the messages are those expected after the last step.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("other fee, then the drug fee")
        << QStringList{"+十元 1盒", "其他=5", "药费=7"} << "药费：7   其他：5   合计：12"
        << QStringList{};
    QTest::newRow("fees, then a pick") << QStringList{"+十元 1盒", "药费=7", "其他=5", "+五元 1盒"}
                                       << "药费：7   其他：5   合计：12" << QStringList{};
    // Emptying the typed drug fee falls back to the billed 10.
    QTest::newRow("typed drug fee emptied again")
        << QStringList{"+十元 1盒", "药费=7", "其他=2", "药费="} << "药费：10   其他：2   合计：12"
        << QStringList{};
    // Fees typed before any pick still count once medicines are billed: 15 + 2 = 17.
    QTest::newRow("fees before any pick") << QStringList{"其他=2", "+十元 1盒", "+五元 1盒"}
                                          << "药费：15   其他：2   合计：17" << QStringList{};
    // An exponent is read as an amount: 1e2 is 100.
    QTest::newRow("exponent written as the amount")
        << QStringList{"+十元 1盒", "其他=1e2"} << "药费：10   其他：100   合计：110"
        << QStringList{};
    QTest::newRow("full-width, yuan sign and 元")
        << QStringList{"+十元 1盒", "其他=￥１.５", "药费=12.50元"}
        << "药费：12.5   其他：1.5   合计：14" << QStringList{};
    // An expression is refused and the box is left empty.
    QTest::newRow("a sum is no amount")
        << QStringList{"+十元 1盒", "其他=0.1+0.2"} << "药费：10   其他：   合计：10"
        << QStringList{"其他“0.1+0.2”不是金额"};
    QTest::newRow("letters in the drug fee")
        << QStringList{"+十元 1盒", "药费=abc"} << "药费：10   其他：   合计：10"
        << QStringList{"药费“abc”不是金额"};
    // A negative fee is refused and the fee before it, 5, is kept.
    QTest::newRow("negative other fee keeps the one before")
        << QStringList{"+十元 1盒", "其他=5", "其他=-5"} << "药费：10   其他：5   合计：15"
        << QStringList{"其他不能是负数（-5）"};
    // The typed 7 stays after the refused −5, and the later pick does not replace it.
    QTest::newRow("negative drug fee keeps the typed one")
        << QStringList{"+十元 1盒", "药费=7", "药费=-5", "+五元 1盒"}
        << "药费：7   其他：   合计：7" << QStringList{"药费不能是负数（-5）"};
    // The limit is exclusive, so exactly 1000000 is refused.
    QTest::newRow("a fee of a million")
        << QStringList{"+十元 1盒", "其他=1000000"} << "药费：10   其他：   合计：10"
        << QStringList{"其他“1000000”超出上限，须小于 1000000 元"};
    // In single precision 999999.99 rounds to 1000000, so this row shows the sum is not kept in a
    // float.
    QTest::newRow("single precision would give a million")
        << QStringList{"药费=999999.99"} << "药费：999999.99   其他：   合计：999999.99"
        << QStringList{};
}

void TestPrescriptionBilling::footerAddsUpAfterAnyOrder() {
    QFETCH(QStringList, steps);
    QFETCH(QString, footer);
    QFETCH(QStringList, messages);
    Desk desk({{"十元 1盒", "", "10"}, {"五元 1盒", "", "5"}});
    QVERIFY(desk.ready);
    auto *printer = new RecordingPrinter;
    desk.w->打印机1.reset(printer);
    desk.w->findChild<QLineEdit *>(QStringLiteral("编辑框_姓名"))->setText(QStringLiteral("王芳"));
    desk.w->findChild<QLineEdit *>(QStringLiteral("编辑框_姓别"))->setText(QStringLiteral("女"));
    desk.prescription->setPlainText(QStringLiteral("复诊\n"));
    for (const QString &step : steps) {
        if (step.startsWith(u'+')) {
            QVERIFY(desk.pickMedicine(step.mid(1)));
            continue;
        }
        // A step not starting with + is a fee. mid(3) drops the two-character label and the "=".
        QLineEdit *box = step.startsWith(u"药费") ? desk.drugFee : desk.otherFees;
        ReplaceText(box, step.mid(3));
        // Return is what finishes a typed fee.
        QTest::keyClick(box, Qt::Key_Return);
    }
    QCOMPARE(desk.f.dialogs.texts(), messages);
    // What the boxes show adds up, the drug fee being the billed sum while its box is empty.
    const QString billed = desk.totalLabel->text().remove("合计金额(￥)：").remove("元").trimmed();
    // With rows billed and the drug fee box empty, the billed sum is the drug fee. With nothing
    // billed, the empty box text is used.
    const QString shownDrugFee = desk.drugFee->text().isEmpty() && desk.billing->rowCount() > 0
                                     ? billed
                                     : desk.drugFee->text();
    // The boxes must already add up to the expected footer before anything is printed.
    QCOMPARE("药费：" + shownDrugFee + "   其他：" + desk.otherFees->text() + "   合计：" +
                 desk.grandTotal->text(),
             footer);

    QTest::mouseClick(desk.button("按钮_打印"), Qt::LeftButton);
    QVERIFY2(printer->operations.contains(QStringLiteral("line ") + footer),
             qPrintable(printer->operations.filter(QStringLiteral("药费")).join(u'|')));
}

// 合计 is the bill's own: typing into it changes nothing.
void TestPrescriptionBilling::grandTotalIsNotTyped() {
    Desk desk({{"十元 1盒", "", "10"}});
    QVERIFY(desk.ready);
    QVERIFY(desk.pickMedicine("十元 1盒"));
    desk.grandTotal->setFocus();
    // Typing and Backspace both leave the read-only box at the billed 10.
    TypeText(desk.grandTotal, QStringLiteral("abc-5"));
    QTest::keyClick(desk.grandTotal, Qt::Key_Backspace);
    QCOMPARE(desk.grandTotal->text(), QStringLiteral("10"));
    QVERIFY(desk.grandTotal->isReadOnly());
}

void TestPrescriptionBilling::cardHoldsInjectedEntries_data() {
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("expected");
    // Only A and D are injected. B is not carried onto the card, since C's 口服 usage line lies
    // between it and D, and the card ends with D's usage line without a blank line after it.
    QTest::newRow("A B C D") << QStringList{"A 1支", "B 1盒", "C 1盒", "D 1支"}
                             << "A 1支\r\n   用法：静脉滴注 每日一次\r\n\r\n"
                                "D 1支\r\n   用法：肌肉注射\r\n";
    // X has no usage line of its own, yet it comes onto the card ahead of the injected Y.
    QTest::newRow("X Y") << QStringList{"X 1盒", "Y 1支"}
                         << "X 1盒\r\n\r\nY 1支\r\n   用法：静脉推注\r\n";
}

void TestPrescriptionBilling::cardHoldsInjectedEntries() {
    QFETCH(QStringList, picks);
    QFETCH(QString, expected);
    // Each medicine has a default unit and category, and a usage that decides whether it is
    // injected.
    Desk desk({{"A 1支", "静脉滴注 每日一次", "1"},
               {"B 1盒", "", "1"},
               {"C 1盒", "口服", "1"},
               {"D 1支", "肌肉注射", "1"},
               {"X 1盒", "", "1"},
               {"Y 1支", "静脉推注", "1"}});
    QVERIFY(desk.ready);
    for (const QString &pick : picks)
        QVERIFY(desk.pickMedicine(pick));
    QCOMPARE(desk.cardText(), expected);
}

void TestPrescriptionBilling::templatePickAppendsWithoutBilling() {
    Desk desk({{"A 1支", "静脉滴注", "2.5"}}, {{"感冒方", "麻黄 10g\r\n桂枝 6g", "中药方剂"}});
    QVERIFY(desk.ready);
    // An other fee of 1 plus the 2.5 picked gives 3.5.
    ReplaceText(desk.otherFees, "1");
    QVERIFY(desk.pickMedicine("A 1支"));
    const QString label = desk.totalLabel->text();
    const QString grand = desk.grandTotal->text();
    const QString card = desk.cardText();
    QCOMPARE(grand, "3.5");

    QTest::mouseClick(desk.button("按钮15"), Qt::LeftButton);
    QVERIFY(desk.pickTemplate("感冒方"));
    // The template's name, then "   用法：" followed by its content as stored, so the content's
    // second line is not indented.
    QCOMPARE(desk.prescriptionText(), "A 1支\r\n   用法：静脉滴注\r\n\r\n"
                                      "感冒方\r\n   用法：麻黄 10g\r\n桂枝 6g\r\n\r\n");
    // Inserting a template bills nothing: the rows, label, 合计 and card stay as they were.
    QCOMPARE(desk.billing->rowCount(), 1);
    QCOMPARE(desk.totalLabel->text(), label);
    QCOMPARE(desk.grandTotal->text(), grand);
    QCOMPARE(desk.cardText(), card);
}

// Without the mouse: Down and Up walk a list, Return on the selected entry does what a
// double-click does; Return without a selection adds nothing.
void TestPrescriptionBilling::returnPicksTheSelectedEntry() {
    Desk desk({{"A 1支", "口服", "2"}, {"B 1盒", "外用", "3"}},
              {{"感冒方", "麻黄 10g", "个人组套"}});
    QVERIFY(desk.ready);
    desk.medicines_->setFocus();
    // Return with no row selected adds nothing.
    QTest::keyClick(desk.medicines_, Qt::Key_Return);
    QVERIFY(desk.prescriptionText().isEmpty());
    QTest::keyClick(desk.medicines_, Qt::Key_Down);
    QTest::keyClick(desk.medicines_, Qt::Key_Down);
    // Moving the selection with Down and Up picks nothing.
    QTest::keyClick(desk.medicines_, Qt::Key_Up);
    QVERIFY(desk.prescriptionText().isEmpty());
    // The selected row's text is read rather than assumed, and Return must bill that entry.
    const QString first = desk.medicines_->itemText(desk.medicines_->selectedRow());
    QTest::keyClick(desk.medicines_, Qt::Key_Return);
    QCOMPARE(desk.billing->rowCount(), 1);
    QCOMPARE(desk.billingRow(0).at(0), first);
    QVERIFY(desk.prescriptionText().startsWith(first + CrLf));

    QTest::mouseClick(desk.button("按钮16"), Qt::LeftButton);
    desk.templates_->setFocus();
    QTest::keyClick(desk.templates_, Qt::Key_Down);
    // Enter picks a template just as Return does, and no billing row is added.
    QTest::keyClick(desk.templates_, Qt::Key_Enter);
    QVERIFY(desk.prescriptionText().endsWith("感冒方\r\n   用法：麻黄 10g\r\n\r\n"));
    QCOMPARE(desk.billing->rowCount(), 1);
}

void TestPrescriptionBilling::pickWithoutSelectionOrRowDoesNothing() {
    Desk desk({{"A 1支", "口服", "2"}}, {{"感冒方", "x", "个人组套"}});
    QVERIFY(desk.ready);
    Connection &db = desk.f.main.数据库连接1;
    // Called directly with no selection in either list: neither call adds anything.
    desk.w->AddMedicineToPrescription();
    QTest::mouseClick(desk.button("按钮16"), Qt::LeftButton);
    desk.w->InsertTemplateIntoPrescription();
    QVERIFY(desk.prescriptionText().isEmpty());

    // Rows deleted in another window while the desk still lists them.
    QVERIFY(db.execute(QStringLiteral("delete from 个人组套")));
    QVERIFY(desk.pickTemplate("感冒方"));
    // 按钮11 lists A 1支, whose default category contains 其他, before the catalogue rows are deleted.
    QTest::mouseClick(desk.button("按钮11"), Qt::LeftButton);
    QVERIFY(db.execute(QStringLiteral("delete from yaopin")));
    QVERIFY(desk.pickMedicine("A 1支"));

    QVERIFY(desk.prescriptionText().isEmpty());
    QCOMPARE(desk.billing->rowCount(), 0);
    // Nothing billed, so the label keeps "0 元".
    QCOMPARE(desk.totalLabel->text(), "合计金额(￥)：0 元");
    QVERIFY(desk.grandTotal->text().isEmpty());
    QVERIFY(desk.cardText().isEmpty());
}

// The templates a new database starts with, as the desk inserts them: the template's name,
// then "用法：" with a usage (never a medicine), each medicine followed by its own usage line,
// and every injected medicine on the card.
void TestPrescriptionBilling::shippedTemplatesReadRightOnTheSheetAndTheCard_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    // A fixture opened only for the data, so the rows are the templates a new database starts
    // with.
    ClinicFixture f;
    QVERIFY(f.databaseOpened);
    Recordset rs;
    rs.bind(&f.main.数据库连接1);
    rs.open(
        QStringLiteral("select 名称, 内容 from 个人组套 where 类型 in ('个人组套', '中药方剂')"),
        Recordset::SelectStatement);
    int count = 0;
    for (rs.first(); !rs.endReached(); rs.next(), ++count)
        QTest::newRow(qPrintable(rs.text(u"名称"))) << rs.text(u"名称") << rs.text(u"内容");
    // Guards against an empty or cut-short list of templates.
    QVERIFY(count >= 10);
}

void TestPrescriptionBilling::shippedTemplatesReadRightOnTheSheetAndTheCard() {
    QFETCH(QString, name);
    QFETCH(QString, content);
    const QString usageMark = QStringLiteral("用法：");
    const QString usagePrefix = QStringLiteral("   用法：");
    // A dose marks a medicine line: "0.25g×24粒", "250ml".
    static const QRegularExpression dose(QStringLiteral("\\d+(\\.\\d+)?\\s*(mg|g|ml)"));
    const QStringList lines = PrescriptionText::TemplateEntry(name, content).split(CrLf);
    QCOMPARE(lines.first(), name);
    // The line after the name must be the template's own usage line.
    QVERIFY2(lines.at(1).startsWith(usagePrefix), qPrintable(lines.at(1)));
    const QString card = InfusionCardText::FromPrescription(lines.join(CrLf));
    // Starting at 1 keeps lines[i - 1] valid.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].contains(usageMark))
            continue;
        QVERIFY2(lines[i].startsWith(usagePrefix), qPrintable(lines[i]));
        const QString usage = lines[i].mid(usagePrefix.size());
        QVERIFY2(!usage.isEmpty() && !usage.contains(dose), qPrintable(usage));
        // A usage line follows the line it belongs to: the name or a medicine.
        QVERIFY2(!lines[i - 1].isEmpty() && !lines[i - 1].contains(usageMark),
                 qPrintable(lines[i]));
        // Any of the three routes marks the usage as injected.
        const bool injected = usage.contains(QStringLiteral("静脉滴注")) ||
                              usage.contains(QStringLiteral("静脉推注")) ||
                              usage.contains(QStringLiteral("肌肉注射"));
        if (injected)
            QVERIFY2(card.contains(lines[i - 1] + CrLf + lines[i] + CrLf), qPrintable(card));
    }
}

// Each shipped template inserted at the desk of a new database, then its saline picked: the
// card holds each injected medicine of the template with its usage line, never the
// template's name or a line of herbs, and the saline's block holds only the saline.
void TestPrescriptionBilling::shippedTemplateThenAnInfusionGivesTheRightCard_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("type");
    // A fixture opened only for the data, reading every template of both types.
    ClinicFixture f;
    QVERIFY(f.databaseOpened);
    Recordset rs;
    rs.bind(&f.main.数据库连接1);
    rs.open(QStringLiteral(
                "select 名称, 内容, 类型 from 个人组套 where 类型 in ('个人组套', '中药方剂')"),
            Recordset::SelectStatement);
    int count = 0;
    for (rs.first(); !rs.endReached(); rs.next(), ++count)
        QTest::newRow(qPrintable(rs.text(u"名称")))
            << rs.text(u"名称") << rs.text(u"内容") << rs.text(u"类型");
    QVERIFY(count >= 10);
}

void TestPrescriptionBilling::shippedTemplateThenAnInfusionGivesTheRightCard() {
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(QString, type);
    // The saline is read from the catalogue a new database starts with, since this case does not
    // empty it.
    const QString saline = QStringLiteral("0.9%氯化钠注射液 250ml");
    const QString infusion = QStringLiteral("   用法：静脉滴注");
    ClinicFixture f;
    QVERIFY(f.databaseOpened);
    auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
    QVERIFY(w);
    // 中药方剂 templates are listed by 按钮15 and the rest by 按钮16.
    QTest::mouseClick(w->findChild<QPushButton *>(type == QStringLiteral("中药方剂")
                                                      ? QStringLiteral("按钮15")
                                                      : QStringLiteral("按钮16")),
                      Qt::LeftButton);
    QVERIFY(doubleClickItem(w->findChild<ItemListBox *>(QStringLiteral("列表框_显示组套")), name));
    // 按钮2 is the 输液 category, whose list must show the saline.
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("按钮2")), Qt::LeftButton);
    QVERIFY(doubleClickItem(w->findChild<ItemListBox *>(QStringLiteral("列表框_药品")), saline));

    const QString entry = PrescriptionText::TemplateEntry(name, content);
    // The saline's entry, carrying its 静脉滴注 usage line, follows the template's entry.
    QCOMPARE(w->PrescriptionTextWithCrLf(), entry + saline + CrLf + infusion + CrLf + CrLf);
    QString expected;
    const QStringList lines = entry.split(CrLf);
    // Starting at 2 skips the name and the template's own usage line, so neither is expected on
    // the card.
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        const QString &usage = lines[i + 1];
        const bool injected = usage.contains(QStringLiteral("静脉滴注")) ||
                              usage.contains(QStringLiteral("静脉推注")) ||
                              usage.contains(QStringLiteral("肌肉注射"));
        if (usage.startsWith(QStringLiteral("   用法：")) && injected)
            expected += CrLf + lines[i] + CrLf + usage + CrLf;
    }
    // The saline's block is always the card's last block.
    expected += CrLf + saline + CrLf + infusion + CrLf;
    const QString card = PrescriptionText::FromEditorText(
        w->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_注射卡"))->toPlainText());
    QCOMPARE(card, expected);
}

QTEST_MAIN(TestPrescriptionBilling)
#include "test_prescription_billing.moc"
