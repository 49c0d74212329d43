// SPDX-License-Identifier: MIT
// The desk while another copy of the program holds the shared database file locked.
#include "tests/desk/visit_desk.h"
#include "tests/support/other_copy.h"

namespace {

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
