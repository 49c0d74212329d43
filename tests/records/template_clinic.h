// SPDX-License-Identifier: MIT
// The templates window over templates, addresses and diagnosis names of the test's own, with
// the user's actions on its controls.
#pragma once

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/item_list_box.h"
#include "clinic/records/template_window.h"
#include "clinic/ui/app_globals.h"
#include "clinic/ui/tab_control.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/list_items.h"
#include "tests/support/typing.h"
#include "tests/support/window_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using Row = QMap<QString, QString>;

// One row for 个人组套, written before the window opens; pinyin defaults to empty and is stored
// exactly as given.
struct StoredTemplate {
    StoredTemplate(QString name, QString content, QString type, QString pinyin = {})
        : name(std::move(name)), content(std::move(content)), type(std::move(type)),
          pinyin(std::move(pinyin)) {}
    QString name;
    QString content;
    QString type;
    QString pinyin;
};

// Empties three tables, fills them with the test's own rows, opens the template window and waits
// until the main window is active. Because a failing QVERIFY returns from the constructor early,
// ready becomes true only when every step passed.
class TemplateClinic {
public:
    explicit TemplateClinic(const QList<StoredTemplate> &templates = {},
                            const QStringList &addresses = {}, const QStringList &diagnoses = {}) {
        QVERIFY(f.databaseOpened);
        // All three tables are emptied first, so rows left over from other tests never show in the
        // window.
        for (const char *table : {"个人组套", "常用地址", "诊断名称"})
            QVERIFY(db().execute(QStringLiteral("delete from ") + QString::fromUtf8(table)));
        for (const StoredTemplate &t : templates)
            QVERIFY(db().execute(
                QStringLiteral("insert into 个人组套 (名称,拼音,内容,类型) values (?,?,?,?)"),
                {t.name, t.pinyin, t.content, t.type}));
        for (const QString &address : addresses)
            QVERIFY(
                db().execute(QStringLiteral("insert into 常用地址 (地址) values (?)"), {address}));
        for (const QString &diagnosis : diagnoses)
            QVERIFY(db().execute(QStringLiteral("insert into 诊断名称 (诊断名称) values (?)"),
                                 {diagnosis}));
        // The window is opened only after the rows are inserted, so it reads them when it first
        // loads.
        w = f.open<TemplateWindow>(WorkWindowKind::Template);
        QVERIFY(w);
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        ready = true;
    }

    Connection &db() { return f.main.数据库连接1; }
    // Finds the window's child control by object name; the leading :: calls the free helper of
    // that name rather than this member.
    template <typename T> T *control(const QString &name) const { return ::control<T>(w, name); }
    QLineEdit *edit(const QString &name) const { return control<QLineEdit>(name); }
    ItemListBox *list(const QString &name) const { return control<ItemListBox>(name); }
    QComboBox *typeBox() const { return control<QComboBox>(QStringLiteral("组合框_模板类型")); }
    QPlainTextEdit *contentBox() const {
        return control<QPlainTextEdit>(QStringLiteral("编辑框_内容"));
    }
    QLineEdit *nameBox() const { return edit(QStringLiteral("编辑框_名称")); }
    ItemListBox *templateList() const { return list(QStringLiteral("列表框_组套")); }

    void click(const QString &buttonName) const { clickButton(w, buttonName); }
    // Clicks the tab with the given index, as a user does.
    void clickTab(int index) const {
        QTabBar *bar = w->选择夹->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // Picks a type from the combo box with the keyboard.
    void chooseType(const QString &type) const {
        QComboBox *box = typeBox();
        box->setFocus();
        // Home moves to the first item, then Down steps forward until the text matches or the last
        // item is reached. The QCOMPARE fails the test when the box has no such type.
        QTest::keyClick(box, Qt::Key_Home);
        while (box->currentText() != type && box->currentIndex() < box->count() - 1)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), type);
    }
    // Clicks the list's item with the given row.
    static void clickItem(ItemListBox *list, int row) {
        const QModelIndex index = list->model()->index(row, 0);
        // Scrolling first puts the item inside the viewport, so the centre of its visual rectangle
        // is a point the click can actually reach.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    // The list's item texts in display order.
    static QStringList texts(const ItemListBox *list) { return itemsOf(list); }

    // Types text key by key, as an input method commits Chinese characters; '\n' is Return.
    static void type(QWidget *widget, const QString &text) {
        widget->setFocus();
        TypeText(widget, text);
    }
    static void replaceText(QLineEdit *box, const QString &text) { ReplaceText(box, text); }
    void replaceContent(const QString &text) const {
        // Clearing first means the typed text replaces the content instead of being added to it.
        contentBox()->clear();
        type(contentBox(), text);
    }

    // Every row of the table, oldest first, with the given columns.
    QList<Row> stored(const QString &table, const QStringList &columns) {
        // A fresh Recordset bound to the same connection, closed when it goes out of scope.
        Recordset rs;
        rs.bind(&db());
        rs.open(QStringLiteral("select * from ") + table + QStringLiteral(" order by ID"),
                Recordset::SelectStatement);
        QList<Row> rows;
        for (rs.first(); !rs.endReached(); rs.next()) {
            Row row;
            for (const QString &column : columns)
                row[column] = rs.text(column);
            rows << row;
        }
        return rows;
    }
    QList<Row> storedTemplates() {
        // ID is included so tests can tell rows with equal values apart and see which row was
        // changed or added.
        return stored(QStringLiteral("个人组套"),
                      {QStringLiteral("ID"), QStringLiteral("名称"), QStringLiteral("拼音"),
                       QStringLiteral("内容"), QStringLiteral("类型")});
    }

    ClinicFixture f;
    TemplateWindow *w = nullptr;
    bool ready = false;
};
