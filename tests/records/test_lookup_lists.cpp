// SPDX-License-Identifier: MIT
// The addresses and diagnosis names of the templates window, and what the prescription desk
// shows of the templates window's tables.
#include "clinic/billing/prescription_text.h"
#include "clinic/desk/prescription_window.h"
#include "tests/records/template_clinic.h"
#include "tests/support/item_list_clicks.h"
#include "tests/support/press_in.h"

namespace {

// One lookup list: its tab, table and controls.
struct Lookup {
    // Index handed to clickTab to make this list's tab current; the tests use tab 0 as the other
    // tab they switch away to.
    int tab;
    // Table the list is loaded from; tests insert into it directly and read it back through
    // storedNames.
    QString table;
    QString column;
    // Object names of the list, the text field and the three buttons, looked up through
    // clinic.list, clinic.edit and clinic.click.
    QString list;
    QString field;
    QString add;
    QString modify;
    QString remove;
};

// Addresses sit on tab 1, in table 常用地址 with the column 地址.
const Lookup addresses{1,
                       "常用地址",
                       "地址",
                       "列表框_常用地址",
                       "编辑框_地址",
                       "按钮5添加地址",
                       "按钮1修改地址",
                       "按钮2删除地址"};
// Diagnoses sit on tab 2, where the table and its column share the one name 诊断名称.
const Lookup diagnoses{2,
                       "诊断名称",
                       "诊断名称",
                       "列表框_诊断",
                       "编辑框_诊断名称",
                       "按钮3添加诊断",
                       "按钮4修改诊断",
                       "按钮9删除诊断"};

// Returns the lookup's column from each row clinic.stored gives back, in that order; the tests
// compare it with the list's texts, so the list has to show the stored rows in the same order.
QStringList storedNames(TemplateClinic &clinic, const Lookup &lookup) {
    QStringList names;
    for (const Row &row : clinic.stored(lookup.table, {lookup.column}))
        names << row[lookup.column];
    return names;
}

// A clinic whose address and diagnosis tables both hold the names.
struct LookupClinic : TemplateClinic {
    // Starts with no templates and puts the same names in both the address and diagnosis tables,
    // so a test fed either Lookup finds the same starting names.
    explicit LookupClinic(const QStringList &names) : TemplateClinic({}, names, names) {}
};

} // namespace

// Needed before Lookup can be a QTest data column through addColumn<Lookup> and QFETCH.
Q_DECLARE_METATYPE(Lookup)

