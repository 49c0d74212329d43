// SPDX-License-Identifier: MIT
// The templates window's creation, its lists and the template operations.
#include "clinic/records/template_window.h"

#include "clinic/billing/prescription_text.h"
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/platform/dialogs.h"
#include "clinic/records/lookup_list.h"
#include "clinic/ui/app_globals.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/tab_control.h"
#include "clinic/util/delay_with_messages.h"
#include "clinic/util/flash_window_frame.h"
#include "clinic/util/pinyin.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

// The controls are created before the two LookupList objects take them. Both lists share 数据库连接1
// and 记录集1 with the template operations, and every method here closes 记录集1 before it returns.
TemplateWindow::TemplateWindow(WorkWindowHost &host) : WorkWindow(host) {
    setObjectName(QStringLiteral("TemplateWindow"));
    createControls();
    // The window forwards only reloads to this list. The list gets its own box and its add, modify
    // and delete buttons for table 常用地址, column 地址.
    m_addresses = std::make_unique<LookupList>(
        this, 数据库连接1, 记录集1, LookupTable{QStringLiteral("常用地址"), QStringLiteral("地址")},
        LookupControls{列表框_常用地址, 编辑框_地址, 按钮5添加地址, 按钮1修改地址, 按钮2删除地址});
    m_diagnoses = std::make_unique<LookupList>(
        this, 数据库连接1, 记录集1,
        LookupTable{QStringLiteral("诊断名称"), QStringLiteral("诊断名称")},
        LookupControls{列表框_诊断, 编辑框_诊断名称, 按钮3添加诊断, 按钮4修改诊断, 按钮9删除诊断});
    // Tabs 1 and 2 are not filled at construction; they are filled when they become current. Tab
    // 0's list is filled at the end of the constructor and on every type change.
    connect(选择夹, &QTabWidget::currentChanged, this, &TemplateWindow::ReloadCurrentTab);
    connect(组合框_模板类型, &QComboBox::currentIndexChanged, this,
            &TemplateWindow::ReloadTemplateList);
    connect(列表框_组套, &ItemListBox::selectedRowChanged, this, &TemplateWindow::ShowTemplate);
    connect(按钮_插入模板, &QPushButton::clicked, this, &TemplateWindow::AddTemplate);
    connect(按钮_修改, &QPushButton::clicked, this, &TemplateWindow::ModifyTemplate);
    connect(按钮_删除, &QPushButton::clicked, this, &TemplateWindow::DeleteTemplate);
    connect(按钮8, &QPushButton::clicked, this, &QWidget::close);

    ReloadTemplateList();
    // A non-empty AppGlobals::PendingTemplateText seeds the content box so that an add can store
    // it. An empty one leaves the box empty.
    if (!AppGlobals::PendingTemplateText.isEmpty())
        编辑框_内容->setPlainText(AppGlobals::PendingTemplateText);
}

TemplateWindow::~TemplateWindow() = default;

// Index 0 is not reloaded here, because its list follows type changes and successful changes. Any
// index other than 1 or 2 does nothing.
void TemplateWindow::ReloadCurrentTab(int index) {
    if (index == 1)
        ReloadAddressList();
    else if (index == 2)
        ReloadDiagnosisList();
}

// Only the two columns the list shows are read: template bodies can be long, and the list
// would wait for every one of them.
void TemplateWindow::ReloadTemplateList() {
    // The list is cleared before the query, so a failed open leaves it empty rather than showing
    // rows of the previous type.
    列表框_组套->clear();
    // Index 0 is the "请选择" entry and lists every type. Any other index binds that entry's text,
    // e.g. index 2 binds itemText(2).
    const int type = 组合框_模板类型->currentIndex();
    const bool opened =
        type > 0 ? 记录集1.open(QStringLiteral("select ID,名称 from 个人组套 where 类型 = ?"),
                                Recordset::SelectStatement, {组合框_模板类型->itemText(type)})
                 : 记录集1.open(QStringLiteral("select ID,名称 from 个人组套"),
                                Recordset::SelectStatement);
    if (!opened)
        return;
    // Names and IDs are collected in parallel, so list row i carries the name and the ID of record
    // i. IDs are read as text and converted to qint64.
    const int count = 记录集1.recordCount();
    const int name = 记录集1.columnIndex(u"名称");
    const int id = 记录集1.columnIndex(u"ID");
    QStringList texts;
    QList<qint64> values;
    texts.reserve(count);
    values.reserve(count);
    for (int row = 0; row < count; ++row) {
        texts.append(记录集1.textAt(row, name));
        values.append(记录集1.textAt(row, id).toLongLong());
    }
    // 记录集1 is closed once the rows are copied, because ShowTemplate, the add check and both lookup
    // lists open it again.
    记录集1.close();
    列表框_组套->setItems(std::move(texts), std::move(values));
}

void TemplateWindow::ReloadAddressList() {
    m_addresses->reload();
}

void TemplateWindow::ReloadDiagnosisList() {
    m_diagnoses->reload();
}

