// SPDX-License-Identifier: MIT
// The visit list after each desk action shows, row for row, what a full reload of the list
// would show, although it reads only what changed and the rows it shows.
#include "clinic/data/clinic_schema.h"
#include "clinic/desk/visit_list_queries.h"
#include "clinic/util/paths.h"
#include "tests/desk/visit_desk.h"

#include <QCoreApplication>

namespace {

// More visits than the list reads at a time.
constexpr int kVisits = 700;

// The listed columns of the visits a full reload shows, newest first: every visit, or those
// whose name contains the text.
QList<QStringList> fullReload(VisitDesk &desk, const QString &name = {}) {
    Recordset rs;
    rs.bind(&desk.db());
    const QString where = name.isEmpty() ? QString() : QStringLiteral(" where 姓名 like ?");
    rs.open(QStringLiteral("select 姓名,性别,年龄,就诊日期,是否结算,ID from 门诊日志") + where +
                QStringLiteral(" order by ID desc"),
            Recordset::SelectStatement,
            name.isEmpty() ? QVariantList{}
                           : QVariantList{QLatin1Char('%') + name + QLatin1Char('%')});
    QList<QStringList> rows;
    for (rs.first(); !rs.endReached(); rs.next()) {
        QStringList row;
        for (int column = 0; column < 6; ++column)
            row << rs.textAt(rows.size(), column);
        rows << row;
    }
    return rows;
}

QList<QStringList> listed(const VisitDesk &desk) {
    QList<QStringList> rows;
    for (int row = 0; row < desk.visits->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 6; ++column)
            cells << desk.visits->cell(row, column);
        rows << cells;
    }
    return rows;
}

// The row of the visit in the rows, -1 when it is not among them.
int rowOf(const QList<QStringList> &rows, const QString &id) {
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row][5] == id)
            return row;
    return -1;
}

void addVisits(VisitDesk &desk, int count) {
    desk.storeNumberedVisits(count);
    desk.f.main.记录集1.close();
}

} // namespace

