// SPDX-License-Identifier: MIT
// The templates window's controls: the tab control and, on its three pages, the controls at
// their places in the tab control's coordinates, with their captions and items.
#include "clinic/desk/item_list_box.h"
#include "clinic/records/template_window.h"
#include "clinic/ui/control_factory.h"
#include "clinic/ui/tab_control.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Controls;

// The window's font is set before any control is created, so the controls made afterwards start
// with it. The pages are added in the order templates, addresses, diagnoses, which gives them
// indexes 0, 1 and 2. setCurrentIndex(0) opens the window on the templates page.
void TemplateWindow::createControls() {
    setFont(pixelFont(QStringLiteral("宋体"), 14));
    选择夹 = new TabControl(this);
    选择夹->setObjectName(QStringLiteral("选择夹"));
    选择夹->setGeometry(16, 16, 1280, 776);
    createTemplatePage();
    createAddressPage();
    createDiagnosisPage();
    选择夹->setCurrentIndex(0);
}

// Every place is given in the tab control's coordinates and converted by tabs->onPage. The page is
// taken from 选择夹 before the controls are made, because each of them needs it as parent.
void TemplateWindow::createTemplatePage() {
    const TabControl *tabs = 选择夹;
    QWidget *page = 选择夹->addPage(QStringLiteral("模板管理"));
    列表框_组套 = place(new ItemListBox(page), u"列表框_组套", tabs->onPage({8, 48, 360, 712}));
    // The first item, 请选择, comes before the three template kinds. The kinds therefore sit at
    // indexes 1 to 3.
    组合框_模板类型 = comboBox(page, u"组合框_模板类型", tabs->onPage({400, 56, 120, 24}),
                               {QStringLiteral("请选择"), QStringLiteral("个人组套"),
                                QStringLiteral("中药方剂"), QStringLiteral("病例模板")});
    标签1 = label(page, u"标签1", tabs->onPage({536, 56, 40, 24}), QStringLiteral("名称"));
    编辑框_名称 = editBox(page, u"编辑框_名称", tabs->onPage({584, 56, 304, 24}));
    编辑框_内容 =
        place(new QPlainTextEdit(page), u"编辑框_内容", tabs->onPage({400, 88, 824, 590}));
    按钮_插入模板 =
        button(page, u"按钮_插入模板", tabs->onPage({512, 688, 150, 40}), QStringLiteral("添加"));
    按钮_修改 =
        button(page, u"按钮_修改", tabs->onPage({674, 688, 150, 40}), QStringLiteral("修改"));
    按钮_删除 =
        button(page, u"按钮_删除", tabs->onPage({836, 688, 150, 40}), QStringLiteral("删除"));
    按钮8 = button(page, u"按钮8", tabs->onPage({1000, 688, 150, 40}), QStringLiteral("关闭"));
}

// The address list fills most of the page, and the edit box and its three buttons stand in one row
// below it.
void TemplateWindow::createAddressPage() {
    const TabControl *tabs = 选择夹;
    QWidget *page = 选择夹->addPage(QStringLiteral("常用地址维护"));
    列表框_常用地址 =
        place(new ItemListBox(page), u"列表框_常用地址", tabs->onPage({8, 48, 1232, 592}));
    标签12 = label(page, u"标签12", tabs->onPage({40, 680, 40, 24}), QStringLiteral("地址"));
    编辑框_地址 = editBox(page, u"编辑框_地址", tabs->onPage({80, 677, 328, 32}));
    按钮5添加地址 =
        button(page, u"按钮5添加地址", tabs->onPage({432, 675, 80, 32}), QStringLiteral("添加"));
    按钮1修改地址 =
        button(page, u"按钮1修改地址", tabs->onPage({520, 675, 80, 32}), QStringLiteral("修改"));
    按钮2删除地址 =
        button(page, u"按钮2删除地址", tabs->onPage({616, 675, 80, 32}), QStringLiteral("删除"));
}

// The diagnosis list keeps the left side of the page. The name box and its add, modify and delete
// buttons stand to its right, in two rows.
void TemplateWindow::createDiagnosisPage() {
    const TabControl *tabs = 选择夹;
    QWidget *page = 选择夹->addPage(QStringLiteral("诊断名称维护"));
    列表框_诊断 = place(new ItemListBox(page), u"列表框_诊断", tabs->onPage({8, 48, 344, 680}));
    标签2 = label(page, u"标签2", tabs->onPage({392, 176, 80, 24}), QStringLiteral("诊断名称"));
    编辑框_诊断名称 = editBox(page, u"编辑框_诊断名称", tabs->onPage({476, 173, 196, 32}));
    按钮3添加诊断 =
        button(page, u"按钮3添加诊断", tabs->onPage({392, 228, 80, 32}), QStringLiteral("添加"));
    按钮4修改诊断 =
        button(page, u"按钮4修改诊断", tabs->onPage({480, 228, 80, 32}), QStringLiteral("修改"));
    按钮9删除诊断 =
        button(page, u"按钮9删除诊断", tabs->onPage({576, 228, 80, 32}), QStringLiteral("删除"));
}
