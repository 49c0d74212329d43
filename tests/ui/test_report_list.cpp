// SPDX-License-Identifier: MIT
#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/report_list.h"
#include "clinic/util/paths.h"
#include "tests/support/list_on_screen.h"
#include "tests/support/temp_root.h"

#include <QScrollBar>
#include <QTest>

namespace {

// `count` addresses 村1, 村2, ... with IDs 1, 2, ...
void storeAddresses(Connection &connection, int count) {
    QVERIFY(connection.execute(QStringLiteral("delete from 常用地址")));
    QVERIFY(connection.execute(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where "
                       "i < ?) insert into 常用地址 (ID, 地址) select i, '村' || i from n"),
        {count}));
}

// Rows first to first + count - 1 of the addresses in the order of their IDs.
std::shared_ptr<const ResultTable> readAddresses(Recordset &recordset, int first, int count) {
    recordset.open(QStringLiteral("select ID, 地址 from 常用地址 order by ID limit ? offset ?"), 1,
                   {count, first});
    std::shared_ptr<const ResultTable> rows = recordset.result();
    recordset.close();
    return rows;
}

// 1,000 addresses, read a chunk at a time by a fetch that fails while `failing` is set.
struct AddressRows {
    TempRoot root;
    Connection connection;
    Recordset recordset;
    bool failing = false;
    int attempts = 0;

    bool open() {
        DatabaseTemplate::writeOutIfMissing();
        if (!connection.open(Paths::databaseFile(), ClinicSchema::databasePassword))
            return false;
        storeAddresses(connection, 1000);
        recordset.bind(&connection);
        return true;
    }
    ChunkedRows::Fetch fetch() {
        return [this](int first, int count) {
            ++attempts;
            return failing ? nullptr : readAddresses(recordset, first, count);
        };
    }
};

} // namespace

