// SPDX-License-Identifier: MIT
// The medicine catalogue window: its controls, searches and the edits of one row.
#include "clinic/ui/app_globals.h"
#include "clinic/ui/item_list_box.h"
#include "tests/records/medicine_catalogue.h"
#include "tests/support/control_inventory.h"
#include "tests/support/list_items.h"
#include "tests/support/other_copy.h"
#include "tests/support/shown_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The fifteen category items in box order. 组合框_fenlei holds exactly these, and 组合框_查 holds
// "西成药·全部" followed by them, so item i of 组合框_查 (for i ≥ 1) is kCategories[i - 1]. For example,
// item 13 is 中药 and item 15 is 用法. The first twelve are the western categories, which is why
// kCategories.mid(0, 12) is what 西成药 lists.
const QStringList kCategories = {"西成药·抗生素", "西成药·输液",     "西成药·心血管",
                                 "西成药·呼吸",   "西成药·消化",     "西成药·神经",
                                 "西成药·内分泌", "西成药·解热镇痛", "西成药·维生素激素",
                                 "西成药·外用",   "西成药·中成药",   "西成药·其他",
                                 "中药",          "收费项目",        "用法"};

} // namespace

// Every slot builds its own MedicineCatalogue, with c.w as the window and c.f.dialogs recording
// the dialogs shown. Results are judged against the database through storedRows and storedNames,
// and against the grid through shownNames.
class TestMedicineWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function; EditedDrugName holds the name of the row last shown
    // (showAndModify checks that clickRow sets it), so clearing it keeps one test's shown row from
    // steering another test's modify or delete.
    void init() { AppGlobals::EditedDrugName.clear(); }

    // Every control where it was designed, with its kind and its caption or initial text.
    void controlsAsDesigned_data() {
        // The name and geometry columns are read back together through inventoryRow() in the test
        // function, and kind and text through QFETCH, so the column names must stay as they are.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // The data row's tag is the control's object name itself, so a name listed twice would
        // give two rows with the same tag. The literals are UTF-8 Chinese, hence fromUtf8 for
        // every string column.
        const auto row = [](const char *name, const char *kind, QRect at, const char *text) {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(kind) << at
                                << QString::fromUtf8(text);
        };
        // The rows follow the layout from top to bottom: the search line at y 21 to 24, the grid,
        // the two field rows at y 652 and 693, the button row at y 736, and the symbol panel from
        // x 1000.
        row("标签1", "QLabel", {24, 24, 112, 24}, "输入拼音或中文查询");
        row("编辑框_查询", "QLineEdit", {154, 21, 150, 28}, "");
        row("单选框_西成药", "QRadioButton", {314, 24, 72, 24}, "西成药");
        row("单选框_中药", "QRadioButton", {402, 24, 64, 24}, "中药");
        row("单选框_收费项目", "QRadioButton", {474, 24, 96, 24}, "收费项目");
        row("单选框_用法", "QRadioButton", {578, 24, 64, 24}, "用法");
        // For a combo box the text column is its current item: the first item here, and the second
        // item for 组合框_fenlei. These match the indexes that listsAndSelectionsAtStart checks.
        row("组合框_查", "QComboBox", {658, 24, 120, 20}, "西成药·全部");
        row("超级列表框1", "ReportList", {12, 64, 1268, 520}, "");
        row("标签2", "QLabel", {24, 652, 64, 24}, "名  称");
        row("编辑框_name", "QLineEdit", {104, 652, 144, 24}, "");
        row("编辑框_liang", "QLineEdit", {258, 652, 88, 24}, "");
        row("标签4", "QLabel", {378, 652, 32, 24}, "单位");
        row("组合框_danwei", "QComboBox", {418, 654, 88, 20}, "片");
        row("标签21", "QLabel", {519, 652, 32, 24}, "单价");
        row("编辑框_danjia", "QLineEdit", {558, 652, 40, 24}, "");
        row("标签5", "QLabel", {604, 652, 32, 24}, "斗位");
        row("编辑框_douwei", "QLineEdit", {643, 652, 72, 24}, "");
        row("标签3", "QLabel", {24, 693, 32, 24}, "用法");
        row("编辑框_yongfa", "QLineEdit", {70, 693, 242, 24}, "");
        row("标签6", "QLabel", {344, 693, 32, 24}, "拼音");
        row("编辑框_ping", "QLineEdit", {384, 693, 88, 24}, "");
        row("标签7", "QLabel", {485, 693, 32, 24}, "分类");
        row("组合框_fenlei", "QComboBox", {520, 693, 152, 20}, "西成药·输液");
        row("按钮_帮助", "QPushButton", {32, 736, 120, 32}, "药物维护帮助");
        row("按钮_添加", "QPushButton", {160, 736, 80, 32}, "添 加");
        row("按钮_修改", "QPushButton", {248, 736, 80, 32}, "修改");
        row("按钮_删除", "QPushButton", {344, 736, 80, 32}, "删 除");
        row("按钮_导出", "QPushButton", {448, 736, 112, 32}, "导出到Excel");
        row("按钮_导入", "QPushButton", {575, 736, 80, 32}, "导入");
        row("按钮_清空", "QPushButton", {665, 736, 80, 32}, "清空");
        // 标签8 is the empty 280×168 panel spanning x 1000 to 1280 and y 592 to 760. It encloses the
        // caption 标签20 and every symbol tile 标签9 to 标签19; the last of these ends at y 733 + 24 =
        // 757.
        row("标签8", "QLabel", {1000, 592, 280, 168}, "");
        row("标签20", "QLabel", {1005, 595, 200, 24}, "鼠标点击快速插入常用符号");
        // The symbol tiles are 35×35 on a 56-pixel pitch (x 1009, 1065, 1121, 1177, 1233), in two
        // rows 55 pixels apart at y 624 and 679.
        row("标签9", "QLabel", {1009, 624, 35, 35}, "mg");
        row("标签10", "QLabel", {1065, 624, 35, 35}, "g");
        row("标签11", "QLabel", {1121, 624, 35, 35}, "ml");
        row("标签12", "QLabel", {1177, 624, 35, 35}, "x");
        row("标签13", "QLabel", {1233, 624, 35, 35}, "粒");
        row("标签14", "QLabel", {1009, 679, 35, 35}, "片");
        row("标签15", "QLabel", {1065, 679, 35, 35}, "盒");
        row("标签16", "QLabel", {1121, 679, 35, 35}, "包");
        row("标签17", "QLabel", {1177, 679, 35, 35}, "支");
        row("标签18", "QLabel", {1233, 679, 35, 35}, "瓶");
        // This is the one quick symbol that is a whole usage phrase; quickSymbolTypesAtTheCaret
        // inserts it with a single click.
        row("标签19", "QLabel", {1009, 733, 184, 24}, "2粒 每日3次 口服");
    }
    void controlsAsDesigned() {
        // name and at come from inventoryRow(); kind and text come from the columns below.
        const auto [name, at] = inventoryRow();
        QFETCH(QString, kind);
        QFETCH(QString, text);
        MedicineCatalogue c;
        QVERIFY(c.ready);
        // findChild searches the whole tree, so the next check pins each control as a direct child
        // of the window rather than of some inner widget.
        auto *widget = c.w->findChild<QWidget *>(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        QCOMPARE(widget->parentWidget(), c.w);
        // The exact class name is compared, so a subclass of the listed kind fails this check.
        QCOMPARE(QString::fromUtf8(widget->metaObject()->className()), kind);
        QCOMPARE(widget->geometry(), at);
        QCOMPARE(shownText(widget), text);
        // isVisible is true only when the window around the control is shown too, so this also
        // checks that the catalogue window is on screen.
        QVERIFY(widget->isVisible());
        // The window's face at the small interface size: 标签1's caption fits its 112 pixels.
        QCOMPARE(widget->font().family(), QStringLiteral("宋体"));
        // pixelSize() is -1 for a font set in points, so this also requires the size to have been
        // set in pixels.
        QCOMPARE(widget->font().pixelSize(), 12);
        // The quick symbols never take the focus away from the field they type into.
        if (name.startsWith(u"标签"))
            QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }

    // The state before any input: window size, the three boxes' items and current entries, no
    // radio button checked, the grid's columns, and the hidden popup menu.
    void listsAndSelectionsAtStart() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        QCOMPARE(c.w->size(), QSize(1300, 800));
        // 1 + 15 = 16 items, with "西成药·全部" at index 0. Index 0 is also what 西成药 resets the box to
        // in radioButtonsSwitchTheCategoryBox.
        QCOMPARE(itemsOf(c.w->组合框_查), QStringList{"西成药·全部"} + kCategories);
        QCOMPARE(c.w->组合框_查->currentIndex(), 0);
        QVERIFY(c.w->组合框_查->isEnabled());
        QCOMPARE(itemsOf(c.w->组合框_fenlei), kCategories);
        // Index 1 is 西成药·输液, the same text the inventory expects for this box.
        QCOMPARE(c.w->组合框_fenlei->currentIndex(), 1);
        // 13 units; modifyKeepsAUnitAndCategoryOfItsOwn checks this count again after extra items
        // have been dropped.
        QCOMPARE(itemsOf(c.w->组合框_danwei), QStringList({"片", "粒", "支", "瓶", "袋", "包", "贴",
                                                           "盒", "g", "枚", "条", "个", "次"}));
        QCOMPARE(c.w->组合框_danwei->currentIndex(), 0);
        for (QRadioButton *radio :
             {c.w->单选框_西成药, c.w->单选框_中药, c.w->单选框_收费项目, c.w->单选框_用法})
            QVERIFY(!radio->isChecked());

        ReportList *grid = c.w->超级列表框1;
        // Header text and pixel width of each of the seven columns, in storage order. The widths
        // sum to 930 pixels, inside the grid's 1268.
        const QList<std::pair<QString, int>> columns = {
            {"药物名称", 350}, {"用法用量", 150}, {"单位", 50}, {"单价", 80},
            {"斗位", 50},      {"拼音", 100},     {"分类", 150}};
        // The cast is there because QList::size returns qsizetype.
        QCOMPARE(grid->columnCount(), int(columns.size()));
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(), columns[i].first);
            QCOMPARE(grid->columnWidth(i), columns[i].second);
        }
        // The two actions' order matters: the popup tests trigger index 0 as 修改 and index 1 as 删除.
        QCOMPARE(c.w->菜单1->actions().size(), 2);
        QCOMPARE(c.w->菜单1->actions()[0]->text(), QStringLiteral("修改"));
        QCOMPARE(c.w->菜单1->actions()[1]->text(), QStringLiteral("删除"));
        QVERIFY(!c.w->菜单1->isVisible());
    }

    // The grid opens with every row, each cell from its column, in table order.
    void gridShowsTheCatalogueAtStart() {
        // The default MedicineCatalogue stores kSmallCatalogue, so the grid should hold that many
        // rows with nothing selected.
        MedicineCatalogue c;
        QVERIFY(c.ready);
        ReportList *grid = c.w->超级列表框1;
        QCOMPARE(grid->rowCount(), int(kSmallCatalogue.size()));
        QCOMPARE(grid->selectedRow(), -1);
        const CatalogueRows stored = c.storedRows();
        // Each cell is compared against the stored row in the same position, so the grid keeps the
        // table's row order and the column order name, usage, unit, price, drawer, initials,
        // category.
        for (int row = 0; row < stored.size(); ++row) {
            for (int column = 0; column < 7; ++column)
                QCOMPARE(grid->cell(row, column), stored[row][column]);
        }
        // Column 5 of row 1 is the initials PinyinInitials derives from that row's name.
        QCOMPARE(grid->cell(1, 5), PinyinInitials(u"氯化钠注射液 100ml"));
    }

    // What the search lists: typed text, the radio button clicked before (none: ""), the item
    // of 组合框_查 the user picks after it (-1: none), the names listed and the category box.
    void searchLists_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QList<int>>("listed"); // indexes into kSmallCatalogue
        QTest::addColumn<QString>("shownCategory");
        QTest::addColumn<bool>("categoryEnabled");
        // kSmallCatalogue has eight rows, indexes 0 to 7, and this list is every one of them in
        // table order.
        const QList<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
        const QString allItem = QStringLiteral("西成药·全部");
        // An empty box, no radio button and no pick lists every row.
        QTest::newRow("empty box") << ""
                                   << "" << -1 << all << allItem << true;
        // The Chinese text and its initials (next row) list the same two rows, so a search matches
        // the typed text against the name and the initials alike.
        QTest::newRow("chinese text") << "注射液"
                                      << "" << -1 << QList<int>{0, 1} << allItem << true;
        QTest::newRow("its initials") << "zsy"
                                      << "" << -1 << QList<int>{0, 1} << allItem << true;
        // Upper-case initials give the same rows, so the match ignores case.
        QTest::newRow("upper-case initials") << "ZSY"
                                             << "" << -1 << QList<int>{0, 1} << allItem << true;
        // A text made only of blanks and punctuation lists every row, the same as an empty box;
        // the characters include %, _ and '.
        QTest::newRow("blanks and punctuation") << " ,.;'%_ "
                                                << "" << -1 << all << allItem << true;
        // "250" lists row 0 alone, even though row 1 also matches 注射液.
        QTest::newRow("digits of a pack size") << "250"
                                               << "" << -1 << QList<int>{0} << allItem << true;
        // No match gives an empty grid with no message, and the category box is left as it was.
        QTest::newRow("nothing matches") << "xyz"
                                         << "" << -1 << QList<int>{} << allItem << true;
        // Item 2 is kCategories[1], 西成药·输液. Picked without a radio button, it narrows the list to
        // rows 0 and 1 and stays shown in the box.
        QTest::newRow("category without radio")
            << ""
            << "" << 2 << QList<int>{0, 1} << "西成药·输液" << true;
        // 西成药 lists rows 0 to 3, the rows whose category is one of the first twelve.
        QTest::newRow("西成药 lists every western category")
            << ""
            << "单选框_西成药" << -1 << QList<int>{0, 1, 2, 3} << allItem << true;
        // The radio button and the typed initials combine: only western rows that match "zs" are
        // listed.
        QTest::newRow("西成药 and initials")
            << "zs"
            << "单选框_西成药" << -1 << QList<int>{0, 1} << allItem << true;
        // Item 1 is 西成药·抗生素, which after 西成药 lists only row 2.
        QTest::newRow("西成药 then one of its categories")
            << ""
            << "单选框_西成药" << 1 << QList<int>{2} << "西成药·抗生素" << true;
        // Item 13 is 中药. Picking it after 西成药 lists the herb rows 4 and 7, so a later pick
        // outranks the radio button. The box stays enabled because the radio button is still 西成药.
        QTest::newRow("西成药 then 中药 in the box")
            << ""
            << "单选框_西成药" << 13 << QList<int>{4, 7} << "中药" << true;
        // Item 15 is 用法, which lists only row 6 even with 西成药 checked.
        QTest::newRow("西成药 then 用法 in the box")
            << ""
            << "单选框_西成药" << 15 << QList<int>{6} << "用法" << true;
        // The other radio buttons move the box to their own category and disable it, which the
        // last column records as false.
        QTest::newRow("中药") << ""
                              << "单选框_中药" << -1 << QList<int>{4, 7} << "中药" << false;
        QTest::newRow("中药 and initials")
            << "gc"
            << "单选框_中药" << -1 << QList<int>{7} << "中药" << false;
        // 收费项目 lists row 5 and, in the next row, 用法 lists row 6; both disable the box.
        QTest::newRow("收费项目") << ""
                                  << "单选框_收费项目" << -1 << QList<int>{5} << "收费项目"
                                  << false;
        QTest::newRow("用法") << ""
                              << "单选框_用法" << -1 << QList<int>{6} << "用法" << false;
    }
    void searchLists() {
        QFETCH(QString, typed);
        QFETCH(QString, radio);
        QFETCH(int, picked);
        QFETCH(QList<int>, listed);
        QFETCH(QString, shownCategory);
        QFETCH(bool, categoryEnabled);
        MedicineCatalogue c;
        QVERIFY(c.ready);
        // The radio button is clicked first and the box picked after it, the order the data rows
        // describe; the radio button also changes the box.
        if (!radio.isEmpty())
            QTest::mouseClick(c.w->findChild<QRadioButton *>(radio), Qt::LeftButton);
        if (picked >= 0) {
            // setCurrentIndex does not emit activated, which is raised only for user picks, so the
            // signal is emitted by hand to run the window's handler as a user's pick would.
            c.w->组合框_查->setCurrentIndex(picked);
            emit c.w->组合框_查->activated(picked);
        }
        // The text is typed last, so the list compared reflects all three inputs together.
        TypeText(c.w->编辑框_查询, typed);
        QStringList expected;
        for (int i : listed)
            expected << kSmallCatalogue[i][0];
        QCOMPARE(c.shownNames(), expected);
        // A search never leaves a row selected.
        QCOMPARE(c.w->超级列表框1->selectedRow(), -1);
        QCOMPARE(c.w->组合框_查->currentText(), shownCategory);
        QCOMPARE(c.w->组合框_查->isEnabled(), categoryEnabled);
    }

    // Each item of 组合框_查 picked without a radio button lists the rows whose category
    // contains it; with 西成药 checked its first item lists every western category.
    void everySearchCategory_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("western");
        QTest::addColumn<QStringList>("listed");
        const QStringList items = QStringList{"西成药·全部"} + kCategories;
        // One data row for each of the sixteen items of 组合框_查. Without a radio button, item 0
        // lists all fifteen categories; every other item lists just the row named after it.
        for (int item = 0; item < items.size(); ++item) {
            // The "%s" format makes the item text itself the row's tag.
            QTest::addRow("%s", qPrintable(items[item]))
                << item << false << (item == 0 ? kCategories : QStringList{items[item]});
        }
        // With 西成药 checked, the same item 0 lists only the twelve western categories.
        QTest::addRow("西成药 checked, 西成药·全部") << 0 << true << kCategories.mid(0, 12);
    }
    void everySearchCategory() {
        QFETCH(int, item);
        QFETCH(bool, western);
        QFETCH(QStringList, listed);
        // One row per category, named after it, so shownNames reads directly as the list of
        // categories matched.
        CatalogueRows rows; // one row per category, named like it
        for (const QString &category : kCategories)
            rows.append({category, "", "盒", "1", "", category});
        MedicineCatalogue c(rows);
        QVERIFY(c.ready);
        if (western)
            QTest::mouseClick(c.w->单选框_西成药, Qt::LeftButton);
        // As in searchLists, activated is emitted by hand after setCurrentIndex so the window's
        // handler runs.
        c.w->组合框_查->setCurrentIndex(item);
        emit c.w->组合框_查->activated(item);
        QCOMPARE(c.shownNames(), listed);
    }

    // A statement the database refuses is reported; the fields keep what was typed and the
    // grid is not refilled.
    void refusedStatementsAreReported_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        // Each message ends with the database's own error text, "refused" from the trigger, in
        // full-width parentheses.
        QTest::newRow("add") << "INSERT"
                             << "按钮_添加"
                             << "添加失败：数据库拒绝了这次写入（refused）";
        QTest::newRow("modify") << "UPDATE"
                                << "按钮_修改"
                                << "修改失败：数据库拒绝了这次写入（refused）";
        QTest::newRow("delete") << "DELETE"
                                << "按钮_删除"
                                << "删除失败：数据库拒绝了这次写入（refused）";
    }
    void refusedStatementsAreReported() {
        QFETCH(QString, operation);
        QFETCH(QString, button);
        QFETCH(QString, message);
        MedicineCatalogue c;
        QVERIFY(c.ready);
        // A SQLite trigger that aborts only the named kind of statement on yaopin with the error
        // text "refused"; statements of the other kinds still pass. %1 is INSERT, UPDATE or
        // DELETE.
        QVERIFY(c.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON yaopin "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(operation)));
        // A row is shown first so that modify and delete have a target. The name is changed to 炙甘草
        // so that add is not turned down as a duplicate and modify has a change to write.
        QVERIFY(c.clickRow(QStringLiteral("甘草")));
        ReplaceText(c.w->编辑框_name, QStringLiteral("炙甘草"));
        QTest::mouseClick(c.w->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(c.f.dialogs.texts(), QStringList{message});
        // The grid still matches the stored rows and the count is unchanged, so nothing was
        // written and nothing was refilled.
        QCOMPARE(c.storedNames(), c.shownNames());
        QCOMPARE(c.storedNames().size(), kSmallCatalogue.size());
        // Row 7, 甘草, stays selected. A refill would have cleared the selection, as the other
        // tests' selectedRow() == -1 after reloads shows.
        QCOMPARE(c.w->超级列表框1->selectedRow(), 7);
        QCOMPARE(c.w->编辑框_name->text(), QStringLiteral("炙甘草"));
        // The initials field followed the edited name: 炙甘草 gives zgc.
        QCOMPARE(c.w->编辑框_ping->text(), QStringLiteral("zgc"));
    }

    // Another copy holding the file past the busy time-out: the failure says why, and
    // nothing changes.
    void changesWhileAnotherCopyHoldsTheFileSayWhy_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("othersRead");
        QTest::addColumn<QString>("message");
        // Both lock kinds, writing and everything, give the same message for the user.
        const QString inUse = QStringLiteral("数据库正被另一台电脑或另一个程序使用");
        // othersRead true means the other copy holds Lock::Writing, a save in progress. False
        // means Lock::Everything, the file held outright.
        QTest::newRow("add during a save") << "按钮_添加" << true << "添加失败：" + inUse;
        QTest::newRow("add, file held") << "按钮_添加" << false << "添加失败：" + inUse;
        QTest::newRow("modify") << "按钮_修改" << true << "修改失败：" + inUse;
        QTest::newRow("delete") << "按钮_删除" << true << "删除失败：" + inUse;
    }
    void changesWhileAnotherCopyHoldsTheFileSayWhy() {
        QFETCH(QString, button);
        QFETCH(bool, othersRead);
        QFETCH(QString, message);
        MedicineCatalogue c;
        QVERIFY(c.ready);
        // With a 200 ms busy time-out the blocked write gives up quickly instead of waiting out a
        // longer default.
        c.db().setBusyTimeout(200);
        QVERIFY(c.clickRow(QStringLiteral("甘草")));
        ReplaceText(c.w->编辑框_name, QStringLiteral("炙甘草"));
        {
            // The block scope makes OtherCopy give its lock back before the checks below read the
            // database; the click happens while the lock is held.
            OtherCopy other(othersRead ? OtherCopy::Lock::Writing : OtherCopy::Lock::Everything);
            QVERIFY(other.ready);
            QTest::mouseClick(c.w->findChild<QPushButton *>(button), Qt::LeftButton);
        }
        QCOMPARE(c.f.dialogs.texts(), QStringList{message});
        QCOMPARE(c.storedNames().size(), kSmallCatalogue.size());
        // 甘草 is still stored, so neither the modify nor the delete took effect.
        QVERIFY(c.storedNames().contains(QStringLiteral("甘草")));
        QCOMPARE(c.w->编辑框_name->text(), QStringLiteral("炙甘草"));
    }

    // 西成药 enables the category box again after 中药 disabled it.
    void radioButtonsSwitchTheCategoryBox() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        // 中药 disables the box, as in the searchLists rows. 西成药 then re-enables it, resets it to
        // item 0 and lists the four western rows, and the two radio buttons exclude each other.
        QTest::mouseClick(c.w->单选框_中药, Qt::LeftButton);
        QVERIFY(!c.w->组合框_查->isEnabled());
        QTest::mouseClick(c.w->单选框_西成药, Qt::LeftButton);
        QVERIFY(c.w->组合框_查->isEnabled());
        QCOMPARE(c.w->组合框_查->currentIndex(), 0);
        QVERIFY(c.w->单选框_西成药->isChecked());
        QVERIFY(!c.w->单选框_中药->isChecked());
        QCOMPARE(c.shownNames().size(), 4);
    }

    // Add: the name field, the pack size, the message and the stored names afterwards.
    void addDrug_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("packSize");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored"); // the new yaoname; empty: nothing stored
        // An empty name is refused with a message and nothing is stored.
        QTest::newRow("empty name") << ""
                                    << "5mg"
                                    << "请填写药品名称"
                                    << "";
        // An empty pack size still adds a row. The stored name is the name, one blank, then the
        // pack size, so here it ends in a blank. A successful add shows no dialog.
        QTest::newRow("empty pack size") << "维生素C片"
                                         << ""
                                         << ""
                                         << "维生素C片 ";
        // kSmallCatalogue already holds "阿莫西林胶囊 0.25g", and name + " " + pack size gives exactly
        // that text, so it is refused as 数据重复.
        QTest::newRow("duplicate") << "阿莫西林胶囊"
                                   << "0.25g"
                                   << "数据重复"
                                   << "";
        QTest::newRow("same name, other pack size") << "阿莫西林胶囊"
                                                    << "0.5g"
                                                    << ""
                                                    << "阿莫西林胶囊 0.5g";
        // The quote and percent signs reach the database exactly as typed.
        QTest::newRow("quote and percent kept as typed") << "O'Neil%液"
                                                         << "5%'"
                                                         << ""
                                                         << "O'Neil%液 5%'";
        // The stored "甘草" has no blank, while this add stores "甘草 ", so the duplicate check
        // compares the whole stored name.
        QTest::newRow("duplicate of a name without blank is no duplicate") << "甘草"
                                                                           << ""
                                                                           << ""
                                                                           << "甘草 ";
    }
    void addDrug() {
        QFETCH(QString, name);
        QFETCH(QString, packSize);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        MedicineCatalogue c;
        QVERIFY(c.ready);
        TypeText(c.w->编辑框_name, name);
        TypeText(c.w->编辑框_liang, packSize);
        TypeText(c.w->编辑框_yongfa, QStringLiteral("口服"));
        // setCurrentText picks the matching item of these boxes.
        c.w->组合框_danwei->setCurrentText(QStringLiteral("盒"));
        TypeText(c.w->编辑框_danjia, QStringLiteral("12.5"));
        TypeText(c.w->编辑框_douwei, QStringLiteral("D7"));
        c.w->组合框_fenlei->setCurrentText(QStringLiteral("西成药·维生素激素"));
        // The initials are read before the click because a successful add empties the field.
        const QString ping = c.w->编辑框_ping->text();
        QCOMPARE(ping, PinyinInitials(name));
        QTest::mouseClick(c.w->按钮_添加, Qt::LeftButton);

        QCOMPARE(c.f.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const CatalogueRows rows = c.storedRows();
        // A refused add stores nothing and keeps the typed fields.
        if (stored.isEmpty()) {
            QCOMPARE(rows.size(), kSmallCatalogue.size());
            // The fields keep what was typed.
            QCOMPARE(c.w->编辑框_name->text(), name);
            QCOMPARE(c.w->编辑框_liang->text(), packSize);
            QCOMPARE(c.w->编辑框_danjia->text(), QStringLiteral("12.5"));
            return;
        }
        QCOMPARE(rows.size(), kSmallCatalogue.size() + 1);
        // The new row is appended last, with its columns in storage order and the initials
        // captured before the click.
        QCOMPARE(rows.last(),
                 QStringList({stored, "口服", "盒", "12.5", "D7", ping, "西成药·维生素激素"}));
        QCOMPARE(c.shownNames().last(), stored);
        QCOMPARE(c.w->超级列表框1->selectedRow(), -1);
        for (QLineEdit *field : {c.w->编辑框_name, c.w->编辑框_liang, c.w->编辑框_yongfa,
                                 c.w->编辑框_danjia, c.w->编辑框_douwei, c.w->编辑框_ping})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QCOMPARE(c.w->组合框_danwei->currentText(), QStringLiteral("盒"));
        QCOMPARE(c.w->组合框_fenlei->currentText(), QStringLiteral("西成药·维生素激素"));
    }

    // The price field takes one non-negative amount below a million yuan, stored as its plain
    // text; anything else is refused naming the field, nothing stored, the fields kept.
    void priceMustBeAnAmount_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message"); // empty: stored
        const QString medicine = QStringLiteral("西成药·维生素激素");
        // A thousands separator is dropped: 1,200 is stored as 1200.
        QTest::newRow("thousands") << "按钮_添加"
                                   << "1,200" << medicine << "1200"
                                   << "";
        // Full-width digits are read as digits: １２.５ is stored as 12.5.
        QTest::newRow("full-width") << "按钮_添加"
                                    << "１２.５" << medicine << "12.5"
                                    << "";
        QTest::newRow("yuan sign") << "按钮_添加"
                                   << "￥12.5" << medicine << "12.5"
                                   << "";
        // The blanks and 元 around the amount are dropped, and the amount is stored in its shortest
        // plain form: 8.00 becomes 8.
        QTest::newRow("元 and blanks") << "按钮_修改"
                                       << " 8.00 元 " << medicine << "8"
                                       << "";
        // An exponent is accepted: 1e2 is stored as 100.
        QTest::newRow("exponent") << "按钮_添加"
                                  << "1e2" << medicine << "100"
                                  << "";
        // The largest amount in cents still below the limit is kept to the cent.
        QTest::newRow("to the cent") << "按钮_修改"
                                     << "999999.99" << medicine << "999999.99"
                                     << "";
        // A row of category 用法 may have an empty price; it is stored empty with no message.
        QTest::newRow("usage text without price") << "按钮_添加"
                                                  << ""
                                                  << "用法"
                                                  << ""
                                                  << "";
        // A comma followed by fewer than three digits is not taken as a decimal point, unlike
        // "1,200". The message quotes the text as typed.
        QTest::newRow("comma as decimal point") << "按钮_添加"
                                                << "12,5" << medicine << ""
                                                << "单价“12,5”不是金额";
        QTest::newRow("letters") << "按钮_修改"
                                 << "abc" << medicine << ""
                                 << "单价“abc”不是金额";
        // Outside 用法, an empty price is refused.
        QTest::newRow("empty") << "按钮_添加"
                               << "" << medicine << ""
                               << "单价为空";
        // Negative amounts are refused for add and modify alike, with the value quoted.
        QTest::newRow("negative") << "按钮_添加"
                                  << "-5" << medicine << ""
                                  << "单价不能是负数（-5）";
        QTest::newRow("negative, modify") << "按钮_修改"
                                          << "-5" << medicine << ""
                                          << "单价不能是负数（-5）";
        // 1e309 is too large for a double, and it is reported as over the limit rather than as not
        // an amount.
        QTest::newRow("1e309") << "按钮_添加"
                               << "1e309" << medicine << ""
                               << "单价“1e309”超出上限，须小于 1000000 元";
        // The limit is strict: exactly 1000000 is refused.
        QTest::newRow("a million") << "按钮_修改"
                                   << "1000000" << medicine << ""
                                   << "单价“1000000”超出上限，须小于 1000000 元";
    }
    void priceMustBeAnAmount() {
        QFETCH(QString, button);
        QFETCH(QString, price);
        QFETCH(QString, category);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        CatalogueRows rows = kSmallCatalogue;
        rows.append({"碘伏 100ml", "外用", "瓶", "4", "E2", "西成药·外用"});
        MedicineCatalogue c(rows);
        QVERIFY(c.ready);
        const bool modify = button == QStringLiteral("按钮_修改");
        if (modify) {
            QVERIFY(c.clickRow(QStringLiteral("碘伏 100ml")));
        } else {
            TypeText(c.w->编辑框_name, QStringLiteral("新药"));
            TypeText(c.w->编辑框_liang, QStringLiteral("1盒"));
        }
        c.w->组合框_fenlei->setCurrentText(category);
        // ReplaceText is used so that the field holds exactly the price under test; for modify,
        // the field already showed "4" from clickRow.
        ReplaceText(c.w->编辑框_danjia, price);
        QTest::mouseClick(c.w->findChild<QPushButton *>(button), Qt::LeftButton);

        QCOMPARE(c.f.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const CatalogueRows after = c.storedRows();
        // The row count grows by one only for an add that succeeds.
        QCOMPARE(after.size(), rows.size() + (modify || !message.isEmpty() ? 0 : 1));
        if (!message.isEmpty()) {
            QCOMPARE(after.last()[3], QStringLiteral("4"));
            QCOMPARE(c.w->编辑框_danjia->text(), price);
            return;
        }
        // A successful add appends its row, and a modify changes the 碘伏 row in place, so in both
        // cases the last row is the one written.
        QCOMPARE(after.last()[0],
                 modify ? QStringLiteral("碘伏 100ml") : QStringLiteral("新药 1盒"));
        QCOMPARE(after.last()[3], stored);
    }

    // The reload after an add lists by the search box only, whatever radio button is checked.
    void addReloadsByTheSearchBoxOnly() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        // 用法 lists one row. After the add, the grid holds every stored row plus the new one,
        // because the reload uses the empty search box and ignores the checked radio button.
        QTest::mouseClick(c.w->单选框_用法, Qt::LeftButton);
        QCOMPARE(c.shownNames().size(), 1);
        TypeText(c.w->编辑框_name, QStringLiteral("碘伏"));
        TypeText(c.w->编辑框_danjia, QStringLiteral("4"));
        QTest::mouseClick(c.w->按钮_添加, Qt::LeftButton);
        QCOMPARE(c.shownNames().size(), kSmallCatalogue.size() + 1);
    }

    // Showing a row, then a modify that changes only the price: the name the fields show and
    // the name stored again.
    void showAndModify_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("packSize");
        QTest::addColumn<QString>("storedAfter");
        // A stored name without a blank shows with an empty pack size, and a modify writes it back
        // with a trailing blank added, so "当归" becomes "当归 ".
        QTest::newRow("no blank") << "当归"
                                  << "当归"
                                  << ""
                                  << "当归 ";
        // The name is split at its first blank, which here is the last character, so writing it
        // back gives the same text.
        QTest::newRow("trailing blank") << "川芎 "
                                        << "川芎"
                                        << ""
                                        << "川芎 ";
        QTest::newRow("one blank") << "布洛芬缓释胶囊 0.3g"
                                   << "布洛芬缓释胶囊"
                                   << "0.3g"
                                   << "布洛芬缓释胶囊 0.3g";
        // Only the first blank splits; the rest of the text, blanks included, goes into the pack
        // size.
        QTest::newRow("two blanks keep the whole name") << "头孢克肟片 0.1g 6片"
                                                        << "头孢克肟片"
                                                        << "0.1g 6片"
                                                        << "头孢克肟片 0.1g 6片";
        // With two blanks in a row, the pack size keeps a leading blank (" 100ml"), and joining
        // name + " " + pack size reproduces the stored text exactly.
        QTest::newRow("two blanks in a row") << "碘伏  100ml"
                                             << "碘伏"
                                             << " 100ml"
                                             << "碘伏  100ml";
    }
    void showAndModify() {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QFETCH(QString, packSize);
        QFETCH(QString, storedAfter);
        CatalogueRows rows = kSmallCatalogue;
        rows.append({stored, "口服", "盒", "9", "E1", "西成药·消化"});
        MedicineCatalogue c(rows);
        QVERIFY(c.ready);
        QVERIFY(c.clickRow(stored));
        QCOMPARE(c.w->编辑框_name->text(), name);
        QCOMPARE(c.w->编辑框_liang->text(), packSize);
        // The initials field shows PinyinInitials of the name part only, without the pack size.
        QCOMPARE(c.w->编辑框_ping->text(), PinyinInitials(name));
        QCOMPARE(c.w->编辑框_yongfa->text(), QStringLiteral("口服"));
        QCOMPARE(c.w->组合框_danwei->currentText(), QStringLiteral("盒"));
        QCOMPARE(c.w->编辑框_danjia->text(), QStringLiteral("9"));
        QCOMPARE(c.w->编辑框_douwei->text(), QStringLiteral("E1"));
        QCOMPARE(c.w->组合框_fenlei->currentText(), QStringLiteral("西成药·消化"));
        QCOMPARE(AppGlobals::EditedDrugName, stored);

        ReplaceText(c.w->编辑框_danjia, QStringLiteral("9.5"));
        QTest::mouseClick(c.w->按钮_修改, Qt::LeftButton);
        QVERIFY(c.f.dialogs.messages.isEmpty());
        const CatalogueRows after = c.storedRows();
        QCOMPARE(after.size(), rows.size());
        // Only the price was edited, yet the name is rewritten as name + " " + pack size and the
        // initials as PinyinInitials(name).
        QCOMPARE(after.last(), QStringList({storedAfter, "口服", "盒", "9.5", "E1",
                                            PinyinInitials(name), "西成药·消化"}));
        QCOMPARE(after.mid(0, kSmallCatalogue.size()),
                 c.storedRows().mid(0, kSmallCatalogue.size()));
        // A successful modify empties the fields and leaves no row selected.
        QVERIFY(c.w->编辑框_name->text().isEmpty());
        QCOMPARE(c.w->超级列表框1->selectedRow(), -1);
    }

    // A unit or category that is none of the boxes' items is shown and kept by a modify.
    void modifyKeepsAUnitAndCategoryOfItsOwn() {
        CatalogueRows rows = kSmallCatalogue;
        rows.append({"碘伏 100ml", "外用", "瓶装", "4", "", "消毒"});
        MedicineCatalogue c(rows);
        QVERIFY(c.ready);
        QVERIFY(c.clickRow(QStringLiteral("碘伏 100ml")));
        QCOMPARE(c.w->组合框_danwei->currentText(), QStringLiteral("瓶装"));
        QCOMPARE(c.w->组合框_fenlei->currentText(), QStringLiteral("消毒"));
        QTest::mouseClick(c.w->按钮_修改, Qt::LeftButton);
        QCOMPARE(c.storedRows().last()[2], QStringLiteral("瓶装"));
        QCOMPARE(c.storedRows().last()[6], QStringLiteral("消毒"));
        // Showing a row of known values drops the extra items again.
        QVERIFY(c.clickRow(QStringLiteral("甘草")));
        // After showing a row with known values the boxes are back to their 13 and 15 items.
        QCOMPARE(c.w->组合框_danwei->count(), 13);
        QCOMPARE(c.w->组合框_fenlei->count(), 15);
        QCOMPARE(c.w->组合框_fenlei->currentText(), QStringLiteral("中药"));
    }

    // The modify changes every row named like the row last shown, even when the grid has
    // been refilled and another row is selected now.
    void modifyChangesTheRowLastShown() {
        CatalogueRows rows = kSmallCatalogue;
        // A second 甘草 row identical to the catalogue's own, so rows 7 and 8 share the name.
        rows.append({"甘草", "", "g", "0.08", "C4", "中药"});
        MedicineCatalogue c(rows);
        QVERIFY(c.ready);
        QVERIFY(c.clickRow(QStringLiteral("甘草")));
        ReplaceText(c.w->编辑框_douwei, QStringLiteral("C9"));
        // Selecting by code, without the row-selected event's copy into the fields.
        c.w->超级列表框1->blockSignals(true);
        c.w->超级列表框1->selectionModel()->blockSignals(true);
        c.w->超级列表框1->setSelectedRow(0);
        c.w->超级列表框1->selectionModel()->blockSignals(false);
        c.w->超级列表框1->blockSignals(false);
        // The modify writes by EditedDrugName, 甘草, and not by the selected row 0. Row 0 is
        // untouched, while both 甘草 rows become "甘草 " with drawer C9.
        QTest::mouseClick(c.w->按钮_修改, Qt::LeftButton);
        const CatalogueRows after = c.storedRows();
        QCOMPARE(after[0][0], kSmallCatalogue[0][0]);
        QCOMPARE(after[7][0], QStringLiteral("甘草 "));
        QCOMPARE(after[7][4], QStringLiteral("C9"));
        QCOMPARE(after[8][0], QStringLiteral("甘草 "));
        QCOMPARE(after[8][4], QStringLiteral("C9"));
    }

    void modifyWithoutSelectionAfterAReload() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        QVERIFY(c.clickRow(QStringLiteral("甘草")));
        // A reload clears the selection but not EditedDrugName.
        c.w->ReloadDrugList();
        QCOMPARE(c.w->超级列表框1->selectedRow(), -1);
        ReplaceText(c.w->编辑框_danjia, QStringLiteral("99"));
        QTest::mouseClick(c.w->按钮_修改, Qt::LeftButton);
        // The modify is refused for lack of a selection even though EditedDrugName still names 甘草.
        // The stored price stays 0.08 and the field keeps 99.
        QCOMPARE(c.f.dialogs.texts(), QStringList{"请选择要修改的项目"});
        QCOMPARE(AppGlobals::EditedDrugName, QStringLiteral("甘草"));
        QCOMPARE(c.storedRows()[7][3], QStringLiteral("0.08"));
        QCOMPARE(c.w->编辑框_danjia->text(), QStringLiteral("99"));
    }

    // Initials typed into 编辑框_ping are stored, until the name changes again.
    void typedInitialsOverrideUntilTheNameChanges() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        QVERIFY(c.clickRow(QStringLiteral("甘草")));
        // Initials typed by hand replace the derived ones in the stored row.
        ReplaceText(c.w->编辑框_ping, QStringLiteral("gancao"));
        QTest::mouseClick(c.w->按钮_修改, Qt::LeftButton);
        QCOMPARE(c.storedRows()[7][5], QStringLiteral("gancao"));

        // The modify stored the name with a trailing blank, so that is the name to click now.
        QVERIFY(c.clickRow(QStringLiteral("甘草 ")));
        ReplaceText(c.w->编辑框_ping, QStringLiteral("gancao"));
        // Typing 片 after the name makes it 甘草片, and the initials are derived again as gcp,
        // discarding the typed "gancao".
        TypeText(c.w->编辑框_name, QStringLiteral("片"));
        QCOMPARE(c.w->编辑框_ping->text(), QStringLiteral("gcp"));
    }

    void deleteRemovesEveryRowOfTheName() {
        CatalogueRows rows = kSmallCatalogue;
        // The catalogue already has a 黄芪 row, so two rows share this name. The count drops from
        // size + 1 to size - 1, meaning both were deleted.
        rows.append({"黄芪 ", "", "g", "0.2", "C5", "中药"});
        MedicineCatalogue c(rows);
        QVERIFY(c.ready);
        QVERIFY(c.clickRow(QStringLiteral("黄芪 ")));
        QTest::mouseClick(c.w->按钮_删除, Qt::LeftButton);
        QVERIFY(c.f.dialogs.messages.isEmpty());
        QVERIFY(!c.storedNames().contains(QStringLiteral("黄芪 ")));
        QCOMPARE(c.storedNames().size(), kSmallCatalogue.size() - 1);
        QCOMPARE(c.shownNames(), c.storedNames());
        // The fields show price 0.1, not the appended row's 0.2, so clickRow showed the
        // catalogue's own row of that name. A delete leaves the fields as they were.
        QCOMPARE(c.w->编辑框_name->text(), QStringLiteral("黄芪"));
        QCOMPARE(c.w->编辑框_danjia->text(), QStringLiteral("0.1"));

        // The delete's reload left no row selected, so a second delete is refused with a message
        // and deletes nothing.
        QTest::mouseClick(c.w->按钮_删除, Qt::LeftButton);
        QCOMPARE(c.f.dialogs.texts(), QStringList{"请选择要删除的项目"});
        QCOMPARE(c.storedNames().size(), kSmallCatalogue.size() - 1);
    }

    // A right-click shows the menu also without a selected row; its items then answer.
    void popupMenuWithoutSelection() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        ReportList *grid = c.w->超级列表框1;
        // A point 20 pixels in from the viewport's bottom-left corner, where no row is hit.
        const QPoint below = grid->viewport()->rect().bottomLeft() + QPoint(20, -20);
        QContextMenuEvent click(QContextMenuEvent::Mouse, below,
                                grid->viewport()->mapToGlobal(below));
        QApplication::sendEvent(grid->viewport(), &click);
        // QTRY_VERIFY keeps processing events until the menu shows or its time-out passes.
        QTRY_VERIFY(c.w->菜单1->isVisible());
        // With no row selected, 修改 and 删除 each refuse with their own message, in trigger order,
        // and nothing is deleted.
        c.w->菜单1->actions()[0]->trigger();
        c.w->菜单1->actions()[1]->trigger();
        QCOMPARE(c.f.dialogs.texts(), QStringList({"请选择要修改的项目", "请选择要删除的项目"}));
        QCOMPARE(c.storedNames().size(), kSmallCatalogue.size());
        // The menu is hidden so that it does not stay open when the test ends.
        c.w->菜单1->hide();
    }

    void popupMenuItemsOnASelectedRow() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        QVERIFY(c.clickRow(QStringLiteral("注射费 ")));
        // The fields are emptied while the row stays selected. 修改 from the menu then shows the
        // selected row again instead of writing, and 删除 deletes it without a message.
        c.w->ClearDrugFields();
        c.w->菜单1->actions()[0]->trigger();
        QCOMPARE(c.w->编辑框_name->text(), QStringLiteral("注射费"));
        QCOMPARE(c.storedNames().size(), kSmallCatalogue.size());
        c.w->菜单1->actions()[1]->trigger();
        QVERIFY(!c.storedNames().contains(QStringLiteral("注射费 ")));
        QVERIFY(c.f.dialogs.messages.isEmpty());
    }

    // 清空 empties the six edit boxes and leaves the rest.
    void clearEmptiesTheEditBoxes() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        QVERIFY(c.clickRow(QStringLiteral("阿莫西林胶囊 0.25g")));
        // 清空 empties only the six edit boxes. The boxes keep the row's 盒 and 西成药·抗生素, row 2 stays
        // selected, and EditedDrugName keeps the shown name.
        QTest::mouseClick(c.w->按钮_清空, Qt::LeftButton);
        for (QLineEdit *field : {c.w->编辑框_name, c.w->编辑框_liang, c.w->编辑框_yongfa,
                                 c.w->编辑框_danjia, c.w->编辑框_douwei, c.w->编辑框_ping})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QCOMPARE(c.w->组合框_danwei->currentText(), QStringLiteral("盒"));
        QCOMPARE(c.w->组合框_fenlei->currentText(), QStringLiteral("西成药·抗生素"));
        QCOMPARE(c.w->超级列表框1->selectedRow(), 2);
        QCOMPARE(AppGlobals::EditedDrugName, QStringLiteral("阿莫西林胶囊 0.25g"));
    }

    // A quick symbol goes into the field that has the focus, at its caret, over its selection;
    // the clipboard holds it afterwards.
    void quickSymbolTypesAtTheCaret_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        // caret and selected become setSelection(caret, selected), a selection of that many
        // characters starting at the caret.
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("after");
        // The caret at 2 is the end of the two-character "饭后", so the phrase is appended.
        QTest::newRow("usage at the end") << "标签19"
                                          << "编辑框_yongfa"
                                          << "饭后" << 2 << 0 << "饭后2粒 每日3次 口服";
        QTest::newRow("usage at the start") << "标签19"
                                            << "编辑框_yongfa"
                                            << "饭后" << 0 << 0 << "2粒 每日3次 口服饭后";
        // setSelection(4, 1) selects the "g" of "0.25g", and "mg" replaces it, giving 0.25mg.
        QTest::newRow("over a selection") << "标签9"
                                          << "编辑框_liang"
                                          << "0.25g" << 4 << 1 << "0.25mg";
        // The caret at 4 is just after "10mg", so the x goes between the strength and "24片".
        QTest::newRow("x into the pack size") << "标签12"
                                              << "编辑框_liang"
                                              << "10mg24片" << 4 << 0 << "10mgx24片";
    }
    void quickSymbolTypesAtTheCaret() {
        QFETCH(QString, label);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(int, selected);
        QFETCH(QString, after);
        MedicineCatalogue c;
        QVERIFY(c.ready);
        auto *box = c.w->findChild<QLineEdit *>(field);
        // The focus is set before typing. The labels take no focus (see controlsAsDesigned), so
        // the click that follows leaves it here.
        box->setFocus();
        TypeText(box, before);
        box->setSelection(caret, selected);
        // setSelection puts the cursor at caret + selected; with nothing selected, the caret is
        // set explicitly.
        if (selected == 0)
            box->setCursorPosition(caret);
        auto *symbol = c.w->findChild<QLabel *>(label);
        QTest::mouseClick(symbol, Qt::LeftButton);
        QCOMPARE(box->text(), after);
        QCOMPARE(QApplication::focusWidget(), box);
        // The symbol reaches the field by way of the clipboard, which still holds it afterwards.
        QCOMPARE(QApplication::clipboard()->text(), symbol->text());
    }

    // The desk reads the catalogue when it opens.
    void deskOffersWhatWasAdded() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        TypeText(c.w->编辑框_name, QStringLiteral("碘伏"));
        TypeText(c.w->编辑框_liang, QStringLiteral("100ml"));
        TypeText(c.w->编辑框_danjia, QStringLiteral("4"));
        QTest::mouseClick(c.w->按钮_添加, Qt::LeftButton);
        // The prescription desk is opened only after the add, and settle() lets its loading finish
        // before its medicine list is read.
        auto *desk = c.f.main.switchToWorkWindow(WorkWindowKind::Prescription);
        ClinicFixture::settle();
        auto *medicines = desk->findChild<ItemListBox *>(QStringLiteral("列表框_药品"));
        const QStringList offered = itemsOf(medicines);
        QVERIFY(offered.contains(QStringLiteral("碘伏 100ml")));
    }

    // The template's own catalogue, every row of it.
    void freshDatabaseListsTheWholeTemplateCatalogue() {
        // A fixture without seeded rows, so the window shows the template database's own
        // catalogue.
        ClinicFixture f;
        auto *w = f.open<MedicineWindow>(WorkWindowKind::Medicine);
        Recordset &rs = f.main.记录集1;
        // The count is aliased n so that rs.integer(u"n") can read it by name.
        rs.open(QStringLiteral("select count(*) as n from yaopin"), Recordset::SelectStatement);
        rs.first();
        const qint64 count = rs.integer(u"n");
        // The recordset belongs to the main window, so it is closed again before the checks.
        rs.close();
        QVERIFY(count > 100);
        QCOMPARE(w->超级列表框1->rowCount(), int(count));
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, with init() before each
// one.
QTEST_MAIN(TestMedicineWindow)
#include "test_medicine_window.moc"
