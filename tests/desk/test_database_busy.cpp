// SPDX-License-Identifier: MIT
// The desk while another copy of the program holds the shared database file locked.
#include "tests/desk/visit_desk.h"
#include "tests/support/list_on_screen.h"
#include "tests/support/other_copy.h"

namespace {

const QString busyRead = QStringLiteral("无法读取就诊记录：数据库正被另一台电脑或另一个程序使用");

// More visits than the desk's lists read at a time.
void storeVisits(VisitDesk &desk, int count) {
    QVERIFY(desk.db().execute(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                       "?) insert into 门诊日志 (姓名,性别,年龄,就诊日期,是否结算,内容) select "
                       "'病人' || i, '男', '30', '2018-06-01', '未结算', '处方' from n"),
        {count}));
}

const VisitRecord patient = {{"编辑框_姓名", "张三"},
                             {"编辑框_姓别", "男"},
                             {"编辑框_日期", "2018-06-18"},
                             {"编辑框_处方", "阿莫西林\n"}};

} // namespace

class TestDatabaseBusy : public QObject {
    Q_OBJECT

private slots:
    // A lock held for a moment makes the save wait, not fail.
    void saveWaitsForAShortLock() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        desk.fillForm(patient);
        OtherCopy other;
        QVERIFY(other.ready);
        other.releaseAfter(std::chrono::milliseconds(300));
        desk.click("按钮_保存日志");
        QCOMPARE(desk.f.dialogs.texts(), QStringList());
        QCOMPARE(desk.storedVisits().size(), 1);
        QCOMPARE(desk.visits->rowCount(), 1);
    }

    // A lock that outlasts the busy time-out: the save says so in Chinese and keeps the form.
    void saveThatStillFailsSaysWhyAndKeepsTheForm() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        desk.db().setBusyTimeout(200);
        desk.fillForm(patient);
        {
            OtherCopy other;
            QVERIFY(other.ready);
            desk.click("按钮_保存日志");
        }
        QCOMPARE(desk.f.dialogs.messages.size(), 1);
        const QString told = desk.f.dialogs.messages[0].text;
        QVERIFY2(told.startsWith(QStringLiteral("保存失败：")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("数据库正被另一台电脑或另一个程序使用")),
                 qPrintable(told));
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("张三"));
        QCOMPARE(desk.prescription->toPlainText(), QStringLiteral("阿莫西林\n"));
        QCOMPARE(desk.storedVisits().size(), 0);
    }

    // A visit list that cannot be read says so and keeps its rows: an empty list would tell
    // the staff that the clinic has no visits.
    void listThatCannotBeReadSaysSoInsteadOfShowingNoVisits() {
        VisitDesk desk({{QStringLiteral("李四"), QStringLiteral("2018-06-01")}});
        QVERIFY(desk.ready);
        QCOMPARE(desk.visits->rowCount(), 1);
        desk.db().setBusyTimeout(200);
        {
            OtherCopy other;
            QVERIFY(other.ready);
            desk.w->ReloadVisitList();
        }
        QCOMPARE(desk.f.dialogs.texts(),
                 QStringList(
                     {QStringLiteral("无法读取就诊记录：数据库正被另一台电脑或另一个程序使用")}));
        QCOMPARE(desk.visits->rowCount(), 1);
    }

    // Rows scrolled to while another copy holds the database are said to be unread, once,
    // show nothing, and a click on one tries once more and keeps the form and its visit;
    // scrolled to again once the database is free, they show their visits.
    void rowsThatCannotBeReadAreReportedAndReadAgainWhenShownAgain() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        storeVisits(desk, 700);
        desk.w->ReloadVisitList();
        desk.clickVisit(3);
        const QString formVisit = desk.visits->cell(3, 5);
        const QString formName = desk.edit("编辑框_姓名")->text();
        QList<int> unread;
        {
            OtherCopy other;
            QVERIFY(other.ready);
            BusyWaits waits(desk.db());
            desk.visits->scrollToBottom();
            desk.visits->viewport()->repaint();
            QTest::qWait(50);
            QCOMPARE(waits.count, 1);
            QCOMPARE(desk.f.dialogs.texts(), QStringList({busyRead}));
            unread = rowsOnScreen(desk.visits, 0);
            QVERIFY(!unread.isEmpty() && unread.first() > 600);
            for (int row : unread) {
                QCOMPARE(desk.visits->cell(row, 0), QString());
                QCOMPARE(cellShown(desk.visits, row, 0), CellShown::Empty);
            }
            desk.clickVisit(unread.first());
            QTest::qWait(50);
            QCOMPARE(waits.count, 2);
        }
        QCOMPARE(desk.edit("编辑框_姓名")->text(), formName);
        QCOMPARE(desk.prescription->toPlainText(), QStringLiteral("处方"));
        QCOMPARE(desk.visits->selectedRow(), 3);
        QCOMPARE(desk.f.dialogs.texts(), QStringList({busyRead, busyRead}));

        desk.visits->scrollToTop();
        desk.visits->scrollToBottom();
        desk.visits->viewport()->repaint();
        QTest::qWait(50);
        for (int row : unread) {
            QCOMPARE(cellShown(desk.visits, row, 0), CellShown::Text);
            QCOMPARE(desk.visits->cell(row, 0), QStringLiteral("病人%1").arg(700 - row));
        }
        QCOMPARE(desk.f.dialogs.texts(), QStringList({busyRead, busyRead}));
        // The form still holds its visit: a save stores it, not the clicked row's.
        VisitDesk::replaceText(desk.edit("编辑框_年龄"), QStringLiteral("41"));
        desk.click("按钮_保存日志");
        const QList<VisitRecord> stored = desk.storedVisits();
        for (const VisitRecord &visit : stored)
            QCOMPARE(visit["年龄"], visit["ID"] == formVisit ? QStringLiteral("41") : "30");
    }

    // A keystroke in the search box while another copy holds the database waits once and says
    // so once; the character shows while it waits, and then the box shows again the name of
    // the list it stands over.
    void aSearchThatCannotBeReadWaitsOnceAndPutsTheBoxBack_data() {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("every visit") << QString() << QStringList({"王五", "李四", "张三"});
        QTest::newRow("a search") << QStringLiteral("张") << QStringList({"张三"});
    }
    void aSearchThatCannotBeReadWaitsOnceAndPutsTheBoxBack() {
        QFETCH(QString, listed);
        QFETCH(QStringList, names);
        VisitDesk desk({{QStringLiteral("张三"), QStringLiteral("2018-06-01")},
                        {QStringLiteral("李四"), QStringLiteral("2018-06-01")},
                        {QStringLiteral("王五"), QStringLiteral("2018-06-02")}});
        QVERIFY(desk.ready);
        QLineEdit *search = desk.edit("编辑框_查姓名");
        VisitDesk::replaceText(search, listed);
        QCOMPARE(desk.listedNames(), names);
        desk.visits->setFocus();
        QTest::qWait(20);
        const QImage before = shownPixels(search);
        bool drawnWhenTold = false;
        desk.f.dialogs.whenShown = [&] { drawnWhenTold = shownPixels(search) != before; };
        {
            OtherCopy other;
            QVERIFY(other.ready);
            BusyWaits waits(desk.db());
            search->setFocus();
            search->end(false);
            VisitDesk::type(search, QStringLiteral("李"));
            QTest::qWait(50);
            QCOMPARE(waits.count, 1);
        }
        QCOMPARE(desk.f.dialogs.texts(), QStringList({busyRead}));
        QVERIFY(drawnWhenTold);
        QCOMPARE(search->text(), listed);
        QCOMPARE(desk.listedNames(), names);

        // The box keeps the focus and the cursor at its end: the next keystroke searches what
        // the box shows and this character.
        desk.f.dialogs.whenShown = nullptr;
        VisitDesk::type(search, QStringLiteral("三"));
        QCOMPARE(search->text(), listed + QStringLiteral("三"));
        QCOMPARE(desk.listedNames(), QStringList({"张三"}));
    }

    // The past names, asked for while another copy holds the database, are said to be unread
    // instead of showing an empty list.
    void pastNamesThatCannotBeReadSaySo() {
        VisitDesk desk({{QStringLiteral("李四"), QStringLiteral("2018-06-01")}});
        QVERIFY(desk.ready);
        desk.db().setBusyTimeout(200);
        QLineEdit *name = desk.edit("编辑框_姓名");
        {
            OtherCopy other;
            QVERIFY(other.ready);
            QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::qWait(50);
        }
        QCOMPARE(desk.f.dialogs.texts(), QStringList({busyRead}));
        QVERIFY(!desk.w->findChild<ItemListBox *>(QStringLiteral("列表框_弹出下拉"))->isVisible());
        QCOMPARE(name->text(), QString());
    }

    // A visit that cannot be read leaves the form as it was, so that no save blanks a visit.
    void visitThatCannotBeReadLeavesTheForm() {
        VisitDesk desk({{QStringLiteral("李四"), QStringLiteral("2018-06-01")}});
        QVERIFY(desk.ready);
        desk.db().setBusyTimeout(200);
        desk.fillForm(patient);
        {
            OtherCopy other;
            QVERIFY(other.ready);
            desk.clickVisit(0);
        }
        QCOMPARE(desk.f.dialogs.texts(),
                 QStringList(
                     {QStringLiteral("无法读取就诊记录：数据库正被另一台电脑或另一个程序使用")}));
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("张三"));
        QCOMPARE(desk.prescription->toPlainText(), QStringLiteral("阿莫西林\n"));
    }
};

QTEST_MAIN(TestDatabaseBusy)
#include "test_database_busy.moc"