class TestVisitListRefills : public QObject {
    Q_OBJECT

private slots:
    void everyActionShowsWhatAFullReloadShows_data() {
        QTest::addColumn<QString>("search"); // typed before the action
        QTest::addColumn<int>("clicked");    // row loaded before the action, -1 none
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("newName"); // typed into the name field, when set
        QTest::newRow("save new, every visit listed") << "" << -1 << "按钮_保存日志"
                                                      << "新病人";
        QTest::newRow("save new, a search listed") << "张" << -1 << "按钮_保存日志"
                                                   << "新病人";
        QTest::newRow("settle new") << "" << -1 << "按钮32"
                                    << "新病人";
        QTest::newRow("save selected, every visit listed") << "" << 300 << "按钮_保存日志"
                                                           << "赵六";
        QTest::newRow("save selected, a search listed") << "张" << 5 << "按钮_保存日志"
                                                        << "";
        QTest::newRow("save selected, leaving the search") << "张" << 5 << "按钮_保存日志"
                                                           << "王五";
        QTest::newRow("save selected, joining the search") << "张" << -2 << "按钮_保存日志"
                                                           << "张五";
        QTest::newRow("settle selected") << "" << 3 << "按钮32"
                                         << "";
        QTest::newRow("undo settlement") << "李" << 2 << "按钮_撤销结算"
                                         << "";
        QTest::newRow("search") << "" << 4 << "search 刘"
                                << "";
        QTest::newRow("empty the search") << "刘" << 4 << "search "
                                          << "";
        // The typed text keeps the meaning of a LIKE pattern: "_" stands for any one character.
        QTest::newRow("search with a wildcard") << "" << 4 << "search 王1_"
                                                << "";
        // Every visit, more than the list reads at a time.
        QTest::newRow("search matching every visit") << "" << 600 << "search %"
                                                     << "";
    }
    void everyActionShowsWhatAFullReloadShows() {
        QFETCH(QString, search);
        QFETCH(int, clicked);
        QFETCH(QString, action);
        QFETCH(QString, newName);
        VisitDesk desk({}, {{"甲药 1g", "12.5"}});
        QVERIFY(desk.ready);
        addVisits(desk, kVisits);
        desk.w->ReloadVisitList();
        QLineEdit *searchBox = desk.edit("编辑框_查姓名");
        QString formVisit; // the ID of the visit the form holds
        if (clicked == -2) {
            // A visit that the search does not list, loaded before the search.
            desk.clickVisit(1);
            formVisit = desk.visits->cell(1, 5);
            QVERIFY(!desk.edit("编辑框_姓名")->text().contains(search));
        }
        VisitDesk::replaceText(searchBox, search);
        if (clicked >= 0) {
            desk.clickVisit(clicked);
            formVisit = desk.visits->cell(clicked, 5);
        }
        if (!newName.isEmpty())
            VisitDesk::replaceText(desk.edit("编辑框_姓名"), newName);
        desk.fillForm(
            {{"编辑框_姓别", "男"}, {"编辑框_电话", "13800138000"}, {"编辑框_处方", "处方"}});
        QVERIFY(desk.pickMedicine("甲药 1g"));
        if (action.startsWith("search "))
            VisitDesk::replaceText(searchBox, action.mid(7));
        else
            desk.click(action);
        QCOMPARE(desk.f.dialogs.texts(), QStringList());

        // An insert lists every visit; every other action lists what the search box asks for.
        const bool inserted = desk.storedVisits().size() > kVisits;
        const QList<QStringList> expected =
            fullReload(desk, inserted ? QString() : searchBox->text());
        const QList<QStringList> shown = listed(desk);
        QCOMPARE(shown.size(), expected.size());
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(shown[row], expected[row]);
        // The highlighted row is the visit the form holds, where it is listed.
        if (inserted)
            formVisit = desk.storedVisits().last()["ID"];
        const int selected = desk.visits->selectedRow();
        QCOMPARE(selected, rowOf(expected, formVisit));
        if (inserted)
            QCOMPARE(selected, 0);
        QCOMPARE(desk.w->visitListSelectedRow(), selected);
    }

    // Typing a name key by key lists what a full reload lists after every key, also when a
    // visit was stored, changed or deleted between two keys, here or by another copy.
    void searchTypedKeyByKeyShowsWhatAFullReloadShows_data() {
        QTest::addColumn<QString>("before"); // typed first
        QTest::addColumn<QString>("change"); // run between the keys, when set
        QTest::addColumn<bool>("byAnotherCopy");
        QTest::addColumn<QString>("after"); // typed next
        QTest::newRow("nothing stored meanwhile") << "张"
                                                  << "" << false << "三丰";
        QTest::newRow("another copy renames a visit into the search")
            << "张"
            << "update 门诊日志 set 姓名 = '张三丰' where 姓名 = '李四'" << true << "三";
        QTest::newRow("another copy renames a visit out of the search")
            << "张"
            << "update 门诊日志 set 姓名 = '王五' where 姓名 = '张三丰'" << true << "三";
        QTest::newRow("another copy deletes a visit of the search")
            << "张三"
            << "delete from 门诊日志 where 姓名 = '张三丰'" << true << "丰";
        QTest::newRow("another copy stores a visit")
            << "张"
            << "insert into 门诊日志 (姓名) values ('张三丰')" << true << "三丰";
        QTest::newRow("the desk's own connection renames a visit")
            << "张"
            << "update 门诊日志 set 姓名 = '张三丰' where 姓名 = '李四'" << false << "三";
        QTest::newRow("Latin letters match either case") << "z"
                                                         << "" << false << "HA";
        QTest::newRow("a wildcard typed next") << "张"
                                               << "" << false << "_丰";
    }
    void searchTypedKeyByKeyShowsWhatAFullReloadShows() {
        QFETCH(QString, before);
        QFETCH(QString, change);
        QFETCH(bool, byAnotherCopy);
        QFETCH(QString, after);
        VisitDesk desk;
        QVERIFY(desk.ready);
        for (const char *name : {"张三", "李四", "张三丰", "Zhang", "zhangsan", "张", "小张三丰"})
            QVERIFY(desk.db().execute(QStringLiteral("insert into 门诊日志 (姓名) values (?)"),
                                      {QString::fromUtf8(name)}));
        addVisits(desk, kVisits);
        QLineEdit *searchBox = desk.edit("编辑框_查姓名");
        VisitDesk::replaceText(searchBox, before);
        QCOMPARE(listed(desk), fullReload(desk, before));
        if (!change.isEmpty()) {
            Connection other;
            QVERIFY(other.open(Paths::databaseFile(), ClinicSchema::databasePassword));
            QVERIFY((byAnotherCopy ? other : desk.db()).execute(change));
        }
        VisitDesk::type(searchBox, after);
        QCOMPARE(listed(desk), fullReload(desk, before + after));
        QCOMPARE(desk.f.dialogs.texts(), QStringList());
    }

