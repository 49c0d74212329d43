// SPDX-License-Identifier: MIT
// The catalogue's controls: kinds, positions, captions and initial items.
#include "clinic/desk/report_list.h"
#include "clinic/records/medicine_window.h"
#include "clinic/ui/control_factory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The category stored with a row, in the order of 组合框_fenlei.
const QStringList kCategories = {
    QStringLiteral("西成药·抗生素"),
    QStringLiteral("西成药·输液"),
    QStringLiteral("西成药·心血管"),
    QStringLiteral("西成药·呼吸"),
    QStringLiteral("西成药·消化"),
    QStringLiteral("西成药·神经"),
    QStringLiteral("西成药·内分泌"),
    QStringLiteral("西成药·解热镇痛"),
    QStringLiteral("西成药·维生素激素"),
    QStringLiteral("西成药·外用"),
    QStringLiteral("西成药·中成药"),
    QStringLiteral("西成药·其他"),
    QStringLiteral("中药"),
    QStringLiteral("收费项目"),
    QStringLiteral("用法"),
};

// The unit items, in this order; ShowSelectedDrug passes 13, this list's length, as the count of
// 组合框_danwei's own items, so a unit added here changes that number too.
const QStringList kUnits = {
    QStringLiteral("片"), QStringLiteral("粒"), QStringLiteral("支"), QStringLiteral("瓶"),
    QStringLiteral("袋"), QStringLiteral("包"), QStringLiteral("贴"), QStringLiteral("盒"),
    QStringLiteral("g"),  QStringLiteral("枚"), QStringLiteral("条"), QStringLiteral("个"),
    QStringLiteral("次"),
};

} // namespace

using namespace Controls;

