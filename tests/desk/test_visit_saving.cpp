// SPDX-License-Identifier: MIT
// Saving, settling and undoing the settlement of a visit; new visit, continue, save as
// template; statements the database refuses.
#include "clinic/data/clinic_schema.h"
#include "clinic/platform/recording_printer.h"
#include "clinic/records/template_window.h"
#include "clinic/util/date_text.h"
#include "clinic/util/flash_window_frame.h"
#include "clinic/util/paths.h"
#include "tests/desk/visit_desk.h"

#include <QApplication>
#include <QTimer>

namespace {

// The patient form most tests fill, keyed by widget object name. The prescription uses "\n" line
// ends, while the stored 内容 is expected with "\r\n". The phone has 11 digits, so settling accepts
// it, and the date is a real calendar day in the desk's yyyy-MM-dd form.
const VisitRecord patient = {{"编辑框_姓名", "张三"},
                             {"编辑框_姓别", "男"},
                             {"编辑框_年龄", "35"},
                             {"编辑框_科别", "内科"},
                             {"编辑框_电话", "13800138000"},
                             {"编辑框_住址", "幸福路1号"},
                             {"编辑框_主诉", "咳嗽三天"},
                             {"编辑框_诊断", "感冒"},
                             {"编辑框_过敏史", "未发现"},
                             {"编辑框_日期", "2018-06-18"},
                             {"编辑框_处方", "阿莫西林\n   用法：口服\n\n"}};

// Medicines the desk can pick, each with its price text. The tests add these up: 12.5 + 3.8 =
// 16.3, 12.5 + 3.8 + 1.1 = 17.4, 1.1 + 2.2 = 3.3 and 1.1 + 1.1 + 2.2 = 4.4.
const QList<PricedMedicine> priced = {
    {"甲药 1g", "12.5"}, {"乙药 2g", "3.8"}, {"丙药 1g", "1.1"}, {"丁药 2g", "2.2"}};

// The column each form field is stored in.
const QMap<QString, QString> columnOfField = {
    {"编辑框_姓名", "姓名"},    {"编辑框_姓别", "性别"}, {"编辑框_年龄", "年龄"},
    {"编辑框_科别", "科别"},    {"编辑框_电话", "电话"}, {"编辑框_住址", "住址"},
    {"编辑框_主诉", "主诉"},    {"编辑框_诊断", "诊断"}, {"编辑框_过敏史", "过敏史"},
    {"编辑框_日期", "就诊日期"}};

// The form is taken by value, so the shared `patient` stays as it is. The copy gets `field` set to
// `text`, whether or not the field was already present.
VisitRecord with(VisitRecord form, const QString &field, const QString &text) {
    form[field] = text;
    return form;
}

} // namespace