// Looked up by name: of several templates with one name, the last row read is shown.
void TemplateWindow::ShowTemplate(int row) {
    // Both boxes and m_unreadContent are reset before the read. After a failed read the name stays
    // shown, the content stays empty, and the reason is kept to block ModifyTemplate.
    编辑框_内容->clear();
    const QString name = 列表框_组套->itemText(row);
    编辑框_名称->setText(name);
    m_unreadContent.clear();
    if (!记录集1.open(QStringLiteral("select 内容 from 个人组套 where 名称 = ?"),
                      Recordset::SelectStatement, {name})) {
        // The empty box is not the template: a modify now would blank the stored one.
        m_unreadContent = 数据库连接1.lastError();
        Dialogs::information(this, QStringLiteral("无法读取模板内容：") + m_unreadContent);
        return;
    }
    QString content;
    // Each matching row overwrites content, so the last one wins. No matching row leaves the
    // content empty.
    for (记录集1.first(); !记录集1.endReached(); 记录集1.next())
        content = 记录集1.text(u"内容");
    记录集1.close();
    编辑框_内容->setPlainText(content);
}

// The checks run in this order: type chosen, name non-empty, converted content non-empty, name
// unused. Each refusal shows a message and returns with both boxes untouched.
void TemplateWindow::AddTemplate() {
    if (组合框_模板类型->currentIndex() == 0) {
        Dialogs::information(this, QStringLiteral("请选择模板类型"));
        // The wait handles events, so the window may be closed meanwhile.
        const QPointer<QComboBox> typeBox = 组合框_模板类型;
        // The 200 ms wait is followed by a flash of the type box's frame, which points the user to
        // it. The QPointer is null if the box was destroyed during the wait.
        DelayWithMessages(200);
        if (typeBox)
            FlashWindowFrame(typeBox);
        return;
    }
    const QString name = 编辑框_名称->text();
    if (name.isEmpty()) {
        Dialogs::information(this, QStringLiteral("请输入名称"));
        return;
    }
    // Emptiness is tested on the text after PrescriptionText::FromEditorText, so editor text that
    // converts to nothing counts as empty.
    const QString content = PrescriptionText::FromEditorText(编辑框_内容->toPlainText());
    if (content.isEmpty()) {
        Dialogs::information(this, QStringLiteral("请输入模板内容"));
        return;
    }
    if (!记录集1.open(QStringLiteral("select ID from 个人组套 where 名称 = ?"),
                      Recordset::SelectStatement, {name})) {
        Dialogs::information(this, QStringLiteral("添加失败：") + 数据库连接1.lastError());
        return;
    }
    // Any row with this name refuses the add, whatever its type. A check that cannot run refuses
    // with the connection's error.
    const bool duplicate = 记录集1.recordCount() != 0;
    记录集1.close();
    if (duplicate) {
        Dialogs::information(this, QStringLiteral("模板名称重复"));
        return;
    }
    // The 拼音 column stores PinyinInitials(name), and 类型 stores the type box's current text.
    changeTemplates(QStringLiteral("INSERT INTO 个人组套 (名称,拼音,内容,类型) VALUES (?,?,?,?)"),
                    {name, PinyinInitials(name), content, 组合框_模板类型->currentText()},
                    QStringLiteral("添加成功"), QStringLiteral("添加失败"));
}

// The update goes by ID, so a rename keeps the same row. Only 名称 and 内容 are written; 类型 and 拼音
// keep their stored values.
void TemplateWindow::ModifyTemplate() {
    const qint64 id = selectedTemplateId();
    if (id == 0)
        return;
    // A non-empty reason means the content box was emptied by a failed read, and writing it would
    // blank the stored content.
    if (!m_unreadContent.isEmpty()) {
        Dialogs::information(this,
                             QStringLiteral("模板内容未能读取，不能修改：") + m_unreadContent);
        return;
    }
    changeTemplates(
        QStringLiteral("update 个人组套 set 名称 = ?,内容 = ? where ID = ?"),
        {编辑框_名称->text(), PrescriptionText::FromEditorText(编辑框_内容->toPlainText()), id},
        QStringLiteral("修改成功"), QStringLiteral("修改失败"));
}

// The delete goes by ID, so only the selected row is removed even when other rows share its name.
void TemplateWindow::DeleteTemplate() {
    const qint64 id = selectedTemplateId();
    if (id == 0)
        return;
    changeTemplates(QStringLiteral("delete from 个人组套 where ID = ?"), {id},
                    QStringLiteral("删除成功"), QStringLiteral("删除失败"));
}

// A negative row means nothing is selected. 0 then stands for "no template" after the message has
// been shown, and every caller tests for it.
qint64 TemplateWindow::selectedTemplateId() {
    const int row = 列表框_组套->selectedRow();
    if (row < 0) {
        Dialogs::information(this, QStringLiteral("请选择模板"));
        return 0;
    }
    return 列表框_组套->itemValue(row);
}

// On failure the message reads failure, a full-width colon, then the engine's reason, e.g.
// 删除失败：<reason>. On success the list is reloaded before the boxes are emptied.
void TemplateWindow::changeTemplates(const QString &sql, const QVariantList &values,
                                     const QString &success, const QString &failure) {
    if (!数据库连接1.execute(sql, values)) {
        Dialogs::information(this, failure + u'：' + 数据库连接1.lastError());
        return;
    }
    ReloadTemplateList();
    Dialogs::information(this, success);
    编辑框_名称->clear();
    编辑框_内容->clear();
}