class TestReportList : public QObject {
    Q_OBJECT

private slots:
    // A list showing a query result reads its cells from the result, and a changed cell
    // leaves every other cell as it was.
    void showsAQueryResultAndTakesChanges() {
        TempRoot root;
        DatabaseTemplate::writeOutIfMissing();
        Connection connection;
        QVERIFY(connection.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        for (const char *address : {"甲村", "乙村", "丙村"})
            QVERIFY(connection.execute(QStringLiteral("insert into 常用地址 (地址) values (?)"),
                                       {QString::fromUtf8(address)}));
        Recordset recordset;
        recordset.bind(&connection);
        QVERIFY(recordset.open(
            QStringLiteral("select ID, 地址 from 常用地址 where 地址 like ? order by ID desc"), 1,
            {QStringLiteral("%村")}));

        ReportList list({{QStringLiteral("地址"), 100},
                         {QStringLiteral("备注"), 50},
                         {QStringLiteral("ID"), 0}});
        // Shows the result's rows 2 and 0: 甲村 and 丙村; the middle column stays empty.
        list.setRows(recordset.result(), {1, -1, 0}, {2, 0});
        recordset.close();
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.cell(0, 0), QStringLiteral("甲村"));
        QCOMPARE(list.cell(1, 0), QStringLiteral("丙村"));
        QCOMPARE(list.cell(0, 1), QString());
        const QString idOfFirst = list.cell(0, 2);
        QVERIFY(idOfFirst.toLongLong() > 0);
        QCOMPARE(list.model()->data(list.model()->index(1, 0)).toString(), QStringLiteral("丙村"));

        list.setCell(1, 1, QStringLiteral("新"));
        QCOMPARE(list.cell(1, 1), QStringLiteral("新"));
        QCOMPARE(list.cell(0, 0), QStringLiteral("甲村"));
        QCOMPARE(list.cell(0, 2), idOfFirst);
        QCOMPARE(list.addRow(), 2);
        QCOMPARE(list.cell(2, 0), QString());
        QCOMPARE(list.cell(1, 0), QStringLiteral("丙村"));

        // A result column or row that the query does not have shows empty cells.
        QVERIFY(recordset.open(QStringLiteral("select 地址 from 常用地址 order by ID desc"), 1));
        list.setRows(recordset.result(), {0, 1, 100}, {0, 1, 2, 100});
        recordset.close();
        QCOMPARE(list.cell(2, 0), QStringLiteral("甲村"));
        QCOMPARE(list.cell(3, 0), QString());
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(list.cell(row, 1), QString());
            QCOMPARE(list.cell(row, 2), QString());
        }
    }

    // A lazy list knows its row count at once and reads only the rows asked for, a chunk at
    // a time; a reloaded row is read again, the others are kept.
    void lazyRowsAreReadAsTheyAreShown() {
        TempRoot root;
        DatabaseTemplate::writeOutIfMissing();
        Connection connection;
        QVERIFY(connection.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        storeAddresses(connection, 1000);
        Recordset recordset;
        recordset.bind(&connection);
        QList<QPair<int, int>> reads;
        ReportList list({{QStringLiteral("地址"), 100}, {QStringLiteral("ID"), 0}});
        list.setLazyRows(1000, {1, 0}, [&](int first, int count) {
            reads.append({first, count});
            return readAddresses(recordset, first, count);
        });
        QCOMPARE(list.rowCount(), 1000);
        QVERIFY(reads.isEmpty());
        QCOMPARE(list.cell(0, 0), QStringLiteral("村1"));
        QCOMPARE(list.cell(999, 1), QStringLiteral("1000"));
        QCOMPARE(list.cell(998, 0), QStringLiteral("村999"));
        QCOMPARE(list.cell(1, 0), QStringLiteral("村2"));
        QCOMPARE(reads.size(), 2);
        QCOMPARE(reads.first().first, 0);
        QVERIFY(reads.last().first <= 998 && reads.last().first + reads.last().second >= 1000);

        QVERIFY(
            connection.execute(QStringLiteral("update 常用地址 set 地址 = '新村' where ID = 2")));
        QCOMPARE(list.cell(1, 0), QStringLiteral("村2"));
        list.reloadRow(1);
        QCOMPARE(list.cell(1, 0), QStringLiteral("新村"));
        QCOMPARE(list.cell(999, 0), QStringLiteral("村1000"));
        QCOMPARE(reads.size(), 3);
    }

    // Rows that could not be read cost one attempt per paint, however many chunks the view
    // shows; the user's next scroll or click reads them again and every row on the screen shows
    // its text, not only the rows the scroll brought into view.
    void unreadRowsAreReadAndPaintedAgainOnTheNextScrollOrClick_data() {
        QTest::addColumn<bool>("wheel");
        QTest::newRow("wheel") << true;
        QTest::newRow("click on an empty row") << false;
    }
    void unreadRowsAreReadAndPaintedAgainOnTheNextScrollOrClick() {
        QFETCH(bool, wheel);
        AddressRows rows;
        QVERIFY(rows.open());
        ReportList list({{QStringLiteral("地址"), 100}, {QStringLiteral("ID"), 0}});
        list.resize(200, 400);
        list.setLazyRows(1000, {1, 0}, rows.fetch());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(cellShown(&list, 0, 0), CellShown::Text);

        // Rows 500 on: the view shows two chunks that have not been read.
        rows.failing = true;
        rows.attempts = 0;
        list.verticalScrollBar()->setValue(500);
        list.viewport()->repaint();
        QCOMPARE(rows.attempts, 1);
        list.viewport()->repaint();
        QCOMPARE(rows.attempts, 1);
        const QList<int> unread = rowsOnScreen(&list, 0);
        QVERIFY(unread.size() > 15 && unread.first() == 500);
        for (int row : unread)
            QCOMPARE(cellShown(&list, row, 0), CellShown::Empty);
        QVERIFY(!list.isRowRead(505));

        rows.failing = false;
        if (wheel)
            wheelUp(&list);
        else
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualRect(list.model()->index(505, 0)).center());
        QTest::qWait(20);
        const QList<int> shown = rowsOnScreen(&list, 0);
        QVERIFY(shown.contains(505) && shown.contains(515));
        for (int row : shown) {
            QCOMPARE(cellShown(&list, row, 0), CellShown::Text);
            QCOMPARE(list.cell(row, 0), QStringLiteral("村%1").arg(row + 1));
        }
    }

    // A pick list that could not read the items it shows reads them again on the next scroll,
    // and every item on the screen shows its text, not only those the scroll brought in.
    void unreadItemsOfAPickListArePaintedAgainOnTheNextScroll() {
        AddressRows rows;
        QVERIFY(rows.open());
        ItemListBox list;
        list.resize(200, 400);
        list.setLazyItems(1000, 1, rows.fetch());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(cellShown(&list, 0, 0), CellShown::Text);

        rows.failing = true;
        list.verticalScrollBar()->setValue(500);
        list.viewport()->repaint();
        const QList<int> unread = rowsOnScreen(&list, 0);
        QVERIFY(unread.size() > 15 && unread.first() == 500);
        for (int row : unread)
            QCOMPARE(cellShown(&list, row, 0), CellShown::Empty);

        rows.failing = false;
        wheelUp(&list);
        QTest::qWait(20);
        const QList<int> shown = rowsOnScreen(&list, 0);
        QVERIFY(shown.contains(505) && shown.contains(515));
        for (int row : shown) {
            QCOMPARE(cellShown(&list, row, 0), CellShown::Text);
            QCOMPARE(list.itemText(row), QStringLiteral("村%1").arg(row + 1));
        }
    }

    // Only a list with tick boxes shows them, in its first column; each fill clears them.
    void tickBoxesOnRequest() {
        const QList<ReportColumn> columns = {{QStringLiteral("编号"), 50},
                                             {QStringLiteral("姓名"), 80}};
        ReportList plain(columns);
        plain.setRows(QStringList{"1", "甲"});
        QVERIFY(!(plain.model()->flags(plain.model()->index(0, 0)) & Qt::ItemIsUserCheckable));
        QVERIFY(!plain.model()->data(plain.model()->index(0, 0), Qt::CheckStateRole).isValid());

        ReportList list(columns, nullptr, ReportList::WithTickBoxes);
        list.setRows(QStringList{"1", "甲", "2", "乙", "3", "丙"});
        QAbstractItemModel *model = list.model();
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsUserCheckable));
        QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // As a click on the box sets it.
        QVERIFY(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(list.isTicked(1));
        QVERIFY(!list.isTicked(0) && !list.isTicked(2));
        QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        list.setTicked(3, true);
        QVERIFY(!list.isTicked(3) && !list.isTicked(-1));

        QCOMPARE(list.addRow(), 3);
        QVERIFY(list.isTicked(1) && !list.isTicked(3));
        list.setAllTicked(true);
        for (int row = 0; row < 4; ++row)
            QVERIFY(list.isTicked(row));
        list.setTicked(2, false);
        QVERIFY(!list.isTicked(2) && list.isTicked(3));

        list.setRows(QStringList{"4", "丁"});
        QVERIFY(!list.isTicked(0));
        list.setAllTicked(true);
        list.clearRows();
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(!list.isTicked(0));
    }

    // A number too wide for its column shows whole once drawn; a name keeps its column and
    // may end in "…".
    void numbersShowWhole_data() {
        QTest::addColumn<bool>("tickBoxes");
        QTest::addColumn<QString>("number");
        QTest::newRow("six-digit ID beside a tick box") << true << QStringLiteral("123456");
        QTest::newRow("ID without tick box") << false << QStringLiteral("12345678");
        QTest::newRow("amount") << false << QStringLiteral("123456.78");
    }
    void numbersShowWhole() {
        QFETCH(bool, tickBoxes);
        QFETCH(QString, number);
        ReportList list({{QStringLiteral("编号"), 40, ReportColumn::Number},
                         {QStringLiteral("姓名"), 30},
                         {QStringLiteral("年龄"), 20, ReportColumn::Number}},
                        nullptr,
                        tickBoxes ? ReportList::WithTickBoxes : ReportList::WithoutTickBoxes);
        list.resize(400, 200);
        const QString name = QStringLiteral("欧阳长名字");
        list.setRows(QStringList{number, name, QStringLiteral("100")});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // What the cell needs to draw its text without "…".
        const auto needed = [&list](int column) {
            return list.sizeHintForIndex(list.model()->index(0, column)).width();
        };
        QVERIFY(needed(0) > 40);
        QTRY_VERIFY2(list.columnWidth(0) >= needed(0),
                     qPrintable(QString::number(list.columnWidth(0))));
        QTRY_VERIFY(list.columnWidth(2) >= needed(2));
        QCOMPARE(list.columnWidth(1), 30);
        QVERIFY(needed(1) > 30);
    }
};

QTEST_MAIN(TestReportList)
#include "test_report_list.moc"