class TestLookupLists : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts with AppGlobals::PendingTemplateText
    // empty, whatever an earlier test left in it.
    void init() { AppGlobals::PendingTemplateText.clear(); }

    // Shared by the _data functions of the tests that run once for each of the two lists.
    void bothLists_data() {
        QTest::addColumn<Lookup>("lookup");
        QTest::newRow("addresses") << addresses;
        QTest::newRow("diagnoses") << diagnoses;
    }

    // Loaded when its tab becomes current, and again each time it is chosen.
    void tabSwitchLoadsTheList_data() { bothLists_data(); }
    void tabSwitchLoadsTheList() {
        QFETCH(Lookup, lookup);
        LookupClinic clinic({"甲", "乙"});
        QVERIFY(clinic.ready);
        ItemListBox *list = clinic.list(lookup.list);
        // Nothing is loaded until the list's tab is clicked.
        QCOMPARE(list->count(), 0);
        clinic.clickTab(lookup.tab);
        QCOMPARE(TemplateClinic::texts(list), (QStringList{"甲", "乙"}));
        // Each item's value is its row's ID, so the second item carries the second stored row's
        // ID.
        QCOMPARE(list->itemValue(1), clinic.stored(lookup.table, {"ID"})[1]["ID"].toLongLong());

        // Written straight to the database, behind the window's back, to check when the list
        // reloads.
        QVERIFY(clinic.db().execute("insert into " + lookup.table + " (" + lookup.column +
                                    ") values ('丙')"));
        clinic.clickTab(0);
        QCOMPARE(list->count(), 2); // not reloaded while another tab is current
        clinic.clickTab(lookup.tab);
        QCOMPARE(TemplateClinic::texts(list), (QStringList{"甲", "乙", "丙"}));
    }

    // Add, select, modify and delete: each change shows at once in the list, without a
    // message, and the field keeps its text.
    void addSelectModifyDelete_data() { bothLists_data(); }
    void addSelectModifyDelete() {
        QFETCH(Lookup, lookup);
        LookupClinic clinic({"甲", "乙"});
        QVERIFY(clinic.ready);
        clinic.clickTab(lookup.tab);
        ItemListBox *list = clinic.list(lookup.list);
        QLineEdit *field = clinic.edit(lookup.field);

        // The single quote has to reach the table exactly as typed.
        TemplateClinic::replaceText(field, "城东'新村");
        clinic.click(lookup.add);
        QCOMPARE(storedNames(clinic, lookup), (QStringList{"甲", "乙", "城东'新村"}));
        QCOMPARE(TemplateClinic::texts(list), storedNames(clinic, lookup));
        QCOMPARE(field->text(), QStringLiteral("城东'新村"));

        // Clicking item 1 copies its text, 乙, into the field.
        TemplateClinic::clickItem(list, 1);
        QCOMPARE(field->text(), QStringLiteral("乙"));
        TemplateClinic::replaceText(field, "乙二");
        clinic.click(lookup.modify);
        QCOMPARE(storedNames(clinic, lookup), (QStringList{"甲", "乙二", "城东'新村"}));
        QCOMPARE(TemplateClinic::texts(list), storedNames(clinic, lookup));
        QCOMPARE(field->text(), QStringLiteral("乙二"));

        TemplateClinic::clickItem(list, 0);
        clinic.click(lookup.remove);
        QCOMPARE(storedNames(clinic, lookup), (QStringList{"乙二", "城东'新村"}));
        QCOMPARE(TemplateClinic::texts(list), storedNames(clinic, lookup));
        // Deleting 甲 leaves its text in the field.
        QCOMPARE(field->text(), QStringLiteral("甲"));
        // None of the add, modify or delete steps opened a dialog.
        QCOMPARE(clinic.f.dialogs.texts(), QStringList());
    }

    void emptyTextIsAddedAsAnEmptyName_data() { bothLists_data(); }
    void emptyTextIsAddedAsAnEmptyName() {
        QFETCH(Lookup, lookup);
        LookupClinic clinic({"甲"});
        QVERIFY(clinic.ready);
        clinic.clickTab(lookup.tab);
        // The field is never touched, so its empty text is stored as a name and shown as an empty
        // item.
        clinic.click(lookup.add);
        QCOMPARE(storedNames(clinic, lookup), (QStringList{"甲", ""}));
        QCOMPARE(TemplateClinic::texts(clinic.list(lookup.list)), (QStringList{"甲", ""}));
        QCOMPARE(clinic.f.dialogs.texts(), QStringList());
    }

    // Nothing selected: the user is told, and no row changes.
    void modifyOrDeleteWithoutSelectionSaysSo_data() {
        QTest::addColumn<Lookup>("lookup");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<QString>("message");
        QTest::newRow("modify address") << addresses << true << "请选择要修改的项目";
        QTest::newRow("delete address") << addresses << false << "请选择要删除的项目";
        QTest::newRow("modify diagnosis") << diagnoses << true << "请选择要修改的项目";
        QTest::newRow("delete diagnosis") << diagnoses << false << "请选择要删除的项目";
    }
    void modifyOrDeleteWithoutSelectionSaysSo() {
        QFETCH(Lookup, lookup);
        QFETCH(bool, modify);
        QFETCH(QString, message);
        LookupClinic clinic({"甲", "乙"});
        QVERIFY(clinic.ready);
        clinic.clickTab(lookup.tab);
        // The field holds text, but no item is clicked, so nothing is selected.
        TemplateClinic::replaceText(clinic.edit(lookup.field), "丙");
        clinic.click(modify ? lookup.modify : lookup.remove);
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{message});
        QCOMPARE(storedNames(clinic, lookup), (QStringList{"甲", "乙"}));
        QCOMPARE(clinic.edit(lookup.field)->text(), QStringLiteral("丙"));
    }

    // The database refuses a name of more than 255 characters.
    void refusedStatementIsReported_data() {
        QTest::addColumn<Lookup>("lookup");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<QString>("message");
        const QString tooLong = QStringLiteral("：文字超过了255个字符的上限");
        QTest::newRow("add address") << addresses << false << "添加失败" + tooLong;
        QTest::newRow("modify address") << addresses << true << "修改失败" + tooLong;
        QTest::newRow("add diagnosis") << diagnoses << false << "添加失败" + tooLong;
        QTest::newRow("modify diagnosis") << diagnoses << true << "修改失败" + tooLong;
    }
    void refusedStatementIsReported() {
        QFETCH(Lookup, lookup);
        QFETCH(bool, modify);
        QFETCH(QString, message);
        LookupClinic clinic({"甲", "乙"});
        QVERIFY(clinic.ready);
        clinic.clickTab(lookup.tab);
        // Item 0 is selected so that modify has a row to change.
        TemplateClinic::clickItem(clinic.list(lookup.list), 0);
        // 256 characters, one more than the 255 the message names.
        const QString tooLong(256, u'路');
        clinic.edit(lookup.field)->setText(tooLong);
        clinic.click(modify ? lookup.modify : lookup.add);
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{message});
        // After the refusal neither the table nor the list has changed.
        QCOMPARE(storedNames(clinic, lookup), (QStringList{"甲", "乙"}));
        QCOMPARE(TemplateClinic::texts(clinic.list(lookup.list)), (QStringList{"甲", "乙"}));
        QCOMPARE(clinic.edit(lookup.field)->text(), tooLong);
    }

    // What is kept here is what the desk offers: its template lists and its pick lists.
    void deskShowsWhatWasAddedHere() {
        // One stored 中药方剂 template, 旧方, plus one old address and one old diagnosis, so the desk's
        // lists must show old entries ahead of new ones.
        TemplateClinic clinic({{"旧方", "甘草", "中药方剂"}}, {"旧地址"}, {"旧诊断"});
        QVERIFY(clinic.ready);
        // Picks the type, fills in the name and content, then inserts, the same way a user would.
        const auto addTemplate = [&](const QString &type, const QString &name,
                                     const QString &content) {
            clinic.chooseType(type);
            TemplateClinic::replaceText(clinic.nameBox(), name);
            clinic.replaceContent(content);
            clinic.click("按钮_插入模板");
        };
        addTemplate("中药方剂", "四君子汤", "人参 9g\n白术 9g");
        addTemplate("个人组套", "退热组套", "布洛芬");
        clinic.clickTab(addresses.tab);
        TemplateClinic::replaceText(clinic.edit(addresses.field), "幸福路1号");
        clinic.click(addresses.add);
        clinic.clickTab(diagnoses.tab);
        TemplateClinic::replaceText(clinic.edit(diagnoses.field), "急性咽炎");
        clinic.click(diagnoses.add);
        // Only the two template inserts say 添加成功; the address and diagnosis adds show no message.
        QCOMPARE(clinic.f.dialogs.texts(), (QStringList{"添加成功", "添加成功"}));

        auto *desk = clinic.f.main.switchToWorkWindow(WorkWindowKind::Prescription);
        // Lets pending events run before the desk's child widgets are looked up.
        ClinicFixture::settle();
        auto *herbal = desk->findChild<QPushButton *>(QStringLiteral("按钮15"));
        auto *personal = desk->findChild<QPushButton *>(QStringLiteral("按钮16"));
        auto *templates = desk->findChild<ItemListBox *>(QStringLiteral("列表框_显示组套"));
        auto *picks = desk->findChild<ItemListBox *>(QStringLiteral("列表框_弹出下拉"));
        // 按钮15 lists the 中药方剂 templates and 按钮16 the 个人组套 ones, into the same list box.
        QTest::mouseClick(herbal, Qt::LeftButton);
        QCOMPARE(TemplateClinic::texts(templates), (QStringList{"旧方", "四君子汤"}));
        QTest::mouseClick(personal, Qt::LeftButton);
        QCOMPARE(TemplateClinic::texts(templates), QStringList{"退热组套"});
        QTest::mouseClick(herbal, Qt::LeftButton);
        // Double-clicking a template writes it into the prescription editor.
        QVERIFY(doubleClickItem(templates, "四君子汤"));
        auto *prescription = desk->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_处方"));
        // The stored content's line break comes back as \r\n inside the template entry.
        QCOMPARE(PrescriptionText::FromEditorText(prescription->toPlainText()),
                 PrescriptionText::TemplateEntry(u"四君子汤", u"人参 9g\r\n白术 9g"));

        // Pressing in the address field fills the pick list with the stored addresses, oldest
        // first.
        pressIn(desk->findChild<QLineEdit *>(QStringLiteral("编辑框_住址")));
        QCOMPARE(TemplateClinic::texts(picks), (QStringList{"旧地址", "幸福路1号"}));
        // The diagnosis field fills that same pick list, now with diagnoses in place of addresses.
        pressIn(desk->findChild<QLineEdit *>(QStringLiteral("编辑框_诊断")));
        QCOMPARE(TemplateClinic::texts(picks), (QStringList{"旧诊断", "急性咽炎"}));
    }

    // The desk's save-as-template opens this window with the prescription in the content box;
    // saving it there makes it one of the desk's templates.
    void saveAsTemplateLandsHere() {
        TemplateClinic clinic;
        QVERIFY(clinic.ready);
        auto *desk = clinic.f.main.switchToWorkWindow(WorkWindowKind::Prescription);
        ClinicFixture::settle();
        auto *prescription = desk->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_处方"));
        TemplateClinic::type(prescription, "阿莫西林\n   用法：口服\n\n");
        // 按钮29 is the desk's save-as-template button; it opens the templates window.
        QTest::mouseClick(desk->findChild<QPushButton *>(QStringLiteral("按钮29")), Qt::LeftButton);
        ClinicFixture::settle();
        // The window is found as a child of the main window and stored in clinic.w, so contentBox,
        // chooseType and click act on it.
        clinic.w = clinic.f.main.findChild<TemplateWindow *>();
        QVERIFY(clinic.w);
        QVERIFY(clinic.w->isVisible());
        // The content box holds the prescription's text with its \n breaks unchanged.
        QCOMPARE(clinic.contentBox()->toPlainText(), QStringLiteral("阿莫西林\n   用法：口服\n\n"));

        clinic.chooseType("个人组套");
        TemplateClinic::replaceText(clinic.nameBox(), "抗感染");
        clinic.click("按钮_插入模板");
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"添加成功"});
        // Stored with every \n, including the empty lines' ones, written as \r\n.
        QCOMPARE(clinic.storedTemplates().first()["内容"],
                 QStringLiteral("阿莫西林\r\n   用法：口服\r\n\r\n"));
        QCOMPARE(TemplateClinic::texts(clinic.templateList()), QStringList{"抗感染"});
    }
};

// Builds a full application object, since these tests click real widgets.
QTEST_MAIN(TestLookupLists)
#include "test_lookup_lists.moc"
