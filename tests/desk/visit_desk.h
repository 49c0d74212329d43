// SPDX-License-Identifier: MIT
// A prescription desk over visits of the test's own, with the controls of the visit list,
// the patient form and the visit buttons found by name.
#pragma once

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/ui/app_globals.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/report_list.h"
#include "tests/support/calendar_clicks.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/item_list_clicks.h"
#include "tests/support/typing.h"
#include "tests/support/window_controls.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using VisitRecord = QMap<QString, QString>;

// Builds a prescription desk on a ClinicFixture after replacing the 门诊日志 rows with the test's own
// visits and adding priced medicines to yaopin. The constructor fills the tables before it opens
// the PrescriptionWindow, so the window starts with those rows. It then looks up the visit and
// billing lists, the two text edits and the two calendars by object name into its pointer fields.
// The helpers drive these controls as a user would, with mouse clicks, double-clicks and typing.
// They read results back either from the visit list's cells or from the stored rows through the
// fixture's connection. A failed QVERIFY returns from the constructor early, leaving ready false
// and later pointers null, so tests should check ready first.
struct StoredVisit {
    StoredVisit(QString name, QString date, QString settled = QStringLiteral("未结算"),
                QString total = {})
        : name(std::move(name)), date(std::move(date)), settled(std::move(settled)),
          total(std::move(total)) {}
    QString name;
    QString date;
    QString settled;
    QString total;
};

struct PricedMedicine {
    QString name;
    QString price;
};