    // Another copy deletes visits the desk lists (never the newest alone): after the desk's
    // next action its list shows, row for row, what a full reload shows, wherever it is read
    // first, and highlights the form's visit.
    void anotherCopyDeletingMeanwhile_data() {
        QTest::addColumn<QList<int>>("deletedRows"); // rows of the list as the desk shows it
        QTest::addColumn<int>("clicked");            // row loaded before the deletion, -1 none
        QTest::addColumn<QString>("action");
        const QList<int> one = {40};
        const QList<int> several = {1, 300, 301, 302, 699};
        QTest::newRow("save new") << one << -1 << "按钮_保存日志";
        QTest::newRow("save new, several deleted") << several << -1 << "按钮_保存日志";
        QTest::newRow("settle new") << one << -1 << "按钮32";
        QTest::newRow("save selected") << one << 500 << "按钮_保存日志";
        QTest::newRow("settle selected, several deleted") << several << 3 << "按钮32";
        QTest::newRow("click another visit") << several << -1 << "click 500";
        QTest::newRow("search") << one << 5 << "search 王";
        QTest::newRow("empty the search box") << one << -1 << "search ";
    }
    void anotherCopyDeletingMeanwhile() {
        QFETCH(QList<int>, deletedRows);
        QFETCH(int, clicked);
        QFETCH(QString, action);
        VisitDesk desk({}, {{"甲药 1g", "12.5"}});
        QVERIFY(desk.ready);
        addVisits(desk, kVisits);
        QLineEdit *searchBox = desk.edit("编辑框_查姓名");
        desk.w->ReloadVisitList();
        if (action == QStringLiteral("search "))
            VisitDesk::replaceText(searchBox, QStringLiteral("1"));
        // The list read through before the deletion, as a user scrolls it.
        QCOMPARE(listed(desk), fullReload(desk, searchBox->text()));
        QString formVisit;
        if (clicked >= 0) {
            desk.clickVisit(clicked);
            formVisit = desk.visits->cell(clicked, 5);
        }
        Connection other;
        QVERIFY(other.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        for (int row : deletedRows) {
            QVERIFY(other.execute(QStringLiteral("delete from 门诊日志 where ID = ?"),
                                  {desk.visits->cell(row, 5)}));
            QCOMPARE(other.changedRows(), 1);
        }

        if (clicked < 0)
            VisitDesk::replaceText(desk.edit("编辑框_姓名"), QStringLiteral("新病人"));
        desk.fillForm(
            {{"编辑框_姓别", "男"}, {"编辑框_电话", "13800138000"}, {"编辑框_处方", "处方"}});
        QVERIFY(desk.pickMedicine("甲药 1g"));
        if (action.startsWith("search ")) {
            VisitDesk::replaceText(searchBox, action.mid(7));
        } else if (action.startsWith("click ")) {
            formVisit = desk.visits->cell(action.mid(6).toInt(), 5);
            desk.clickVisit(action.mid(6).toInt());
        } else {
            desk.click(action);
        }
        QCOMPARE(desk.f.dialogs.texts(), QStringList());

        const bool inserted = desk.storedVisits().size() > kVisits - deletedRows.size();
        if (inserted)
            formVisit = desk.storedVisits().last()["ID"];
        const QList<QStringList> expected =
            fullReload(desk, inserted ? QString() : searchBox->text());
        // Read from the oldest rows up, then every row in order.
        for (int row = desk.visits->rowCount() - 1; row >= 0; row -= 200)
            desk.visits->cell(row, 0);
        QCOMPARE(listed(desk), expected);
        const int selected = desk.visits->selectedRow();
        QCOMPARE(selected, rowOf(expected, formVisit));
        QCOMPARE(desk.w->visitListSelectedRow(), selected);
    }

    // A click on the row of a visit another copy deleted leaves the form as it was, says why,
    // and lists what is stored.
    void clickingAVisitDeletedElsewhereKeepsTheForm() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        addVisits(desk, kVisits);
        desk.w->ReloadVisitList();
        desk.clickVisit(7);
        const QString name = desk.edit("编辑框_姓名")->text();
        const QString date = desk.edit("编辑框_日期")->text();
        QVERIFY(!name.isEmpty() && !date.isEmpty());
        Connection other;
        QVERIFY(other.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        QVERIFY(other.execute(QStringLiteral("delete from 门诊日志 where ID = ?"),
                              {desk.visits->cell(300, 5)}));

        desk.clickVisit(300);
        QCOMPARE(desk.f.dialogs.texts().size(), 1);
        QVERIFY(desk.f.dialogs.texts().first().contains(QStringLiteral("已不存在")));
        QCOMPARE(desk.edit("编辑框_姓名")->text(), name);
        QCOMPARE(desk.edit("编辑框_日期")->text(), date);
        const QList<QStringList> expected = fullReload(desk);
        QCOMPARE(listed(desk), expected);
        QCOMPARE(desk.visits->selectedRow(), 7);
        QCOMPARE(desk.visits->cell(7, 0), name);
    }

    // A history lists the visits of its dates; saving a visit loaded from it lists what the
    // search box asks for, here every visit, with that visit's row highlighted.
    void historyThenSaveShowWhatAFullReloadShows() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        addVisits(desk, kVisits);
        desk.w->ReloadVisitList();
        VisitDesk::replaceText(desk.edit("编辑框_始"), "2018-5-12");
        VisitDesk::replaceText(desk.edit("编辑框_终"), "2018-5-14");
        desk.click("按钮22");
        QList<QStringList> inRange;
        for (const QStringList &row : fullReload(desk))
            if (row[3] >= QStringLiteral("2018-05-12") && row[3] <= QStringLiteral("2018-05-14"))
                inRange << row;
        QCOMPARE(listed(desk), inRange);

        desk.clickVisit(2);
        const QString loaded = desk.visits->cell(2, 5);
        VisitDesk::replaceText(desk.edit("编辑框_年龄"), "31");
        desk.click("按钮_保存日志");
        const QList<QStringList> every = fullReload(desk);
        QCOMPARE(listed(desk), every);
        QCOMPARE(desk.visits->selectedRow(), rowOf(every, loaded));
        QCOMPARE(desk.visits->cell(desk.visits->selectedRow(), 2), QStringLiteral("31"));
    }

