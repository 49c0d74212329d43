// SPDX-License-Identifier: MIT
// The medicine catalogue window: its controls, searches and the edits of one row.
#include "clinic/ui/app_globals.h"
#include "tests/records/medicine_catalogue.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

namespace {

const QStringList kCategories = {"西成药·抗生素", "西成药·输液",     "西成药·心血管",
                                 "西成药·呼吸",   "西成药·消化",     "西成药·神经",
                                 "西成药·内分泌", "西成药·解热镇痛", "西成药·维生素激素",
                                 "西成药·外用",   "西成药·中成药",   "西成药·其他",
                                 "中药",          "收费项目",        "用法"};

QString shownText(const QWidget *control) {
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *box = qobject_cast<const QComboBox *>(control))
        return box->currentText();
    return QString();
}

QStringList itemsOf(const QComboBox *box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class TestMedicineWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { AppGlobals::EditedDrugName.clear(); }

    // Every control where it was designed, with its kind and its caption or initial text.
    void controlsAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("at");
        QTest::addColumn<QString>("text");
        const auto row = [](const char *name, const char *kind, QRect at, const char *text) {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(kind) << at
                                << QString::fromUtf8(text);
        };
        row("标签1", "QLabel", {24, 24, 112, 24}, "输入拼音或中文查询");
        row("编辑框_查询", "QLineEdit", {154, 21, 150, 28}, "");
        row("单选框_西成药", "QRadioButton", {314, 24, 72, 24}, "西成药");
        row("单选框_中药", "QRadioButton", {402, 24, 64, 24}, "中药");
        row("单选框_收费项目", "QRadioButton", {474, 24, 96, 24}, "收费项目");
        row("单选框_用法", "QRadioButton", {578, 24, 64, 24}, "用法");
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
        row("标签8", "QLabel", {1000, 592, 280, 168}, "");
        row("标签20", "QLabel", {1005, 595, 200, 24}, "鼠标点击快速插入常用符号");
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
        row("标签19", "QLabel", {1009, 733, 184, 24}, "2粒 每日3次 口服");
    }
    void controlsAsDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, at);
        QFETCH(QString, text);
        MedicineCatalogue c;
        auto *widget = c.w->findChild<QWidget *>(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        QCOMPARE(widget->parentWidget(), c.w);
        QCOMPARE(QString::fromUtf8(widget->metaObject()->className()), kind);
        QCOMPARE(widget->geometry(), at);
        QCOMPARE(shownText(widget), text);
        QVERIFY(widget->isVisible());
        // The quick symbols never take the focus away from the field they type into.
        if (name.startsWith(u"标签"))
            QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }

    void listsAndSelectionsAtStart() {
        MedicineCatalogue c;
        QCOMPARE(c.w->size(), QSize(1300, 800));
        QCOMPARE(itemsOf(c.w->组合框_查), QStringList{"西成药·全部"} + kCategories);
        QCOMPARE(c.w->组合框_查->currentIndex(), 0);
        QVERIFY(c.w->组合框_查->isEnabled());
        QCOMPARE(itemsOf(c.w->组合框_fenlei), kCategories);
        QCOMPARE(c.w->组合框_fenlei->currentIndex(), 1);
        QCOMPARE(itemsOf(c.w->组合框_danwei), QStringList({"片", "粒", "支", "瓶", "袋", "包", "贴",
                                                           "盒", "g", "枚", "条", "个", "次"}));
        QCOMPARE(c.w->组合框_danwei->currentIndex(), 0);
        for (QRadioButton *radio :
             {c.w->单选框_西成药, c.w->单选框_中药, c.w->单选框_收费项目, c.w->单选框_用法})
            QVERIFY(!radio->isChecked());

        ReportList *grid = c.w->超级列表框1;
        const QList<std::pair<QString, int>> columns = {
            {"药物名称", 350}, {"用法用量", 150}, {"单位", 50}, {"单价", 80},
            {"斗位", 50},      {"拼音", 100},     {"分类", 150}};
        QCOMPARE(grid->columnCount(), int(columns.size()));
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(), columns[i].first);
            QCOMPARE(grid->columnWidth(i), columns[i].second);
        }
        QCOMPARE(c.w->菜单1->actions().size(), 2);
        QCOMPARE(c.w->菜单1->actions()[0]->text(), QStringLiteral("修改"));
        QCOMPARE(c.w->菜单1->actions()[1]->text(), QStringLiteral("删除"));
        QVERIFY(!c.w->菜单1->isVisible());
    }

    // The grid opens with every row, each cell from its column, in table order.
    void gridShowsTheCatalogueAtStart() {
        MedicineCatalogue c;
        ReportList *grid = c.w->超级列表框1;
        QCOMPARE(grid->rowCount(), int(kSmallCatalogue.size()));
        QCOMPARE(grid->selectedRow(), -1);
        const CatalogueRows stored = c.storedRows();
        for (int row = 0; row < stored.size(); ++row) {
            for (int column = 0; column < 7; ++column)
                QCOMPARE(grid->cell(row, column), stored[row][column]);
        }
        QCOMPARE(grid->cell(1, 5), PinyinInitials(u"氯化钠注射液 100ml"));
    }

    // The template's own catalogue, every row of it.
    void freshDatabaseListsTheWholeTemplateCatalogue() {
        ClinicFixture f;
        auto *w = f.open<MedicineWindow>(WorkWindowKind::Medicine);
        Recordset &rs = f.main.记录集1;
        rs.open(QStringLiteral("select count(*) as n from yaopin"), Recordset::SelectStatement);
        rs.first();
        const qint64 count = rs.integer(u"n");
        rs.close();
        QVERIFY(count > 100);
        QCOMPARE(w->超级列表框1->rowCount(), int(count));
    }
};

QTEST_MAIN(TestMedicineWindow)
#include "test_medicine_window.moc"
