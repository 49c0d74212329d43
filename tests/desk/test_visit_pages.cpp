// SPDX-License-Identifier: MIT
// The desk's lists that read their visits page by page as they are shown (every visit, newest
// first; the past names, in table order) show row for row what a full read shows, whatever
// the order the pages are read in, and a page deep in the list is read without stepping
// through the visits above it.
#include "tests/desk/visit_desk.h"
#include "tests/support/list_items.h"

#include <sqlcipher/sqlite3.h>

namespace {

// Several pages of visits; from the first visit on, some visits were deleted, one by one and
// a run of them, so that IDs leave gaps, or none when `withGaps` is false.
void storeVisits(VisitDesk &desk, int count, bool withGaps) {
    desk.storeNumberedVisits(count);
    if (withGaps)
        QVERIFY(desk.db().execute(QStringLiteral(
            "delete from 门诊日志 where ID % 7 = 3 or ID between 400 and 530 or ID = 1")));
}

QStringList fullRead(VisitDesk &desk, const QString &sql) {
    Recordset rs;
    rs.bind(&desk.db());
    rs.open(sql, Recordset::SelectStatement);
    QStringList rows;
    for (rs.first(); !rs.endReached(); rs.next()) {
        QStringList cells;
        for (int column = 0; column < rs.result()->columnCount(); ++column)
            cells << rs.textAt(rows.size(), column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The list's rows, read in the given order of pages of 256 rows, then every row in order.
QStringList visitRowsReadInOrder(const ReportList *list, const QList<int> &pages) {
    for (int page : pages)
        list->cell(std::min(page * 256, list->rowCount() - 1), 0);
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 6; ++column)
            cells << list->cell(row, column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList itemsReadInOrder(const ItemListBox *list, const QList<int> &pages) {
    for (int page : pages)
        list->itemText(std::min(page * 256, list->count() - 1));
    return itemsOf(list);
}

// Virtual machine steps the database runs while `read` runs.
template <typename Read> qint64 stepsOf(VisitDesk &desk, Read read) {
    qint64 steps = 0;
    sqlite3_progress_handler(
        desk.db().handle(), 1,
        [](void *counter) {
            ++*static_cast<qint64 *>(counter);
            return 0;
        },
        &steps);
    read();
    sqlite3_progress_handler(desk.db().handle(), 0, nullptr, nullptr);
    return steps;
}

} // namespace

class TestVisitPages : public QObject {
    Q_OBJECT

private slots:
    void listsShowWhatAFullReadShows_data() {
        QTest::addColumn<bool>("withGaps");
        QTest::addColumn<QList<int>>("pages"); // read first, in this order
        QTest::newRow("top down") << true << QList<int>{};
        QTest::newRow("the end first") << true << QList<int>{9, 8, 0};
        QTest::newRow("the middle first, then around it") << true << QList<int>{4, 5, 3, 9, 1};
        QTest::newRow("without gaps, the middle first") << false << QList<int>{5, 2, 9};
    }
    void listsShowWhatAFullReadShows() {
        QFETCH(bool, withGaps);
        QFETCH(QList<int>, pages);
        VisitDesk desk;
        QVERIFY(desk.ready);
        storeVisits(desk, 2500, withGaps);
        desk.w->ReloadVisitList();
        QCOMPARE(visitRowsReadInOrder(desk.visits, pages),
                 fullRead(desk, QStringLiteral("select 姓名,性别,年龄,就诊日期,是否结算,ID from "
                                               "门诊日志 order by ID desc")));

        QTest::mouseClick(desk.edit("编辑框_姓名"), Qt::LeftButton, {}, QPoint(5, 5));
        auto *names = desk.w->findChild<ItemListBox *>(QStringLiteral("列表框_弹出下拉"));
        QVERIFY(names->isVisible());
        QCOMPARE(itemsReadInOrder(names, pages),
                 fullRead(desk, QStringLiteral("select 姓名 from 门诊日志 order by ID")));
        QCOMPARE(desk.f.dialogs.texts(), QStringList());
    }

    // A page in the middle read first, the oldest page, and a page next to one already read,
    // cost about what the newest page costs, however many visits lie above them and however
    // many of those were deleted.
    void deepPagesDoNotStepThroughTheVisitsAbove_data() {
        QTest::addColumn<bool>("withGaps");
        QTest::newRow("with gaps") << true;
        QTest::newRow("without gaps") << false;
    }
    void deepPagesDoNotStepThroughTheVisitsAbove() {
        QFETCH(bool, withGaps);
        VisitDesk desk;
        QVERIFY(desk.ready);
        storeVisits(desk, 6000, withGaps);
        desk.w->ReloadVisitList();
        const int rows = desk.visits->rowCount();
        const qint64 newest = stepsOf(desk, [&] { desk.visits->cell(0, 0); });
        const qint64 middle = stepsOf(desk, [&] { desk.visits->cell(rows / 2, 0); });
        const qint64 oldest = stepsOf(desk, [&] { desk.visits->cell(rows - 1, 0); });
        const qint64 aboveOldest = stepsOf(desk, [&] { desk.visits->cell(rows - 300, 0); });
        desk.visits->cell(2600, 0);
        const qint64 next = stepsOf(desk, [&] { desk.visits->cell(2600 + 256, 0); });
        QVERIFY(newest > 0);
        for (qint64 steps : {middle, next, oldest, aboveOldest})
            QVERIFY2(steps < 3 * newest,
                     qPrintable(QStringLiteral("%1 steps against %2").arg(steps).arg(newest)));
    }
};

QTEST_MAIN(TestVisitPages)
#include "test_visit_pages.moc"