// Each slot builds its own VisitDesk, so no visit, list or dialog text carries over between slots
// or data rows. A `_data` slot feeds its rows to the slot of the same name through QFETCH.
class TestVisitSaving : public QObject {
    Q_OBJECT

private slots:
    // The apostrophe in the name checks that a quote reaches the database intact. The new visit is
    // stored unsettled with an empty total. Since the list shows the newest visit first, the new
    // visit's row is 0 and it is selected, and column 5 of that row holds its ID.
    void saveStoresEveryFieldUnsettled() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        desk.fillForm(with(patient, "编辑框_姓名", "O'Brien"));
        desk.click("按钮_保存日志");
        QCOMPARE(desk.f.dialogs.texts(), QStringList());
        const QList<VisitRecord> stored = desk.storedVisits();
        QCOMPARE(stored.size(), 1);
        const VisitRecord &v = stored.first();
        QCOMPARE(v["姓名"], QStringLiteral("O'Brien"));
        QCOMPARE(v["性别"], QStringLiteral("男"));
        QCOMPARE(v["年龄"], QStringLiteral("35"));
        QCOMPARE(v["科别"], QStringLiteral("内科"));
        QCOMPARE(v["电话"], QStringLiteral("13800138000"));
        QCOMPARE(v["住址"], QStringLiteral("幸福路1号"));
        QCOMPARE(v["主诉"], QStringLiteral("咳嗽三天"));
        QCOMPARE(v["诊断"], QStringLiteral("感冒"));
        QCOMPARE(v["过敏史"], QStringLiteral("未发现"));
        QCOMPARE(v["内容"], QStringLiteral("阿莫西林\r\n   用法：口服\r\n\r\n"));
        QCOMPARE(v["就诊日期"], QStringLiteral("2018-06-18"));
        QCOMPARE(v["是否结算"], QStringLiteral("未结算"));
        QCOMPARE(v["总价"], QString());
        QCOMPARE(desk.visits->selectedRow(), 0);
        QCOMPARE(desk.visits->cell(0, 5), v["ID"]);
    }

    // The desk starts with one older visit, so two stored visits after two saves means the second
    // save updated the visit made by the first rather than inserting another.
    void saveTwiceStoresOneVisit() {
        VisitDesk desk(QList<StoredVisit>{{"旧病人", "2018-01-01"}});
        QVERIFY(desk.ready);
        desk.fillForm(patient);
        desk.click("按钮_保存日志");
        VisitDesk::replaceText(desk.edit("编辑框_主诉"), "咳嗽五天");
        desk.click("按钮_保存日志");
        const QList<VisitRecord> stored = desk.storedVisits();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.last()["主诉"], QStringLiteral("咳嗽五天"));
        QCOMPARE(stored.last()["是否结算"], QStringLiteral("未结算"));
        QCOMPARE(desk.visits->selectedRow(), 0);
    }

    void saveRequiresNameAndPrescription_data() {
        QTest::addColumn<QString>("emptyField");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "编辑框_姓名"
                                 << "请输入人名";
        QTest::newRow("no prescription") << "编辑框_处方"
                                         << "请输入处方";
    }
    // The field under test is removed from the form before filling it. The refusal is the only
    // dialog, nothing is stored, and the form keeps the rest of what was typed.
    void saveRequiresNameAndPrescription() {
        QFETCH(QString, emptyField);
        QFETCH(QString, message);
        VisitDesk desk;
        QVERIFY(desk.ready);
        VisitRecord form = patient;
        form.remove(emptyField);
        desk.fillForm(form);
        desk.click("按钮_保存日志");
        QCOMPARE(desk.f.dialogs.texts(), QStringList{message});
        QCOMPARE(desk.storedVisits().size(), 0);
        QCOMPARE(desk.edit("编辑框_主诉")->text(), QStringLiteral("咳嗽三天"));
    }

    // The phone must come to exactly 11 bytes in GBK; characters are not counted and letters are
    // not refused. For example, "电话1234567" is 2 Chinese characters of 2 bytes each plus 7 digits,
    // which makes 11 bytes and settles. "电话123456789" is 11 characters but 13 bytes, so it is
    // refused. Settling does not need a prescription.
    void settleChecksNameSexAndPhoneBytes_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: settled
        QTest::newRow("no name") << "编辑框_姓名"
                                 << ""
                                 << "请输入人名";
        QTest::newRow("no sex") << "编辑框_姓别"
                                << ""
                                << "请输入姓别";
        QTest::newRow("phone of 10") << "编辑框_电话"
                                     << "1380013800"
                                     << "手机号错误";
        QTest::newRow("phone of 12") << "编辑框_电话"
                                     << "138001380001"
                                     << "手机号错误";
        QTest::newRow("no phone") << "编辑框_电话"
                                  << ""
                                  << "手机号错误";
        QTest::newRow("11 letters") << "编辑框_电话"
                                    << "abcdefghijk"
                                    << "";
        QTest::newRow("11 GBK bytes, 9 characters") << "编辑框_电话"
                                                    << "电话1234567"
                                                    << "";
        QTest::newRow("11 characters, 13 GBK bytes") << "编辑框_电话"
                                                     << "电话123456789"
                                                     << "手机号错误";
        QTest::newRow("no prescription needed") << "编辑框_处方"
                                                << ""
                                                << "";
    }
    // An empty `text` leaves the removed field empty; otherwise the field is refilled with the
    // row's text. One medicine is picked so that the bill is not empty, and 按钮32 settles. A settle
    // that passes stores exactly one visit, marked 已结算.
    void settleChecksNameSexAndPhoneBytes() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        VisitDesk desk({}, priced);
        QVERIFY(desk.ready);
        VisitRecord form = patient;
        form.remove(field);
        desk.fillForm(form);
        if (!text.isEmpty())
            desk.fillForm({{field, text}});
        QVERIFY(desk.pickMedicine("甲药 1g"));
        desk.click("按钮32");
        QCOMPARE(desk.f.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(desk.storedVisits().size(), message.isEmpty() ? 1 : 0);
        if (message.isEmpty())
            QCOMPARE(desk.storedVisits().first()["是否结算"], QStringLiteral("已结算"));
    }

    void settleStoresTheBilledTotal_data() {
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QString>("total");
        QTest::newRow("12.5 + 3.8") << QStringList{"甲药 1g", "乙药 2g"} << "16.3";
        QTest::newRow("single sum to the cent") << QStringList{"丙药 1g", "丁药 2g"} << "3.3";
    }
    // The billed total is stored as text and shown in 标签_总价 in the form "合计金额(￥)：%1元". Column 4 of
    // the newest list row shows the settled state, and that row stays selected.
    void settleStoresTheBilledTotal() {
        QFETCH(QStringList, picks);
        QFETCH(QString, total);
        VisitDesk desk({}, priced);
        QVERIFY(desk.ready);
        desk.fillForm(patient);
        for (const QString &name : picks)
            QVERIFY(desk.pickMedicine(name));
        desk.click("按钮32");
        const QList<VisitRecord> stored = desk.storedVisits();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()["总价"], total);
        QCOMPARE(stored.first()["是否结算"], QStringLiteral("已结算"));
        auto *label = desk.w->findChild<QLabel *>("标签_总价");
        QCOMPARE(label->text(), QStringLiteral("合计金额(￥)：%1元").arg(total));
        QCOMPARE(desk.visits->cell(0, 4), QStringLiteral("已结算"));
        QCOMPARE(desk.visits->selectedRow(), 0);
    }

    // A bill belongs to one visit: settling without billed medicines stores nothing, and a
    // stored amount is never replaced by another patient's bill or by 0.
    void settleWithAnEmptyBillStoresNothing_data() {
        // An empty value means a fresh desk. Every other value first settles the form's visit at
        // 12.5. "load" then clicks list row 1, which is the seeded 王五 because the just-settled
        // visit is newer and lists first. The other values click the named button.
        QTest::addColumn<QString>("before"); // how the desk reaches an empty bill
        QTest::newRow("fresh desk") << "";
        QTest::newRow("loaded visit") << "load";
        QTest::newRow("new visit") << "按钮23";
        QTest::newRow("continue") << "按钮24";
    }
    void settleWithAnEmptyBillStoresNothing() {
        QFETCH(QString, before);
        VisitDesk desk({{"王五", "2018-01-03"}}, priced);
        QVERIFY(desk.ready);
        desk.fillForm(patient);
        if (!before.isEmpty()) {
            QVERIFY(desk.pickMedicine("甲药 1g"));
            desk.click("按钮32");
            QCOMPARE(desk.storedVisits().last()["总价"], QStringLiteral("12.5"));
            if (before == "load")
                desk.clickVisit(1);
            else
                desk.click(before);
            // Whichever way the desk got here, the earlier bill has gone: no billing rows, a label
            // reading "0 元" with its space, and empty fee boxes.
            QCOMPARE(desk.billing->rowCount(), 0);
            QCOMPARE(desk.w->findChild<QLabel *>("标签_总价")->text(),
                     QStringLiteral("合计金额(￥)：0 元"));
            for (const char *fee : {"编辑框9", "编辑框10", "编辑框11"})
                QCOMPARE(desk.edit(fee)->text(), QString());
            // A new prescription is filled in so that the new-visit and continue cases have a form
            // that can be stored.
            desk.fillForm(with(patient, "编辑框_处方", "复诊处方"));
        }
        const QList<VisitRecord> stored = desk.storedVisits();

        // Settling with an empty bill gives only this message and leaves every stored visit as it
        // was. In the "load" case this includes 王五, who did not pick up the 12.5 from the visit
        // settled before it.
        desk.click("按钮32");
        QCOMPARE(desk.f.dialogs.texts(), QStringList{"结算清单为空，请先选药划价"});
        QCOMPARE(desk.storedVisits(), stored);
        QCOMPARE(stored.first()["是否结算"], QStringLiteral("未结算"));
        QCOMPARE(stored.first()["总价"], QString());

        // Billed again, the visit is settled with its own bill only.
        QVERIFY(desk.pickMedicine("乙药 2g"));
        desk.click("按钮32");
        const QList<VisitRecord> after = desk.storedVisits();
        // In the "load" case the settled visit is 王五, the first stored visit, and no visit is
        // added. In every other case the form's visit is new and stored last. Its total is 3.8,
        // the 乙药 price alone, and not a sum that includes the earlier 12.5.
        const VisitRecord settled = before == "load" ? after.first() : after.last();
        QCOMPARE(settled["总价"], QStringLiteral("3.8"));
        QCOMPARE(settled["是否结算"], QStringLiteral("已结算"));
        QCOMPARE(after.size(), stored.size() + (before == "load" ? 0 : 1));
    }

    // A visit loaded from the list brings its bill back: the medicines of its prescription,
    // so that a reopened visit is settled with its whole prescription and a visit saved
    // unsettled is settled later without picking anything again.
    void loadedVisitIsSettledWithItsWholePrescription_data() {
        // Picked medicines are added to the prescription text, so the stored 内容 lists them.
        // Loading the visit rebuilds the bill from that text, duplicates included, which is how 丙药
        // 1.1 twice plus 丁药 2.2 comes to 4.4.
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QString>("firstButton");
        QTest::addColumn<QStringList>("morePicks"); // after loading; a settled visit is reopened
        QTest::addColumn<QString>("total");
        QTest::newRow("settled, reopened, one more pick")
            << QStringList{"甲药 1g", "乙药 2g"} << "按钮32" << QStringList{"丙药 1g"} << "17.4";
        QTest::newRow("saved unsettled, settled later")
            << QStringList{"甲药 1g", "乙药 2g"} << "按钮_保存日志" << QStringList{} << "16.3";
        QTest::newRow("same medicine twice") << QStringList{"丙药 1g", "丙药 1g", "丁药 2g"}
                                             << "按钮_保存日志" << QStringList{} << "4.4";
    }
    void loadedVisitIsSettledWithItsWholePrescription() {
        QFETCH(QStringList, picks);
        QFETCH(QString, firstButton);
        QFETCH(QStringList, morePicks);
        QFETCH(QString, total);
        VisitDesk desk({{"别人", "2018-01-01"}}, priced);
        QVERIFY(desk.ready);
        desk.fillForm(patient);
        for (const QString &name : picks)
            QVERIFY(desk.pickMedicine(name));
        desk.click(firstButton);
        // This is the prescription as stored after the picks; the final 内容 is checked against it.
        const QString stored = desk.storedVisits().last()["内容"];
        const bool settled = firstButton == "按钮32";

        // 按钮23 first clears the form, so the billing rows checked below come only from loading row
        // 0, the newest visit.
        desk.click("按钮23");
        desk.clickVisit(0);
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("张三"));
        QStringList billed;
        for (int row = 0; row < desk.billing->rowCount(); ++row)
            billed << desk.billing->cell(row, 0);
        QCOMPARE(billed, picks);
        // A settled visit is reopened with 按钮_撤销结算 before any more medicines are picked.
        if (settled)
            desk.click("按钮_撤销结算");
        for (const QString &name : morePicks)
            QVERIFY(desk.pickMedicine(name));
        desk.click("按钮32");

        const QList<VisitRecord> after = desk.storedVisits();
        // Two stored visits means the seeded visit plus the one loaded and updated; loading and
        // settling did not insert a copy. The total covers the whole prescription: for example
        // 12.5 + 3.8 from the first picks plus 1.1 for 丙药 gives 17.4.
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.last()["是否结算"], QStringLiteral("已结算"));
        QCOMPARE(after.last()["总价"], total);
        // Each later pick adds its name followed by a blank line, "\r\n\r\n", to the end of the
        // stored prescription.
        QString expected = stored;
        for (const QString &name : morePicks)
            expected += name + QStringLiteral("\r\n\r\n");
        QCOMPARE(after.last()["内容"], expected);
        QCOMPARE(desk.w->findChild<QLabel *>("标签_总价")->text(),
                 QStringLiteral("合计金额(￥)：%1元").arg(total));
        QCOMPARE(desk.f.dialogs.texts(), QStringList());
    }

    // A visit loaded from the list shows its fees: a settled one what it was settled at, an
    // unsettled one what its bill comes to; a reprint carries them.
    void loadedVisitPrintsItsFees_data() {
        // A settled visit shows its stored total, even when today's prices give another sum: "甲药
        // 1g" now costs 12.5, but the stored 8.5 is shown. The stored value 2.6999998 is shown as
        // 2.7. An unsettled visit shows what its prescription's medicines cost, 12.5 + 3.8 = 16.3,
        // with 编辑框9 left empty. When nothing is billed, the label reads "0 " and every fee is
        // empty.
        QTest::addColumn<QString>("settled");
        QTest::addColumn<QString>("storedTotal");
        QTest::addColumn<QString>("prescription");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("fees"); // 编辑框9, 编辑框10, 编辑框11
        QTest::addColumn<QString>("footer");
        QTest::newRow("settled") << "已结算"
                                 << "9"
                                 << "复诊\r\n\r\n"
                                 << "9" << QStringList{"9", "", "9"}
                                 << "药费：9   其他：   合计：9";
        QTest::newRow("settled, prices changed since")
            << "已结算"
            << "8.5"
            << "甲药 1g\r\n\r\n"
            << "8.5" << QStringList{"8.5", "", "8.5"} << "药费：8.5   其他：   合计：8.5";
        QTest::newRow("settled, total stored unrounded")
            << "已结算"
            << "2.6999998"
            << "复诊\r\n\r\n"
            << "2.7" << QStringList{"2.7", "", "2.7"} << "药费：2.7   其他：   合计：2.7";
        QTest::newRow("unsettled")
            << "未结算"
            << ""
            << "甲药 1g\r\n\r\n乙药 2g\r\n\r\n"
            << "16.3" << QStringList{"", "", "16.3"} << "药费：16.3   其他：   合计：16.3";
        QTest::newRow("unsettled, nothing billed")
            << "未结算"
            << ""
            << "复诊\r\n\r\n"
            << "0 " << QStringList{"", "", ""} << "药费：   其他：   合计：";
    }
    void loadedVisitPrintsItsFees() {
        QFETCH(QString, settled);
        QFETCH(QString, storedTotal);
        QFETCH(QString, prescription);
        QFETCH(QString, label);
        QFETCH(QStringList, fees);
        QFETCH(QString, footer);
        VisitDesk desk({{"别人", "2018-01-01"}}, priced);
        QVERIFY(desk.ready);
        // Every stored row is set directly, bypassing the desk; only the seeded 别人 visit exists at
        // this point.
        QVERIFY(desk.db().execute(
            QStringLiteral("update 门诊日志 set 是否结算 = ?, 总价 = ?, 内容 = ?"),
            {settled, storedTotal, prescription}));
        desk.click("按钮_查");
        // The recording printer takes the place of 打印机1, so the reprint can be checked by the
        // operations it records.
        auto *printer = new RecordingPrinter;
        desk.w->打印机1.reset(printer);
        // A medicine picked before loading stands for an earlier patient's bill. The fees and
        // label that follow must come from the loaded visit alone.
        QVERIFY(desk.pickMedicine("丁药 2g")); // the previous patient's bill
        desk.clickVisit(0);
        QCOMPARE(desk.w->findChild<QLabel *>("标签_总价")->text(),
                 QStringLiteral("合计金额(￥)：%1元").arg(label));
        QCOMPARE((QStringList{desk.edit("编辑框9")->text(), desk.edit("编辑框10")->text(),
                              desk.edit("编辑框11")->text()}),
                 fees);
        desk.click("按钮_打印");
        // The footer must appear as one recorded "line " operation. On failure, the recorded
        // operations that mention 药费 are printed.
        QVERIFY2(printer->operations.contains(QStringLiteral("line ") + footer),
                 qPrintable(printer->operations.filter(QStringLiteral("药费")).join(u'|')));
    }

    // Another copy deleted the visit the form holds: save, settle and undo say so, keep every
    // text of the form, drop the visit from the list, and the next save stores the form anew.
    void actingOnAVisitDeletedElsewhere_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("save") << "按钮_保存日志"
                              << "保存失败";
        QTest::newRow("settle") << "按钮32"
                                << "结算失败";
        QTest::newRow("undo settlement") << "按钮_撤销结算"
                                         << "撤销结算失败";
    }
    // The list shows 李四 first because it is the newer seeded visit. Loading it gives the form a
    // stored visit, which the form then overwrites with `patient`'s texts and a picked medicine.
    void actingOnAVisitDeletedElsewhere() {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        VisitDesk desk({{"王五", "2018-01-01"}, {"李四", "2018-01-02", "已结算", "5"}}, priced);
        QVERIFY(desk.ready);
        desk.clickVisit(0);
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("李四"));
        desk.fillForm(patient);
        QVERIFY(desk.pickMedicine("甲药 1g"));
        {
            // A second connection opens the same database file with the schema password and
            // deletes the loaded visit. It is closed at the end of the block, before the desk
            // acts.
            Connection otherCopy;
            QVERIFY(otherCopy.open(Paths::databaseFile(), ClinicSchema::databasePassword));
            QVERIFY(otherCopy.execute(QStringLiteral("delete from 门诊日志 where 姓名 = '李四'")));
        }
        const QList<VisitRecord> before = desk.storedVisits();
        QCOMPARE(before.size(), 1);

        // The action gives exactly one message: the row's caption, "：", and a mention that the
        // visit no longer exists. Nothing stored changes, the list drops to 王五 with no row
        // selected, and the form and its one billing row stay.
        desk.click(button);
        QCOMPARE(desk.f.dialogs.texts().size(), 1);
        const QString message = desk.f.dialogs.texts().first();
        QVERIFY2(message.startsWith(caption + QStringLiteral("：")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("已不存在")), qPrintable(message));
        QCOMPARE(desk.storedVisits(), before);
        QCOMPARE(desk.listedNames(), QStringList{"王五"});
        QCOMPARE(desk.visits->selectedRow(), -1);
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("张三"));
        QCOMPARE(desk.edit("编辑框_主诉")->text(), QStringLiteral("咳嗽三天"));
        QCOMPARE(desk.billing->rowCount(), 1);

        // With the deleted visit gone from the form, saving inserts a new visit instead of
        // updating. Its prescription ends with the picked medicine's name and a blank line. It
        // lists first and is selected.
        desk.click("按钮_保存日志");
        const QList<VisitRecord> after = desk.storedVisits();
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.last()["姓名"], QStringLiteral("张三"));
        QCOMPARE(after.last()["内容"],
                 QStringLiteral("阿莫西林\r\n   用法：口服\r\n\r\n甲药 1g\r\n\r\n"));
        QCOMPARE(desk.listedNames(), (QStringList{"张三", "王五"}));
        QCOMPARE(desk.visits->selectedRow(), 0);
    }

    // The save inserts the form's visit and the later settle updates that same visit. That is why
    // two are stored, the seeded 别人 visit staying unsettled.
    void settleAndUndoActOnTheSelectedVisit() {
        VisitDesk desk({{"别人", "2018-01-01"}}, priced);
        QVERIFY(desk.ready);
        desk.fillForm(patient);
        desk.click("按钮_保存日志");
        QVERIFY(desk.pickMedicine("甲药 1g"));
        desk.click("按钮32");
        QList<VisitRecord> stored = desk.storedVisits();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.last()["是否结算"], QStringLiteral("已结算"));
        QCOMPARE(stored.last()["总价"], QStringLiteral("12.5"));
        QCOMPARE(stored.first()["是否结算"], QStringLiteral("未结算"));

        // Undoing a settlement also stores the form's current fields, here the age changed to 36.
        // It keeps the total of 12.5.
        VisitDesk::replaceText(desk.edit("编辑框_年龄"), "36");
        desk.click("按钮_撤销结算");
        stored = desk.storedVisits();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.last()["是否结算"], QStringLiteral("未结算"));
        QCOMPARE(stored.last()["总价"], QStringLiteral("12.5"));
        QCOMPARE(stored.last()["年龄"], QStringLiteral("36"));
        QCOMPARE(desk.visits->cell(0, 4), QStringLiteral("未结算"));

        // Saving a settled visit keeps its state and total.
        desk.click("按钮32");
        // Saving a visit that was settled again leaves 已结算 and 12.5 as they are.
        desk.click("按钮_保存日志");
        stored = desk.storedVisits();
        QCOMPARE(stored.last()["是否结算"], QStringLiteral("已结算"));
        QCOMPARE(stored.last()["总价"], QStringLiteral("12.5"));
        QCOMPARE(desk.f.dialogs.texts(), QStringList());
    }

    // Every field goes into its own column, on the insert and on each update statement.
    void everyPathStoresEachFieldInItsColumn_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("selectVisit");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<QString>("total");
        QTest::newRow("save new") << "按钮_保存日志" << false << "未结算"
                                  << "";
        QTest::newRow("save selected") << "按钮_保存日志" << true << "已结算"
                                       << "9";
        QTest::newRow("settle new") << "按钮32" << false << "已结算"
                                    << "12.5";
        QTest::newRow("settle selected") << "按钮32" << true << "已结算"
                                         << "12.5";
        QTest::newRow("undo settlement") << "按钮_撤销结算" << true << "未结算"
                                         << "9";
    }
    // Clicking row 1 selects 李四, because the newer 王五 lists first. Updating 李四 keeps two stored
    // visits, with 李四 first; a new visit makes three, stored last. Save keeps 李四's 已结算 and 9,
    // settle replaces the 9 with 12.5, and undo sets 未结算 but keeps the 9.
    void everyPathStoresEachFieldInItsColumn() {
        QFETCH(QString, button);
        QFETCH(bool, selectVisit);
        QFETCH(QString, settled);
        QFETCH(QString, total);
        VisitDesk desk({{"李四", "2018-01-02", "已结算", "9"}, {"王五", "2018-01-03"}}, priced);
        QVERIFY(desk.ready);
        if (selectVisit)
            desk.clickVisit(1);
        desk.fillForm(patient);
        QVERIFY(desk.pickMedicine("甲药 1g"));
        desk.click(button);
        QCOMPARE(desk.f.dialogs.texts(), QStringList());

        const QList<VisitRecord> stored = desk.storedVisits();
        QCOMPARE(stored.size(), selectVisit ? 2 : 3);
        const VisitRecord &v = selectVisit ? stored.first() : stored.last();
        // `columnOfField` maps each widget to its column, so every form value must land in its own
        // column and no value may be swapped into another.
        for (auto it = columnOfField.cbegin(); it != columnOfField.cend(); ++it)
            QCOMPARE(v[it.value()], patient[it.key()]);
        QCOMPARE(v["内容"], QStringLiteral("阿莫西林\r\n   用法：口服\r\n\r\n甲药 1g\r\n\r\n"));
        QCOMPARE(v["是否结算"], settled);
        QCOMPARE(v["总价"], total);
        // The other visit is untouched.
        const VisitRecord &other = stored.at(1);
        QCOMPARE(other["姓名"], QStringLiteral("王五"));
        QCOMPARE(other["是否结算"], QStringLiteral("未结算"));
        // The selected list row is the visit that was just stored or updated, matched by the ID in
        // column 5.
        QCOMPARE(desk.visits->cell(desk.visits->selectedRow(), 5), v["ID"]);
    }

    // A visit is stored only on a day of the calendar, in the form the date searches read;
    // the refused form keeps what was typed and the stored visit stays as it was.
    void visitDateMustBeACalendarDay_data() {
        // Dates without leading zeros, such as "2026-3-7", and leap days are accepted and stored
        // exactly as typed. Slashes, 30 February, 31 April and month 13 are refused with a message
        // that quotes the date. An empty date gets its own shorter message.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("selectVisit");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message"); // empty: stored
        const QString save = "按钮_保存日志";
        const QString settle = "按钮32";
        const QString undo = "按钮_撤销结算";
        const QString empty = "请输入日期";
        const auto noDay = [](const char *date) {
            return QStringLiteral("日期“%1”不是有效的日期，请按“年-月-日”填写，例如 2026-03-07")
                .arg(QString::fromUtf8(date));
        };
        QTest::newRow("save new, 30 February")
            << save << false << "2026-02-30" << noDay("2026-02-30");
        QTest::newRow("save new, empty") << save << false << "" << empty;
        QTest::newRow("save selected, 31 April")
            << save << true << "2026-04-31" << noDay("2026-04-31");
        QTest::newRow("settle new, 30 February")
            << settle << false << "2026-02-30" << noDay("2026-02-30");
        QTest::newRow("settle new, empty") << settle << false << "" << empty;
        QTest::newRow("settle selected, slashes")
            << settle << true << "2026/03/07" << noDay("2026/03/07");
        QTest::newRow("undo, month 13") << undo << true << "2026-13-01" << noDay("2026-13-01");
        QTest::newRow("save new, picked form") << save << false << "2026-3-7"
                                               << "";
        QTest::newRow("save selected, leap day") << save << true << "2024-02-29"
                                                 << "";
        QTest::newRow("settle new, desk's form") << settle << false << "2026-03-07"
                                                 << "";
        QTest::newRow("settle selected, picked form") << settle << true << "2026-3-7"
                                                      << "";
        QTest::newRow("undo, picked form") << undo << true << "2026-12-1"
                                           << "";
    }
    void visitDateMustBeACalendarDay() {
        QFETCH(QString, button);
        QFETCH(bool, selectVisit);
        QFETCH(QString, date);
        QFETCH(QString, message);
        VisitDesk desk({{"李四", "2018-01-02", "已结算", "9"}}, priced);
        QVERIFY(desk.ready);
        if (selectVisit)
            desk.clickVisit(0);
        desk.fillForm(with(patient, "编辑框_日期", date));
        QVERIFY(desk.pickMedicine("甲药 1g"));
        desk.click(button);

        QCOMPARE(desk.f.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const QList<VisitRecord> stored = desk.storedVisits();
        const bool refused = !message.isEmpty();
        // Only an accepted action on an unselected form adds a visit. A refusal, or an update of
        // the selected visit, leaves one stored visit.
        QCOMPARE(stored.size(), selectVisit || refused ? 1 : 2);
        // A refused date leaves the seeded 2018-01-02; an accepted one is stored as typed. The
        // seeded visit's name becomes 张三 only when it was selected and the date was accepted.
        QCOMPARE(stored.last()["就诊日期"], refused ? QStringLiteral("2018-01-02") : date);
        QCOMPARE(stored.first()["姓名"],
                 selectVisit && !refused ? QStringLiteral("张三") : QStringLiteral("李四"));
        // Whether the date was refused or accepted, the date box keeps what was typed.
        QCOMPARE(desk.edit("编辑框_日期")->text(), date);
    }

    // The form is filled but no list row was clicked, so undo refuses with a message and the
    // seeded visit stays settled.
    void undoNeedsASelectedVisit() {
        VisitDesk desk(QList<StoredVisit>{{"别人", "2018-01-01", "已结算", "8"}});
        QVERIFY(desk.ready);
        desk.fillForm(patient);
        desk.click("按钮_撤销结算");
        QCOMPARE(desk.f.dialogs.texts(), QStringList{"请选择一名患者"});
        QCOMPARE(desk.storedVisits().first()["是否结算"], QStringLiteral("已结算"));
    }

    // Save, settle and undo act on the visit the form holds, whatever row the refilled list
    // shows: a search that hides that visit selects no row and stores no second copy.
    void searchThenActUpdatesTheFormsVisit_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("settled");
        QTest::newRow("save") << "按钮_保存日志"
                              << "未结算";
        QTest::newRow("settle") << "按钮32"
                                << "已结算";
        QTest::newRow("undo") << "按钮_撤销结算"
                              << "未结算";
    }
    // The newest visit lists first, so row 1 loads 李一. The phone is replaced by one of 11 digits
    // so that settling passes. Typing 王 in the search hides 李一, which leaves no row selected.
    void searchThenActUpdatesTheFormsVisit() {
        QFETCH(QString, button);
        QFETCH(QString, settled);
        VisitDesk desk({{"王一", "2018-05-01"},
                        {"王二", "2018-05-02"},
                        {"李一", "2018-05-03"},
                        {"王三", "2018-05-04"}},
                       priced);
        QVERIFY(desk.ready);
        desk.clickVisit(1);
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("李一"));
        VisitDesk::replaceText(desk.edit("编辑框_电话"), "13800138000");
        QVERIFY(desk.pickMedicine("甲药 1g"));
        QLineEdit *search = desk.edit("编辑框_查姓名");
        search->setFocus();
        VisitDesk::type(search, "王");
        QCOMPARE(desk.listedNames(), QStringList({"王三", "王二", "王一"}));
        QCOMPARE(desk.visits->selectedRow(), -1);
        const QList<VisitRecord> before = desk.storedVisits();

        // The action still updates 李一, the third stored visit, by the form's own visit rather than
        // by any list row. The other three visits are unchanged, the count stays the same, and the
        // list stays filtered with no selection.
        desk.click(button);
        QCOMPARE(desk.f.dialogs.texts(), QStringList());
        const QList<VisitRecord> after = desk.storedVisits();
        QCOMPARE(after.size(), before.size());
        for (int i : {0, 1, 3})
            QCOMPARE(after[i], before[i]);
        QCOMPARE(after[2]["姓名"], QStringLiteral("李一"));
        QCOMPARE(after[2]["电话"], QStringLiteral("13800138000"));
        QCOMPARE(after[2]["是否结算"], settled);
        QCOMPARE(desk.listedNames(), QStringList({"王三", "王二", "王一"}));
        QCOMPARE(desk.visits->selectedRow(), -1);
    }

    // The receptionist's case: a new patient saved, a search that highlights another row,
    // then save again.
    void saveSearchSaveStoresOneVisit() {
        // The second save finds the visit through the form, not through the list, which has no
        // selection after the search. So it updates 李四 instead of storing a second copy.
        VisitDesk desk(QList<StoredVisit>{{"张三丰", "2018-05-01"}});
        QVERIFY(desk.ready);
        desk.fillForm(with(patient, "编辑框_姓名", "李四"));
        desk.click("按钮_保存日志");
        QLineEdit *search = desk.edit("编辑框_查姓名");
        search->setFocus();
        VisitDesk::type(search, "张");
        QCOMPARE(desk.listedNames(), QStringList({"张三丰"}));
        QCOMPARE(desk.visits->selectedRow(), -1);
        VisitDesk::replaceText(desk.edit("编辑框_主诉"), "咳嗽五天");
        desk.click("按钮_保存日志");
        const QList<VisitRecord> stored = desk.storedVisits();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.first()["姓名"], QStringLiteral("张三丰"));
        QCOMPARE(stored.last()["姓名"], QStringLiteral("李四"));
        QCOMPARE(stored.last()["主诉"], QStringLiteral("咳嗽五天"));
        // Listed again, its row is the highlighted one.
        VisitDesk::replaceText(search, "");
        QCOMPARE(desk.listedNames(), QStringList({"李四", "张三丰"}));
        QCOMPARE(desk.visits->selectedRow(), 0);
    }

    // Searching 张 lists 张三 then 张一, so row 1 loads 张一. After the save, the list is refilled with
    // the same search and 张一 stays selected at row 1. There are still three visits, and 张一, stored
    // first, has the new 主诉.
    void updateRefillsTheSearchedList() {
        VisitDesk desk({{"张一", "2018-01-01"}, {"李二", "2018-01-02"}, {"张三", "2018-01-03"}});
        QVERIFY(desk.ready);
        QLineEdit *search = desk.edit("编辑框_查姓名");
        search->setFocus();
        VisitDesk::type(search, "张");
        desk.clickVisit(1);
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("张一"));
        VisitDesk::replaceText(desk.edit("编辑框_主诉"), "发热");
        desk.click("按钮_保存日志");
        QCOMPARE(desk.listedNames(), QStringList({"张三", "张一"}));
        QCOMPARE(desk.visits->selectedRow(), 1);
        QCOMPARE(desk.storedVisits().first()["主诉"], QStringLiteral("发热"));
        QCOMPARE(desk.storedVisits().size(), 3);
    }

    void newVisitClearsTheFormForTheNextPatient() {
        VisitDesk desk({}, priced);
        QVERIFY(desk.ready);
        desk.fillForm(with(patient, "编辑框_过敏史", "青霉素"));
        QVERIFY(desk.pickMedicine("甲药 1g"));
        desk.click("按钮_保存日志");
        // `visitListSelectedRow` is remembered apart from the view's selection. After 按钮23 the
        // view has no selection, but this value must be unchanged.
        const int remembered = desk.w->visitListSelectedRow();
        // 按钮23 clears the patient's particulars, the prescription and the card. It sets 姓别 to 男
        // and the date to today in yyyy-MM-dd, and it keeps 过敏史.
        desk.click("按钮23");
        for (const char *field : {"编辑框_姓名", "编辑框_年龄", "编辑框_科别", "编辑框_电话",
                                  "编辑框_住址", "编辑框_诊断", "编辑框_主诉"})
            QCOMPARE(desk.edit(field)->text(), QString());
        QCOMPARE(desk.prescription->toPlainText(), QString());
        QCOMPARE(desk.card->toPlainText(), QString());
        QCOMPARE(desk.edit("编辑框_姓别")->text(), QStringLiteral("男"));
        QCOMPARE(desk.edit("编辑框_过敏史")->text(), QStringLiteral("青霉素"));
        QCOMPARE(desk.edit("编辑框_日期")->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(desk.visits->selectedRow(), -1);
        QCOMPARE(desk.w->visitListSelectedRow(), remembered);
        // The previous patient's bill goes with them.
        QCOMPARE(desk.billing->rowCount(), 0);
        QCOMPARE(desk.w->findChild<QLabel *>("标签_总价")->text(),
                 QStringLiteral("合计金额(￥)：0 元"));
        for (const char *fee : {"编辑框9", "编辑框10", "编辑框11"})
            QCOMPARE(desk.edit(fee)->text(), QString());

        // The next patient is saved as a new visit, so two are stored. Settling then bills only
        // 乙药, giving 3.8.
        desk.fillForm(
            {{"编辑框_姓名", "李四"}, {"编辑框_电话", "13900139000"}, {"编辑框_处方", "维生素C"}});
        desk.click("按钮_保存日志");
        QCOMPARE(desk.storedVisits().size(), 2);
        QVERIFY(desk.pickMedicine("乙药 2g"));
        desk.click("按钮32");
        QCOMPARE(desk.storedVisits().last()["姓名"], QStringLiteral("李四"));
        QCOMPARE(desk.storedVisits().last()["总价"], QStringLiteral("3.8"));
    }

    // 按钮24 keeps the name, date and other particulars but empties the prescription and clears the
    // selection. The next save therefore inserts a second visit. "复诊处方" has no line breaks, so it
    // is stored unchanged.
    void continueKeepsTheParticularsForASecondVisit() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        desk.fillForm(patient);
        desk.click("按钮_保存日志");
        desk.click("按钮24");
        QCOMPARE(desk.prescription->toPlainText(), QString());
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("张三"));
        QCOMPARE(desk.edit("编辑框_日期")->text(), QStringLiteral("2018-06-18"));
        QCOMPARE(desk.visits->selectedRow(), -1);
        desk.fillForm({{"编辑框_处方", "复诊处方"}});
        desk.click("按钮_保存日志");
        const QList<VisitRecord> stored = desk.storedVisits();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.last()["姓名"], QStringLiteral("张三"));
        QCOMPARE(stored.last()["电话"], QStringLiteral("13800138000"));
        QCOMPARE(stored.last()["内容"], QStringLiteral("复诊处方"));
        QCOMPARE(stored.first()["内容"], QStringLiteral("阿莫西林\r\n   用法：口服\r\n\r\n"));
    }

    void saveAsTemplateWithoutPrescriptionFlashesTheBox() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        // This is the prescription box in screen coordinates, which is where the flash frame must
        // appear.
        const QRect box(desk.prescription->mapToGlobal(QPoint(0, 0)), desk.prescription->size());
        QRect frameSeen;
        qint64 frameAt = -1;
        QElapsedTimer clock;
        auto *probe = new QTimer(desk.w);
        // While the click is being handled, this probe runs every 10 ms. It records the geometry
        // of the first visible top-level widget named FlashFrameObjectName and the elapsed time at
        // which it first appeared.
        connect(probe, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QLatin1String(FlashFrameObjectName) && top->isVisible() &&
                    frameAt < 0) {
                    frameSeen = top->geometry();
                    frameAt = clock.elapsed();
                }
            }
        });
        probe->start(10);
        clock.start();
        desk.click("按钮29");
        const qint64 handlerTime = clock.elapsed();
        probe->stop();
        QCOMPARE(desk.f.dialogs.texts(), QStringList{"请输入处方内容"});
        // The frame must not be seen before 200 ms, and the click's handler must take at least 300
        // ms.
        QVERIFY2(frameAt >= 200, qPrintable(QString::number(frameAt)));
        QVERIFY(handlerTime >= 300);
        // A 5-pixel pen centred on the box's edges.
        QCOMPARE(frameSeen, box.adjusted(-3, -3, 3, 3));
        // When the handler returns, the frame is gone and the prescription window is still open.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(top->objectName() != QLatin1String(FlashFrameObjectName));
        QVERIFY(desk.f.main.findChild<PrescriptionWindow *>());
    }

    void saveAsTemplateHandsTheTextToTheTemplatesWindow() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        desk.fillForm({{"编辑框_处方", "甲药\n   用法：口服\n\n"}});
        desk.click("按钮29");
        // The prescription is handed over with "\r\n" line ends. Once pending events have run, the
        // prescription window has closed and a TemplateWindow sits under 标签_父.
        QCOMPARE(AppGlobals::PendingTemplateText, QStringLiteral("甲药\r\n   用法：口服\r\n\r\n"));
        ClinicFixture::settle();
        QVERIFY(!desk.f.main.findChild<PrescriptionWindow *>());
        QVERIFY(desk.f.main.标签_父->findChild<TemplateWindow *>());
    }

    // The database refuses a prescription text of more than 255 characters: the user is told
    // why, the form keeps every text and the list stays as it was.
    void refusedStatementIsReported_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("selectVisit");
        QTest::addColumn<QString>("caption");
        QTest::newRow("save new") << "按钮_保存日志" << false << "保存失败";
        QTest::newRow("save selected") << "按钮_保存日志" << true << "保存失败";
        QTest::newRow("settle new") << "按钮32" << false << "结算失败";
        QTest::newRow("settle selected") << "按钮32" << true << "结算失败";
        QTest::newRow("undo settlement") << "按钮_撤销结算" << true << "撤销结算失败";
    }
    // Clicking row 1 selects the older 张三. The medicine is picked before the form is filled, so
    // the prescription is exactly the 300 characters that were typed.
    void refusedStatementIsReported() {
        QFETCH(QString, button);
        QFETCH(bool, selectVisit);
        QFETCH(QString, caption);
        VisitDesk desk({{"张三", "2018-01-01", "已结算", "9"}, {"李四", "2018-01-02"}}, priced);
        QVERIFY(desk.ready);
        if (selectVisit)
            desk.clickVisit(1);
        QVERIFY(desk.pickMedicine("甲药 1g"));
        const QString tooLong = QString(300, u'药');
        desk.fillForm(with(patient, "编辑框_处方", tooLong));
        const QList<VisitRecord> before = desk.storedVisits();
        const QStringList listed = desk.listedNames();
        const int selected = desk.visits->selectedRow();
        const int remembered = desk.w->visitListSelectedRow();

        // The one message starts with the caption and "：". It gives the prescription's length,
        // 300, and the 255 limit. The stored visits, the form, the list, its selection and the
        // remembered row are all left as they were before the click.
        desk.click(button);
        QCOMPARE(desk.f.dialogs.texts().size(), 1);
        const QString message = desk.f.dialogs.texts().first();
        QVERIFY2(message.startsWith(caption + QStringLiteral("：")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("处方内容有300个字符")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("255")), qPrintable(message));
        QCOMPARE(desk.storedVisits(), before);
        QCOMPARE(desk.prescription->toPlainText(), tooLong);
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("张三"));
        QCOMPARE(desk.edit("编辑框_主诉")->text(), QStringLiteral("咳嗽三天"));
        QCOMPARE(desk.listedNames(), listed);
        QCOMPARE(desk.visits->selectedRow(), selected);
        QCOMPARE(desk.w->visitListSelectedRow(), remembered);
    }
};

// Runs every private slot of TestVisitSaving, each once for every row its `_data` slot adds.
QTEST_MAIN(TestVisitSaving)
#include "test_visit_saving.moc"
