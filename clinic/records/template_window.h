// SPDX-License-Identifier: MIT
// Templates and the two lookup lists (addresses, diagnosis names), one tab each.
#pragma once

#include "clinic/ui/work_window.h"

#include <QVariantList>

#include <memory>

class ItemListBox;
class LookupList;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TabControl;

// Every control is a public member named like its objectName. List boxes are ItemListBox
// (clinic/ui/item_list_box.h): item text the row's name, item value its ID.
class TemplateWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit TemplateWindow(WorkWindowHost &host);
    ~TemplateWindow() override;

    // Refills 列表框_组套 with the templates of the type chosen in 组合框_模板类型 ("请选择":
    // all of them).
    void ReloadTemplateList();
    void ReloadAddressList();
    void ReloadDiagnosisList();

    // Tab 0. A refused or failed add or modify leaves the name and content boxes as they
    // were; a success empties them.
    void ShowTemplate(int row);
    void AddTemplate();
    void ModifyTemplate();
    void DeleteTemplate();

    TabControl *选择夹 = nullptr;

    // Tab 0 "模板管理".
    ItemListBox *列表框_组套 = nullptr;
    QComboBox *组合框_模板类型 = nullptr;
    QLabel *标签1 = nullptr;
    QLineEdit *编辑框_名称 = nullptr;
    QPlainTextEdit *编辑框_内容 = nullptr;
    QPushButton *按钮_插入模板 = nullptr;
    QPushButton *按钮_修改 = nullptr;
    QPushButton *按钮_删除 = nullptr;
    QPushButton *按钮8 = nullptr; // "关闭"

    // Tab 1 "常用地址维护".
    ItemListBox *列表框_常用地址 = nullptr;
    QLabel *标签12 = nullptr;
    QLineEdit *编辑框_地址 = nullptr;
    QPushButton *按钮5添加地址 = nullptr;
    QPushButton *按钮1修改地址 = nullptr;
    QPushButton *按钮2删除地址 = nullptr;

    // Tab 2 "诊断名称维护".
    ItemListBox *列表框_诊断 = nullptr;
    QLabel *标签2 = nullptr;
    QLineEdit *编辑框_诊断名称 = nullptr;
    QPushButton *按钮3添加诊断 = nullptr;
    QPushButton *按钮4修改诊断 = nullptr;
    QPushButton *按钮9删除诊断 = nullptr;

private:
    void createControls();
    void createTemplatePage();
    void createAddressPage();
    void createDiagnosisPage();
    void ReloadCurrentTab(int index);
    // Runs a template statement: on success the list is reloaded, the message shown and
    // both boxes emptied; on failure only the failure message and its reason are shown.
    void changeTemplates(const QString &sql, const QVariantList &values, const QString &success,
                         const QString &failure);
    // The selected template's ID, or 0 after telling the user to select one.
    qint64 selectedTemplateId();

    // Why the selected template's content could not be read; empty once it was.
    QString m_unreadContent;
    std::unique_ptr<LookupList> m_addresses;
    std::unique_ptr<LookupList> m_diagnoses;
};