class VisitDesk {
public:
    VisitDesk(const QList<StoredVisit> &stored = {}, const QList<PricedMedicine> &medicines = {}) {
        // Every check below returns from the constructor on failure, which is why ready is only
        // set at the end.
        QVERIFY(f.databaseOpened);
        // The table is emptied first, so only the visits given here, or added later with
        // storeNumberedVisits, exist.
        QVERIFY(db().execute(QStringLiteral("delete from 门诊日志")));
        // Each visit gets fixed sex and age and the content "处方 " followed by its name, so a test
        // can tell rows apart by content as well as by name.
        for (const StoredVisit &v : stored)
            QVERIFY2(db().execute(
                         QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,就诊日期,"
                                        "是否结算,总价,内容) values (?,'男','30',?,?,?,?)"),
                         {v.name, v.date, v.settled, v.total, QStringLiteral("处方 ") + v.name}),
                     qPrintable(db().lastError()));
        // Each medicine is stored with the unit, the field set to 'A1' and the class fixed; only
        // its name and price vary.
        for (const PricedMedicine &m : medicines)
            QVERIFY(db().execute(QStringLiteral("insert into yaopin (yaoname,yongfa,danwei,danjia,"
                                                "douwei,fenlei) values (?,'','盒',?,'A1','其他')"),
                                 {m.name, m.price}));
        // The window is opened only after the inserts, so its lists are filled from the rows
        // above.
        w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        QVERIFY(w);
        // The main window is activated before any control is looked up, so that the later key and
        // mouse events reach the desk.
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        visits = w->findChild<ReportList *>(QStringLiteral("超级列表框_门诊日志"));
        billing = w->findChild<ReportList *>(QStringLiteral("超级列表框_结算"));
        prescription = w->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_处方"));
        card = w->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_注射卡"));
        calendar1 = w->findChild<QCalendarWidget *>(QStringLiteral("月历1"));
        calendar2 = w->findChild<QCalendarWidget *>(QStringLiteral("月历2"));
        QVERIFY(visits && billing && prescription && card && calendar1 && calendar2);
        ready = true;
    }

    Connection &db() { return f.main.数据库连接1; }
    // `count` visits stored at once, with numbered names over 10 to 31 May 2018.
    void storeNumberedVisits(int count) {
        // Numbers i from 1 to count with a recursive query and inserts one unsettled visit per
        // number in a single statement. Each name is one character chosen by i % 6 followed by i,
        // so names never repeat. The day is i % 22 + 10: i = 1 gives 2018-05-11, i = 21 gives
        // 2018-05-31 and i = 22 wraps back to 2018-05-10. Days stay in 10 to 31, so they are
        // always two digits.
        QVERIFY(db().execute(
            QStringLiteral(
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                "insert into 门诊日志 (姓名,性别,年龄,就诊日期,是否结算,内容) "
                "select substr('王李张刘陈杨', i % 6 + 1, 1) || i, '男', '30', "
                "'2018-05-' || (i % 22 + 10), '未结算', '处方' from n"),
            {count}));
    }
    QLineEdit *edit(const QString &name) const { return w->findChild<QLineEdit *>(name); }
    QPushButton *button(const QString &name) const { return w->findChild<QPushButton *>(name); }
    void click(const QString &buttonName) const { clickButton(w, buttonName); }

    static void type(QWidget *widget, const QString &text) { TypeText(widget, text); }
    static void replaceText(QLineEdit *box, const QString &text) { ReplaceText(box, text); }

    // Clicks a row of the visit list with the mouse.
    void clickVisit(int row) const {
        // Scrolling the row into view first matters, because visualRect of a row outside the
        // viewport would put the click somewhere else.
        const QModelIndex index = visits->model()->index(row, 0);
        visits->scrollTo(index);
        QTest::mouseClick(visits->viewport(), Qt::LeftButton, {},
                          visits->visualRect(index).center());
    }
    QStringList listedNames() const { return column(0); }

    // Double-clicks a medicine of the pick list, as a user picks it.
    bool pickMedicine(const QString &name) const {
        return doubleClickItem(w->findChild<ItemListBox *>(QStringLiteral("列表框_药品")), name);
    }
    QStringList column(int c) const {
        QStringList cells;
        // Reads the list's cells row by row, so the order is the list's current display order.
        for (int row = 0; row < visits->rowCount(); ++row)
            cells << visits->cell(row, c);
        return cells;
    }

    // Every stored visit, oldest first.
    QList<VisitRecord> storedVisits() {
        Recordset rs;
        rs.bind(&db());
        // Ordering by ID returns the rows in the order they were inserted.
        rs.open(QStringLiteral("select * from 门诊日志 order by ID"), Recordset::SelectStatement);
        QList<VisitRecord> all;
        for (rs.first(); !rs.endReached(); rs.next()) {
            VisitRecord record;
            // Each listed column is copied as text into a map keyed by the column name, so records
            // compare as plain string maps.
            for (const char *column : {"ID", "姓名", "性别", "年龄", "科别", "电话", "住址", "主诉",
                                       "诊断", "过敏史", "内容", "就诊日期", "是否结算", "总价"})
                record[QString::fromUtf8(column)] = rs.text(QString::fromUtf8(column));
            all << record;
        }
        return all;
    }

    // Fills the patient form as a user types it.
    void fillForm(const VisitRecord &values) {
        // QMap iterates in key order, so the fields are filled in sorted-name order and not in the
        // order the caller wrote them. The key 编辑框_处方 is typed into the plain-text edit after it
        // is cleared and focused. Every other key must name a QLineEdit of the window.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key() == QStringLiteral("编辑框_处方")) {
                prescription->clear();
                prescription->setFocus();
                type(prescription, it.value());
            } else {
                replaceText(edit(it.key()), it.value());
            }
        }
    }

    // A member fixture is built before the constructor body runs and lives as long as the desk,
    // together with the window it opens.
    ClinicFixture f;
    PrescriptionWindow *w = nullptr;
    ReportList *visits = nullptr;
    ReportList *billing = nullptr;
    QPlainTextEdit *prescription = nullptr;
    QPlainTextEdit *card = nullptr;
    QCalendarWidget *calendar1 = nullptr;
    QCalendarWidget *calendar2 = nullptr;
    bool ready = false; // every step of the set-up passed
};
