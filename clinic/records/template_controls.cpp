// SPDX-License-Identifier: MIT
// The templates window's controls: the tab control and, on its three pages, the controls at
// their places in the tab control's coordinates, with their captions and items.
#include "clinic/records/template_window.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/tab_control.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

template <typename Control>
Control *make(const TabControl *tabs, Control *control, const char16_t *name, QRect geometry) {
    control->setObjectName(QString::fromUtf16(name));
    tabs->place(control, geometry);
    return control;
}

QLabel *label(const TabControl *tabs, QWidget *page, const char16_t *name, QRect geometry,
              const QString &caption) {
    auto *result = make(tabs, new QLabel(caption, page), name, geometry);
    result->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return result;
}

QPushButton *button(const TabControl *tabs, QWidget *page, const char16_t *name, QRect geometry,
                    const QString &caption) {
    return make(tabs, new QPushButton(caption, page), name, geometry);
}

} // namespace

void TemplateWindow::createControls() {
    QFont face(QStringLiteral("宋体"));
    face.setPixelSize(14);
    setFont(face);
    选择夹 = new TabControl(this);
    选择夹->setObjectName(QStringLiteral("选择夹"));
    选择夹->setGeometry(16, 16, 1280, 776);
    createTemplatePage();
    createAddressPage();
    createDiagnosisPage();
    选择夹->setCurrentIndex(0);
}

void TemplateWindow::createTemplatePage() {
    const TabControl *tabs = 选择夹;
    QWidget *page = 选择夹->addPage(QStringLiteral("模板管理"));
    列表框_组套 = make(tabs, new ItemListBox(page), u"列表框_组套", {8, 48, 360, 712});
    组合框_模板类型 = make(tabs, new QComboBox(page), u"组合框_模板类型", {400, 56, 120, 24});
    组合框_模板类型->addItems({QStringLiteral("请选择"), QStringLiteral("个人组套"),
                               QStringLiteral("中药方剂"), QStringLiteral("病例模板")});
    组合框_模板类型->setCurrentIndex(0);
    标签1 = label(tabs, page, u"标签1", {536, 56, 40, 24}, QStringLiteral("名称"));
    编辑框_名称 = make(tabs, new QLineEdit(page), u"编辑框_名称", {584, 56, 304, 24});
    编辑框_内容 = make(tabs, new QPlainTextEdit(page), u"编辑框_内容", {400, 88, 824, 590});
    按钮_插入模板 =
        button(tabs, page, u"按钮_插入模板", {512, 688, 150, 40}, QStringLiteral("添加"));
    按钮_修改 = button(tabs, page, u"按钮_修改", {674, 688, 150, 40}, QStringLiteral("修改"));
    按钮_删除 = button(tabs, page, u"按钮_删除", {836, 688, 150, 40}, QStringLiteral("删除"));
    按钮8 = button(tabs, page, u"按钮8", {1000, 688, 150, 40}, QStringLiteral("关闭"));
}

void TemplateWindow::createAddressPage() {
    const TabControl *tabs = 选择夹;
    QWidget *page = 选择夹->addPage(QStringLiteral("常用地址维护"));
    列表框_常用地址 = make(tabs, new ItemListBox(page), u"列表框_常用地址", {8, 48, 1232, 592});
    标签12 = label(tabs, page, u"标签12", {40, 680, 40, 24}, QStringLiteral("地址"));
    编辑框_地址 = make(tabs, new QLineEdit(page), u"编辑框_地址", {80, 677, 328, 32});
    按钮5添加地址 =
        button(tabs, page, u"按钮5添加地址", {432, 675, 80, 32}, QStringLiteral("添加"));
    按钮1修改地址 =
        button(tabs, page, u"按钮1修改地址", {520, 675, 80, 32}, QStringLiteral("修改"));
    按钮2删除地址 =
        button(tabs, page, u"按钮2删除地址", {616, 675, 80, 32}, QStringLiteral("删除"));
}

void TemplateWindow::createDiagnosisPage() {
    const TabControl *tabs = 选择夹;
    QWidget *page = 选择夹->addPage(QStringLiteral("诊断名称维护"));
    列表框_诊断 = make(tabs, new ItemListBox(page), u"列表框_诊断", {8, 48, 344, 680});
    标签2 = label(tabs, page, u"标签2", {392, 176, 80, 24}, QStringLiteral("诊断名称"));
    编辑框_诊断名称 = make(tabs, new QLineEdit(page), u"编辑框_诊断名称", {476, 173, 196, 32});
    按钮3添加诊断 =
        button(tabs, page, u"按钮3添加诊断", {392, 228, 80, 32}, QStringLiteral("添加"));
    按钮4修改诊断 =
        button(tabs, page, u"按钮4修改诊断", {480, 228, 80, 32}, QStringLiteral("修改"));
    按钮9删除诊断 =
        button(tabs, page, u"按钮9删除诊断", {576, 228, 80, 32}, QStringLiteral("删除"));
}