void MedicineWindow::createControls() {
    // A 12-pixel font named 宋体 for the window; the rectangles below are pixel positions and sizes
    // as x, y, width, height.
    setFont(pixelFont(QStringLiteral("宋体"), 12));

    标签1 = label(this, u"标签1", {24, 24, 112, 24}, QStringLiteral("输入拼音或中文查询"));
    编辑框_查询 = editBox(this, u"编辑框_查询", {154, 21, 150, 28});
    单选框_西成药 =
        radioButton(this, u"单选框_西成药", {314, 24, 72, 24}, QStringLiteral("西成药"));
    单选框_中药 = radioButton(this, u"单选框_中药", {402, 24, 64, 24}, QStringLiteral("中药"));
    单选框_收费项目 =
        radioButton(this, u"单选框_收费项目", {474, 24, 96, 24}, QStringLiteral("收费项目"));
    单选框_用法 = radioButton(this, u"单选框_用法", {578, 24, 64, 24}, QStringLiteral("用法"));
    // Index 0, 西成药·全部, is followed by the 15 categories, so item i+1 is category i; MedicineSearch
    // reads index 0 as every 西成药 category.
    组合框_查 = comboBox(this, u"组合框_查", {658, 24, 120, 20},
                         QStringList{QStringLiteral("西成药·全部")} + kCategories, 0);

    // The seven columns follow the order of kDrugColumns, and ShowSelectedDrug reads cells 0 to 4
    // and 6 back into the edit fields by these positions.
    超级列表框1 = place(new ReportList({{QStringLiteral("药物名称"), 350},
                                        {QStringLiteral("用法用量"), 150},
                                        {QStringLiteral("单位"), 50},
                                        {QStringLiteral("单价"), 80, ReportColumn::Number},
                                        {QStringLiteral("斗位"), 50},
                                        {QStringLiteral("拼音"), 100},
                                        {QStringLiteral("分类"), 150}},
                                       this),
                        u"超级列表框1", {12, 64, 1268, 520});
    // CustomContextMenu makes a right click emit customContextMenuRequested instead of showing a
    // default menu; setupActions connects that signal to showGridMenu.
    超级列表框1->setContextMenuPolicy(Qt::CustomContextMenu);
    菜单1 = new QMenu(this);
    菜单1->setObjectName(QStringLiteral("菜单1"));
    // setupActions takes the actions by position, 0 for this one and 1 for the next, so their
    // order matters.
    菜单1->addAction(QStringLiteral("修改"))->setObjectName(QStringLiteral("菜单1_修改"));
    菜单1->addAction(QStringLiteral("删除"))->setObjectName(QStringLiteral("菜单1_删除"));

    标签2 = label(this, u"标签2", {24, 652, 64, 24}, QStringLiteral("名  称"));
    编辑框_name = editBox(this, u"编辑框_name", {104, 652, 144, 24});
    // Holds the pack size, stored after the name and one blank.
    编辑框_liang = editBox(this, u"编辑框_liang", {258, 652, 88, 24});
    标签4 = label(this, u"标签4", {378, 652, 32, 24}, QStringLiteral("单位"));
    组合框_danwei = comboBox(this, u"组合框_danwei", {418, 654, 88, 20}, kUnits, 0);
    标签21 = label(this, u"标签21", {519, 652, 32, 24}, QStringLiteral("单价"));
    编辑框_danjia = editBox(this, u"编辑框_danjia", {558, 652, 40, 24});
    标签5 = label(this, u"标签5", {604, 652, 32, 24}, QStringLiteral("斗位"));
    编辑框_douwei = editBox(this, u"编辑框_douwei", {643, 652, 72, 24});
    标签3 = label(this, u"标签3", {24, 693, 32, 24}, QStringLiteral("用法"));
    编辑框_yongfa = editBox(this, u"编辑框_yongfa", {70, 693, 242, 24});
    标签6 = label(this, u"标签6", {344, 693, 32, 24}, QStringLiteral("拼音"));
    编辑框_ping = editBox(this, u"编辑框_ping", {384, 693, 88, 24});
    标签7 = label(this, u"标签7", {485, 693, 32, 24}, QStringLiteral("分类"));
    // Starts at index 1, the second category; its items are kCategories, whose 15 entries
    // ShowSelectedDrug counts as this box's own.
    组合框_fenlei = comboBox(this, u"组合框_fenlei", {520, 693, 152, 20}, kCategories, 1);

    按钮_帮助 = button(this, u"按钮_帮助", {32, 736, 120, 32}, QStringLiteral("药物维护帮助"));
    按钮_添加 = button(this, u"按钮_添加", {160, 736, 80, 32}, QStringLiteral("添 加"));
    按钮_修改 = button(this, u"按钮_修改", {248, 736, 80, 32}, QStringLiteral("修改"));
    按钮_删除 = button(this, u"按钮_删除", {344, 736, 80, 32}, QStringLiteral("删 除"));
    按钮_导出 = button(this, u"按钮_导出", {448, 736, 112, 32}, QStringLiteral("导出到Excel"));
    按钮_导入 = button(this, u"按钮_导入", {575, 736, 80, 32}, QStringLiteral("导入"));
    按钮_清空 = button(this, u"按钮_清空", {665, 736, 80, 32}, QStringLiteral("清空"));

    // A boxed frame drawn around the symbol labels below.
    标签8 = label(this, u"标签8", {1000, 592, 280, 168}, QString());
    标签8->setFrameShape(QFrame::Box);
    标签20 =
        label(this, u"标签20", {1005, 595, 200, 24}, QStringLiteral("鼠标点击快速插入常用符号"));
    // Two rows of five square labels, the wide usage text under them.
    const char *const captions[] = {"mg", "g", "ml", "x", "粒", "片", "盒", "包", "支", "瓶"};
    for (int i = 0; i < 10; ++i) {
        // Five to a row, 56 pixels apart from x 1009, the first five at y 624 and the rest at 679;
        // for example i = 7 sits at x 1121, y 679.
        const QRect at(1009 + 56 * (i % 5), i < 5 ? 624 : 679, 35, 35);
        // Left unnamed here; the loop below names each symbol label.
        符号标签[i] = label(this, u"", at, QString::fromUtf8(captions[i]));
    }
    // The eleventh label, wider, holds a whole usage line.
    符号标签[10] = label(this, u"", {1009, 733, 184, 24}, QStringLiteral("2粒 每日3次 口服"));
    for (int i = 0; i < 11; ++i) {
        QLabel *symbol = 符号标签[i];
        // Names run from 标签9 to 标签19, i = 0 giving 标签9.
        symbol->setObjectName(QStringLiteral("标签%1").arg(9 + i));
        symbol->setFrameShape(QFrame::Panel);
        symbol->setAlignment(Qt::AlignCenter);
    }
}