    // Counting every visit and searching by name read the name index, not the whole table.
    void listStatementsReadTheNameIndex_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("plan");
        const QString scanIndex =
            QStringLiteral("SCAN TABLE 门诊日志 USING COVERING INDEX 门诊日志_姓名");
        // The count walks an index the engine takes for the smallest, the one of date texts.
        QTest::newRow("newest and count")
            << VisitQueries::newestAndCount
            << QStringList{
                   QStringLiteral("EXECUTE SCALAR SUBQUERY 1"),
                   QStringLiteral("SEARCH TABLE 门诊日志"),
                   QStringLiteral("EXECUTE SCALAR SUBQUERY 2"),
                   QStringLiteral("SCAN TABLE 门诊日志 USING COVERING INDEX 门诊日志_就诊日期")};
        QTest::newRow("search by name") << VisitListQueries::visitsNamed << QStringList{scanIndex};
        // The rows shown are read by their IDs, newest first without a sort.
        QTest::newRow("listed visits by ID")
            << VisitListQueries::listedVisitsById(3)
            << QStringList{
                   QStringLiteral("SEARCH TABLE 门诊日志 USING INTEGER PRIMARY KEY (rowid=?)"),
                   QStringLiteral("EXECUTE LIST SUBQUERY 1")};
    }
    void listStatementsReadTheNameIndex() {
        QFETCH(QString, sql);
        QFETCH(QStringList, plan);
        VisitDesk desk;
        QVERIFY(desk.ready);
        addVisits(desk, kVisits);
        Recordset rs;
        rs.bind(&desk.db());
        QVERIFY(rs.open(QStringLiteral("explain query plan ") + sql, Recordset::SelectStatement,
                        QVariantList(sql.count(QLatin1Char('?')), QStringLiteral("%张%"))));
        QStringList steps;
        for (rs.first(); !rs.endReached(); rs.next())
            steps << rs.text(u"detail");
        QCOMPARE(steps, plan);
    }

    // The list of every visit knows its length at once; scrolled to its end it shows the
    // oldest visit.
    void scrollingToTheEndReachesTheOldestVisit() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        addVisits(desk, kVisits);
        desk.w->ReloadVisitList();
        QCOMPARE(desk.visits->rowCount(), kVisits);
        desk.visits->scrollToBottom();
        QCoreApplication::processEvents();
        // The row at the bottom edge of the list.
        const QModelIndex last =
            desk.visits->indexAt(QPoint(5, desk.visits->viewport()->height() - 2));
        QCOMPARE(last.row(), kVisits - 1);
        QCOMPARE(desk.visits->cell(last.row(), 5), desk.storedVisits().first()["ID"]);
        QCOMPARE(desk.visits->cell(last.row(), 0), desk.storedVisits().first()["姓名"]);
        QCOMPARE(listed(desk), fullReload(desk));
    }

    // Another copy of the program stores visits while the desk shows every visit: the desk's
    // next save lists them with its own, as a full reload does, and nothing is shown twice.
    void anotherCopySavingMeanwhile() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        addVisits(desk, kVisits);
        desk.w->ReloadVisitList();
        Connection other;
        QVERIFY(other.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        QVERIFY(other.execute(QStringLiteral("insert into 门诊日志 (姓名,就诊日期,是否结算,内容) "
                                             "values ('别处', '2018-06-01', '未结算', '处方')")));
        QCOMPARE(desk.visits->rowCount(), kVisits);
        // Until then the list shows what it read.
        QCOMPARE(desk.visits->cell(0, 0), desk.storedVisits().at(kVisits - 1)["姓名"]);

        desk.fillForm({{"编辑框_姓名", "本处"}, {"编辑框_处方", "处方"}});
        desk.click("按钮_保存日志");
        QCOMPARE(listed(desk), fullReload(desk));
        QCOMPARE(desk.visits->cell(0, 0), QStringLiteral("本处"));
        QCOMPARE(desk.visits->cell(1, 0), QStringLiteral("别处"));
        QCOMPARE(desk.visits->selectedRow(), 0);
    }
};

QTEST_MAIN(TestVisitListRefills)
#include "test_visit_list_refills.moc"
