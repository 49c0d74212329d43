// SPDX-License-Identifier: MIT
// The pick lists on bare fields, without the desk: where the list opens, the keys that move,
// take and close it, and past names that cannot be read.
#include "clinic/data/connection.h"
#include "clinic/desk/desk_catalogue.h"
#include "clinic/desk/desk_pick_lists.h"
#include "clinic/desk/item_list_box.h"
#include "tests/support/list_items.h"

#include <QLineEdit>
#include <QTest>

namespace {

// A sheet with a department field, a field right below it and one beside it, and the list.
struct Sheet {
    QWidget sheet;
    QLineEdit *department = field(QRect(10, 10, 100, 20));
    QLineEdit *below = field(QRect(10, 40, 100, 20));
    QLineEdit *beside = field(QRect(200, 40, 100, 20));
    QLineEdit *name = field(QRect(200, 10, 100, 20));
    ItemListBox *list = new ItemListBox(&sheet);
    Connection connection; // the departments are the program's own: never opened
    DeskCatalogue catalogue{connection};
    bool pastNamesRead = true;
    DeskPickLists *pickLists = nullptr;

    Sheet() {
        sheet.resize(400, 300);
        list->setGeometry(0, 0, 80, 120);
        list->hide();
        pickLists =
            new DeskPickLists({list, &sheet, {department, below, beside, name}}, catalogue, [this] {
                if (pastNamesRead)
                    list->setItems({QStringLiteral("张三")});
                return pastNamesRead;
            });
        pickLists->attach(department, DeskPickLists::Source::Departments);
        pickLists->attach(name, DeskPickLists::Source::PastNames);
        sheet.show();
    }
    QLineEdit *field(const QRect &at) {
        auto *box = new QLineEdit(&sheet);
        box->setGeometry(at);
        return box;
    }
};

} // namespace

class TestDeskPickLists : public QObject {
    Q_OBJECT

private slots:
    // As wide as its field, below it and below the field under it, which stays in sight.
    void opensUnderItsFieldWithoutCoveringAnother() {
        Sheet s;
        QTest::keyClick(s.department, Qt::Key_Down);
        QVERIFY(s.list->isVisible());
        QCOMPARE(s.pickLists->target(), s.department);
        QCOMPARE(s.list->geometry(), QRect(10, 60, 100, 120));
        QCOMPARE(itemsOf(s.list).first(), QStringLiteral("内科"));
    }

    void keysMoveTakeAndClose_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("open");
        QTest::newRow("down, return")
            << QList<int>{Qt::Key_Down, Qt::Key_Return} << "内科" << false;
        QTest::newRow("down twice, return")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "外科" << false;
        QTest::newRow("down, escape")
            << QList<int>{Qt::Key_Down, Qt::Key_Escape} << "原有" << false;
        QTest::newRow("down, up") << QList<int>{Qt::Key_Down, Qt::Key_Up} << "原有" << true;
    }
    void keysMoveTakeAndClose() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, typed);
        QFETCH(bool, open);
        Sheet s;
        s.department->setText(QStringLiteral("原有"));
        QTest::keyClick(s.department, Qt::Key_Down); // opens
        for (int key : keys)
            QTest::keyClick(s.department, Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(s.department->text(), typed);
        QCOMPARE(s.list->isVisible(), open);
    }

    // Past names that cannot be read leave the list closed and its field as it was.
    void unreadPastNamesOpenNothing() {
        Sheet s;
        s.pastNamesRead = false;
        QTest::keyClick(s.name, Qt::Key_Down);
        QVERIFY(!s.list->isVisible());
        QCOMPARE(s.pickLists->target(), nullptr);
        s.pastNamesRead = true;
        QTest::keyClick(s.name, Qt::Key_Down);
        QVERIFY(s.list->isVisible());
        QCOMPARE(s.pickLists->target(), s.name);
    }
};

QTEST_MAIN(TestDeskPickLists)
#include "test_desk_pick_lists.moc"
