// SPDX-License-Identifier: MIT
// The visit log window: the full list, the query by visit dates, the date boxes with their
// calendar, and the deletion of ticked visits.
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/records/visit_log_window.h"
#include "clinic/ui/report_list.h"
#include "tests/support/calendar_clicks.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/control_inventory.h"
#include "tests/support/full_disk.h"
#include "tests/support/list_on_screen.h"
#include "tests/support/other_copy.h"
#include "tests/support/shown_text.h"
#include "tests/support/window_controls.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

// One visit to store: the patient's name and the visit date as text; an empty date is stored as an
// empty string.
struct Visit {
    QString name;
    QString date;
};

// Visits in the order they were stored; the list shows them the other way round.
const QList<Visit> datedVisits = {
    {QStringLiteral("甲"), QStringLiteral("2024-03-04")},
    {QStringLiteral("乙"), QStringLiteral("2024-03-05")},
    {QStringLiteral("丙"), QStringLiteral("2024-03-15")},
    {QStringLiteral("丁"), QStringLiteral("2024-09-30")},
    {QStringLiteral("戊"), QStringLiteral("2024-10-01")},
    {QStringLiteral("己"), QStringLiteral("2024-10-02")},
    {QStringLiteral("庚"), QString()},
};

// Each test builds one VisitLog: it empties 门诊日志, inserts the visits in order, opens the window
// and finds its controls. A failed QVERIFY returns from the constructor early and leaves ready
// false, so every test checks ready first.
class VisitLog {
public:
    explicit VisitLog(const QList<Visit> &visits = datedVisits) {
        QVERIFY(f.databaseOpened);
        // The table is emptied first, so IDs grow with the order of the insertions and storedNames
        // lists the visits in exactly that order.
        QVERIFY(db().execute(QStringLiteral("delete from 门诊日志")));
        for (const Visit &v : visits)
            QVERIFY(db().execute(
                QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,内容,就诊日期,是否结算) "
                               "values (?,'男','30','处方',?,'未结算')"),
                {v.name, v.date}));
        w = f.open<VisitLogWindow>(WorkWindowKind::VisitLog);
        QVERIFY(w);
        // The main window is made active and waited for, so the mouse clicks below reach the
        // controls.
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        list = w->findChild<ReportList *>(QStringLiteral("超级列表框_门诊日志"));
        calendar = w->findChild<QCalendarWidget *>(QStringLiteral("月历1"));
        start = w->findChild<QLineEdit *>(QStringLiteral("编辑框_始"));
        end = w->findChild<QLineEdit *>(QStringLiteral("编辑框_终"));
        count = w->findChild<QLabel *>(QStringLiteral("标签1"));
        selectAll = w->findChild<QCheckBox *>(QStringLiteral("全选项"));
        QVERIFY(list && calendar && start && end && count && selectAll);
        ready = true;
    }

    // The main window's connection, the same one the window reads and writes through.
    Connection &db() { return f.main.数据库连接1; }
    void click(const char *buttonName) const { clickButton(w, QString::fromUtf8(buttonName)); }
    // Fills both date boxes and clicks "按钮1", the query button.
    void query(const QString &from, const QString &to) const {
        start->setText(from);
        end->setText(to);
        click("按钮1");
    }
    QStringList column(int c) const {
        QStringList cells;
        for (int row = 0; row < list->rowCount(); ++row)
            cells << list->cell(row, c);
        return cells;
    }
    // Column 0 is the ID and column 1 the name.
    QStringList listedNames() const { return column(1); }
    QList<int> tickedRows() const {
        QList<int> rows;
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->isTicked(row))
                rows << row;
        }
        return rows;
    }
    // Clicks the tick box of a row, as a user ticks it.
    void clickTickBox(int row) const {
        // Column 0 carries the tick box. The row is scrolled into view first, so its visual
        // rectangle lies on the viewport.
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualRect(index);
        // The style returns a check indicator rectangle only for an item with HasCheckIndicator,
        // so the option is filled as for a ticked-box item.
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box =
            list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        // Clicking the indicator's centre ticks the row as a user does, rather than setting the
        // check state through the model.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }
    // The stored names, oldest first.
    QStringList storedNames() {
        // Read straight from the table, ordered by ID, so it does not depend on what the list
        // shows.
        Recordset rs;
        rs.bind(&db());
        rs.open(QStringLiteral("select 姓名 from 门诊日志 order by ID"),
                Recordset::SelectStatement);
        QStringList names;
        for (rs.first(); !rs.endReached(); rs.next())
            names << rs.text(u"姓名");
        return names;
    }

    ClinicFixture f;
    VisitLogWindow *w = nullptr;
    bool ready = false; // every step of the set-up passed
    ReportList *list = nullptr;
    QCalendarWidget *calendar = nullptr;
    QLineEdit *start = nullptr;
    QLineEdit *end = nullptr;
    QLabel *count = nullptr;
    QCheckBox *selectAll = nullptr;
};

// More visits than a list reads at a time, all in March 2024: 病人0 is the oldest.
QList<Visit> marchVisits(int count) {
    QList<Visit> visits;
    for (int i = 0; i < count; ++i)
        visits.append(
            {QStringLiteral("病人%1").arg(i), QStringLiteral("2024-03-%1").arg(i % 28 + 1)});
    return visits;
}

// The message a read gives while another copy holds the file: its prefix followed by
// Connection::BusyMessage.
const QString busyRead = QStringLiteral("无法读取就诊记录：") + Connection::BusyMessage;

// Prepending turns the stored order into the list's newest-first order: 甲…庚 becomes 庚, 己, …, 甲.
QStringList namesOf(const QList<Visit> &visits) {
    QStringList names;
    for (const Visit &v : visits)
        names.prepend(v.name);
    return names;
}

} // namespace

class TestVisitLog : public QObject {
    Q_OBJECT

private slots:
    void controlsStandWhereTheyShould_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        // A caption of nullptr stands for today's date as yyyy-MM-dd, which the date boxes show at
        // opening; "" means an empty caption.
        const struct {
            const char *name;
            QRect place;
            const char *caption;
            bool visible;
        } controls[] = {
            {"超级列表框_门诊日志", {8, 16, 1280, 720}, "", true},
            {"全选项", {11, 760, 96, 24}, "全选/取消", true},
            {"按钮_删除数据", {112, 753, 56, 32}, "删除", true},
            {"按钮4", {216, 752, 80, 32}, "显示全部", true},
            {"标签2", {301, 755, 32, 24}, "日期", true},
            {"编辑框_始", {341, 755, 100, 24}, nullptr, true},
            {"标签23", {448, 755, 16, 24}, "至", true},
            {"编辑框_终", {473, 755, 100, 24}, nullptr, true},
            {"月历1", {336, 543, 218, 178}, "", false},
            {"按钮1", {600, 747, 80, 32}, "查询", true},
            {"按钮2", {696, 747, 80, 32}, "打印", true},
            {"按钮3", {792, 747, 80, 32}, "导出", true},
            {"标签1", {1000, 750, 280, 32}, "共有记录7条", true},
        };
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        for (const auto &c : controls)
            QTest::newRow(c.name) << QString::fromUtf8(c.name) << c.place
                                  << (c.caption ? QString::fromUtf8(c.caption) : today)
                                  << c.visible;
    }
    void controlsStandWhereTheyShould() {
        // inventoryRow takes the name and geometry columns; the geometry is compared with the
        // control's own geometry(), that is, relative to its parent.
        const auto [name, place] = inventoryRow();
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        VisitLog log;
        QVERIFY(log.ready);
        QCOMPARE(log.w->size(), QSize(1300, 800));
        auto *control = log.w->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), place);
        QCOMPARE(shownText(control), caption);
        QCOMPARE(control->isVisible(), visible);
    }

    void opensWithEveryVisitNewestFirst_data() {
        QTest::addColumn<int>("visits");
        // Zero visits checks "共有记录0条" and an empty list.
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("246") << 246;
    }
    void opensWithEveryVisitNewestFirst() {
        QFETCH(int, visits);
        QList<Visit> stored;
        for (int i = 0; i < visits; ++i)
            stored.append({QStringLiteral("病人%1").arg(i), QStringLiteral("2024-01-02")});
        VisitLog log(stored);
        QVERIFY(log.ready);
        QCOMPARE(log.count->text(), QStringLiteral("共有记录%1条").arg(visits));
        QCOMPARE(log.listedNames(), namesOf(stored));
        const QStringList ids = log.column(0);
        // Each ID is smaller than the one above it; with zero or one row the loop does not run.
        for (int row = 1; row < ids.size(); ++row)
            QVERIFY(ids[row].toLongLong() < ids[row - 1].toLongLong());
        QVERIFY(log.tickedRows().isEmpty());
    }

    // Every column shows its own field; the prescription text and the total are not shown.
    void columnsShowTheirFields() {
        // Starts with no visits, so the inserted row is the only one listed.
        VisitLog log(QList<Visit>{});
        QVERIFY(log.ready);
        QVERIFY(log.db().execute(
            QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,"
                           "内容,就诊日期,是否结算,总价,备注) values "
                           "(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {"李娜", "女", "34", "内科", "13912345678", "幸福路1号", "咳嗽", "感冒", "青霉素",
             "阿莫西林", "2024-06-18", "已结算", "30", "复诊"}));
        // Taken right after the insert, so it is this visit's ID.
        const QString id = QString::number(log.db().lastInsertId());
        // The window read the table before this insert, so "按钮4" reloads it.
        log.click("按钮4");
        QCOMPARE(log.list->columnCount(), 13);
        QStringList row;
        for (int c = 0; c < 13; ++c)
            row << log.list->cell(0, c);
        QCOMPARE(row, QStringList({id, "李娜", "女", "34", "内科", "13912345678", "幸福路1号",
                                   "咳嗽", "感冒", "青霉素", "2024-06-18", "已结算", "复诊"}));
        QStringList titles;
        for (int c = 0; c < 13; ++c)
            titles << log.list->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({"编号", "姓名", "性别", "年龄", "科别", "电话", "住址",
                                      "主诉", "诊断", "过敏史", "就诊日期", "是否结算", "备注"}));
    }

    void queryListsTheRange_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("listed");
        // Unpadded and padded texts both match the padded stored dates, so the range is read as
        // dates, not as text.
        QTest::newRow("one day") << "2024-3-5"
                                 << "2024-3-5" << QStringList{"乙"};
        QTest::newRow("two-digit box texts") << "2024-03-05"
                                             << "2024-03-05" << QStringList{"乙"};
        QTest::newRow("both ends included") << "2024-3-4"
                                            << "2024-3-5" << QStringList{"乙", "甲"};
        // 2024-3-15 to 2024-10-1 takes 丙, 丁 and 戊, both ends included, and leaves out 己 of
        // 2024-10-02.
        QTest::newRow("across months") << "2024-3-15"
                                       << "2024-10-1" << QStringList{"戊", "丁", "丙"};
        QTest::newRow("whole year: empty date left out")
            << "2024-1-1"
            << "2024-12-31" << QStringList{"己", "戊", "丁", "丙", "乙", "甲"};
        QTest::newRow("none in range") << "2025-1-1"
                                       << "2025-2-1" << QStringList{};
    }
    void queryListsTheRange() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, listed);
        VisitLog log;
        QVERIFY(log.ready);
        // Row 0 is ticked before the query, to show that a query's list starts with no ticks.
        log.clickTickBox(0);
        log.query(from, to);
        QCOMPARE(log.f.dialogs.texts(), QStringList());
        QCOMPARE(log.listedNames(), listed);
        QVERIFY(log.tickedRows().isEmpty());
        // The count label stays at seven after a query: it counts every stored visit, not the
        // listed rows.
        QCOMPARE(log.count->text(), QStringLiteral("共有记录7条"));

        // "显示全部" lists every visit again, the one without a date too.
        log.click("按钮4");
        QCOMPARE(log.listedNames(), namesOf(datedVisits));
        QCOMPARE(log.count->text(), QStringLiteral("共有记录7条"));
    }

    void queryRefusesBadRanges_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // endAfter is what the end box holds after the refusal: an empty start leaves the end
        // alone, while an end before the start, or one that is not a date, is emptied.
        QTest::addColumn<QString>("endAfter");
        QTest::addColumn<bool>("calendarShown");
        QTest::newRow("empty start") << ""
                                     << "2024-3-5"
                                     << "请输入查询日期"
                                     << "2024-3-5" << false;
        QTest::newRow("empty end") << "2024-3-5"
                                   << ""
                                   << "请输入查询日期"
                                   << "" << false;
        QTest::newRow("end before start") << "2024-3-15"
                                          << "2024-3-5"
                                          << "结束日期不能小于开始日期"
                                          << "" << true;
        QTest::newRow("end without a date") << "2024-3-15"
                                            << "三月"
                                            << "结束日期不能小于开始日期"
                                            << "" << true;
    }
    void queryRefusesBadRanges() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QString, endAfter);
        QFETCH(bool, calendarShown);
        VisitLog log;
        QVERIFY(log.ready);
        // The calendar was last shown above the start box.
        QTest::mouseClick(log.start, Qt::LeftButton);
        QVERIFY(log.calendar->isVisible());
        log.query("2024-3-4", "2024-3-5");
        // Row 1 of the two-row list, 甲; after the refusal it must still be listed and ticked.
        log.clickTickBox(1);
        log.query(from, to);
        QCOMPARE(log.f.dialogs.texts(), QStringList{message});
        QCOMPARE(log.end->text(), endAfter);
        QCOMPARE(log.listedNames(), QStringList({"乙", "甲"}));
        QCOMPARE(log.tickedRows(), QList<int>{1});
        QCOMPARE(log.calendar->isVisible(), calendarShown);
        // In every row the calendar stays where it last stood, above the start box: 341 is the
        // box's x, and 577 = 755 − 178 is its top less the calendar's height. Even when shown
        // again for a refused end it stands there, yet the pick below fills the end box.
        QCOMPARE(log.calendar->pos(), QPoint(341, 755 - 178));
        if (calendarShown) {
            // The calendar shown again takes a new end date.
            pickCalendarDate(log.calendar, QDate(2024, 10, 1));
            // A picked date is written without leading zeros.
            QCOMPARE(log.end->text(), QStringLiteral("2024-10-1"));
            QCOMPARE(log.start->text(), from);
        }
    }

    void pressInADateBoxShowsTheCalendarRightAboveIt() {
        VisitLog log;
        QVERIFY(log.ready);
        QTest::mouseClick(log.start, Qt::LeftButton);
        QVERIFY(log.calendar->isVisible());
        // The calendar keeps its 218 × 178 size and moves so that its bottom touches the top of
        // the box pressed: 577 + 178 = 755.
        QCOMPARE(log.calendar->geometry(), QRect(341, 755 - 178, 218, 178));
        QTest::mouseClick(log.end, Qt::LeftButton);
        QCOMPARE(log.calendar->geometry(), QRect(473, 755 - 178, 218, 178));

        // A pick leaves it shown; "查询" hides it.
        pickCalendarDate(log.calendar, QDate(2024, 12, 31));
        QVERIFY(log.calendar->isVisible());
        log.click("按钮1");
        QVERIFY(!log.calendar->isVisible());
    }

    void pickedDatesGoToTheBoxThatShowedTheCalendar_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("startBefore");
        QTest::addColumn<QString>("endBefore");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("startAfter");
        QTest::addColumn<QString>("endAfter");
        QTest::addColumn<bool>("refused");
        // Each row says which box showed the calendar, the texts before the pick, the day picked,
        // the texts after, and whether the range message is given.
        QTest::newRow("start within the range") << "编辑框_始"
                                                << "2024-03-05"
                                                << "2024-03-20" << QDate(2024, 3, 10) << "2024-3-10"
                                                << "2024-03-20" << false;
        // A start picked after the end, or with no date in the end, also sets the end to the same
        // day and gives the message.
        QTest::newRow("start later than the end")
            << "编辑框_始"
            << "2024-03-05"
            << "2024-03-20" << QDate(2024, 3, 25) << "2024-3-25"
            << "2024-3-25" << true;
        QTest::newRow("start with an empty end") << "编辑框_始"
                                                 << "2024-03-05"
                                                 << "" << QDate(2024, 3, 1) << "2024-3-1"
                                                 << "2024-3-1" << true;
        QTest::newRow("start with no date in the end") << "编辑框_始"
                                                       << ""
                                                       << "月底" << QDate(2024, 3, 1) << "2024-3-1"
                                                       << "2024-3-1" << true;
        QTest::newRow("end after the start") << "编辑框_终"
                                             << "2024-03-05"
                                             << "" << QDate(2024, 11, 9) << "2024-03-05"
                                             << "2024-11-9" << false;
        QTest::newRow("end on the start's day") << "编辑框_终"
                                                << "2024-03-05"
                                                << "" << QDate(2024, 3, 5) << "2024-03-05"
                                                << "2024-3-5" << false;
        // An end picked before the start is replaced with the start's text as it stands, slashes
        // or padding included.
        QTest::newRow("end before the start") << "编辑框_终"
                                              << "2024-03-05"
                                              << "2024-03-20" << QDate(2024, 3, 1) << "2024-03-05"
                                              << "2024-03-05" << true;
        // Typed dates in other forms are read as dates, not as the number of their digits.
        QTest::newRow("end before a start typed with slashes")
            << "编辑框_终"
            << "2024/3/15"
            << "" << QDate(2024, 3, 1) << "2024/3/15"
            << "2024/3/15" << true;
        QTest::newRow("start before an end typed with slashes")
            << "编辑框_始"
            << ""
            << "2024/3/20" << QDate(2024, 3, 10) << "2024-3-10"
            << "2024/3/20" << false;
        QTest::newRow("start before an end written with 年月日")
            << "编辑框_始"
            << ""
            << "2024年3月20日" << QDate(2024, 3, 10) << "2024-3-10"
            << "2024年3月20日" << false;
        // With no start there is nothing to compare, so the end takes the pick without a message.
        QTest::newRow("end with an empty start") << "编辑框_终"
                                                 << ""
                                                 << "2024-03-20" << QDate(2024, 3, 1) << ""
                                                 << "2024-3-1" << false;
    }
    void pickedDatesGoToTheBoxThatShowedTheCalendar() {
        QFETCH(QString, box);
        QFETCH(QString, startBefore);
        QFETCH(QString, endBefore);
        QFETCH(QDate, picked);
        QFETCH(QString, startAfter);
        QFETCH(QString, endAfter);
        QFETCH(bool, refused);
        VisitLog log;
        QVERIFY(log.ready);
        log.start->setText(startBefore);
        log.end->setText(endBefore);
        // Pressing the box shows the calendar and makes that box the target of the next pick.
        QTest::mouseClick(log.w->findChild<QLineEdit *>(box), Qt::LeftButton);
        // Whatever holds the focus when the day is clicked.
        log.w->findChild<QPushButton *>(QStringLiteral("按钮2"))->setFocus();
        pickCalendarDate(log.calendar, picked);
        QCOMPARE(log.start->text(), startAfter);
        QCOMPARE(log.end->text(), endAfter);
        QCOMPARE(log.f.dialogs.texts(),
                 refused ? QStringList{"结束日期不能小于开始日期"} : QStringList());
        QVERIFY(log.calendar->isVisible());
        // A pick neither hides the calendar nor queries: all seven visits are still listed.
        QCOMPARE(log.listedNames().size(), datedVisits.size());
    }

    void deleteRemovesExactlyTheTickedVisits_data() {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("left");
        // Rows count in list order, newest first: 庚 is row 0 and 甲 row 6.
        QTest::newRow("none ticked") << QList<int>{} << QStringList{namesOf(datedVisits)};
        QTest::newRow("first, middle and last rows")
            << QList<int>{0, 3, 6} << QStringList{"己", "戊", "丙", "乙"};
        QTest::newRow("one") << QList<int>{2} << QStringList{"庚", "己", "丁", "丙", "乙", "甲"};
    }
    void deleteRemovesExactlyTheTickedVisits() {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, left);
        VisitLog log;
        QVERIFY(log.ready);
        for (int row : ticked)
            log.clickTickBox(row);
        // The clicks really ticked exactly these rows before the deletion.
        QCOMPARE(log.tickedRows(), ticked);
        log.click("按钮_删除数据");
        QCOMPARE(log.f.dialogs.texts(), QStringList{"删除成功"});
        QCOMPARE(log.listedNames(), left);
        // The list is newest first and storedNames oldest first, so the expected stored names are
        // the list's names reversed.
        QStringList stored = left;
        std::reverse(stored.begin(), stored.end());
        QCOMPARE(log.storedNames(), stored);
        QCOMPARE(log.count->text(), QStringLiteral("共有记录%1条").arg(left.size()));
        QVERIFY(log.tickedRows().isEmpty());
    }

    void selectAllAfterAQueryDeletesOnlyTheListedVisits() {
        VisitLog log;
        QVERIFY(log.ready);
        // The range 2024-3-5 to 2024-9-30 lists 丁, 丙 and 乙.
        log.query("2024-3-5", "2024-9-30");
        QCOMPARE(log.listedNames(), QStringList({"丁", "丙", "乙"}));
        QTest::mouseClick(log.selectAll, Qt::LeftButton);
        QCOMPARE(log.tickedRows(), QList<int>({0, 1, 2}));
        log.click("按钮_删除数据");
        QCOMPARE(log.f.dialogs.texts(), QStringList{"删除成功"});
        // Only the three listed visits are deleted; 甲, 戊, 己 and 庚 stay.
        QCOMPARE(log.storedNames(), QStringList({"甲", "戊", "己", "庚"}));
        // After the deletion the list shows every remaining visit, not the earlier query's range.
        QCOMPARE(log.listedNames(), QStringList({"庚", "己", "戊", "甲"}));
        QCOMPARE(log.count->text(), QStringLiteral("共有记录4条"));
        // The reload clears the rows' ticks, not the box's own.
        QVERIFY(log.selectAll->isChecked());
        QVERIFY(log.tickedRows().isEmpty());

        // With the box checked and no row ticked, the first click unchecks it and ticks nothing;
        // the second ticks all four rows.
        QTest::mouseClick(log.selectAll, Qt::LeftButton);
        QVERIFY(log.tickedRows().isEmpty());
        QTest::mouseClick(log.selectAll, Qt::LeftButton);
        QCOMPARE(log.tickedRows(), QList<int>({0, 1, 2, 3}));
    }

    // A visit deleted meanwhile (by another copy of the program) is gone already: the others
    // are deleted.
    void aTickedVisitAlreadyGoneDoesNotStopTheOthers() {
        VisitLog log;
        QVERIFY(log.ready);
        // Rows 1 and 4 are 己 and 丙.
        log.clickTickBox(1);
        log.clickTickBox(4);
        // 丙 is deleted behind the window's back by the ID shown in column 0, while its row is
        // still listed and ticked.
        QVERIFY(log.db().execute(QStringLiteral("delete from 门诊日志 where ID = ?"),
                                 {log.list->cell(4, 0).toLongLong()}));
        log.click("按钮_删除数据");
        QCOMPARE(log.f.dialogs.texts(), QStringList{"删除成功"});
        // 己 is deleted as well, and no error is reported for 丙.
        QCOMPARE(log.storedNames(), QStringList({"甲", "乙", "丁", "戊", "庚"}));
    }

    // When one ticked visit cannot be deleted, none is: the list keeps its rows and ticks.
    // Another copy holding the file past the busy time-out: the list says so and keeps its
    // rows and its count, instead of showing an empty clinic.
    // A long log read from its oldest visit up, across gaps of deleted visits, shows each row
    // as stored, and a query's list does so too.
    void aLongLogReadFromTheBottomShowsEveryVisitAsStored() {
        QList<Visit> stored;
        for (int i = 0; i < 600; ++i)
            stored.append({QStringLiteral("病人%1").arg(i), i % 2 ? "2024-3-5" : "2024-03-06"});
        VisitLog log(stored);
        // Deletes four visits, leaving gaps in the IDs: 596 remain, and the only odd one among
        // them is 病人301.
        QVERIFY(log.db().execute(QStringLiteral(
            "delete from 门诊日志 where 姓名 in ('病人0','病人300','病人301','病人550')")));
        log.click("按钮4");
        const QStringList names = log.storedNames();
        QCOMPARE(log.count->text(), QStringLiteral("共有记录%1条").arg(names.size()));
        QCOMPARE(log.list->rowCount(), names.size());
        // Row r, counted from the top, holds the visit stored r places from the newest, so rows
        // are sampled every 37 from the bottom up against the stored names.
        for (int row = log.list->rowCount() - 1; row >= 0; row -= 37)
            QCOMPARE(log.list->cell(row, 1), names[names.size() - 1 - row]);

        log.query("2024-3-5", "2024-3-5");
        QStringList odd;
        // name.mid(2) drops the two-character "病人" prefix, leaving the number. The 300 odd visits
        // less 病人301 give 299 rows, newest first.
        for (const QString &name : names)
            if (name.mid(2).toInt() % 2)
                odd.prepend(name);
        QCOMPARE(log.list->rowCount(), odd.size());
        for (int row = log.list->rowCount() - 1; row >= 0; row -= 23)
            QCOMPARE(log.list->cell(row, 1), odd[row]);
    }

    void aListThatCannotBeReadSaysSoAndKeepsItsRows() {
        VisitLog log;
        QVERIFY(log.ready);
        // A 100 ms busy time-out makes the reload fail quickly; messages from the opening are
        // cleared so only the reload's message is counted.
        log.db().setBusyTimeout(100);
        log.f.dialogs.messages.clear();
        {
            OtherCopy other;
            QVERIFY(other.ready);
            log.click("按钮4");
        }
        QCOMPARE(log.f.dialogs.messages.size(), 1);
        const QString told = log.f.dialogs.messages[0].text;
        QVERIFY2(told.startsWith(QStringLiteral("无法读取就诊记录：")), qPrintable(told));
        QVERIFY2(told.contains(Connection::BusyMessage), qPrintable(told));
        // The failed reload leaves the seven rows and the count as they were.
        QCOMPARE(log.list->rowCount(), datedVisits.size());
        QCOMPARE(log.count->text(), QStringLiteral("共有记录7条"));
    }

    // Rows scrolled to while another copy holds the file are said to be unread, once, and show
    // their visits as soon as the user scrolls again once the file answers: every row on the
    // screen, not only those the scroll brought into view. So in a range's list too.
    void rowsThatCannotBeReadAreSaidOnceAndReadOnceTheFileAnswers_data() {
        QTest::addColumn<bool>("queried");
        QTest::newRow("every visit") << false;
        QTest::newRow("a range of dates") << true;
    }
    void rowsThatCannotBeReadAreSaidOnceAndReadOnceTheFileAnswers() {
        QFETCH(bool, queried);
        VisitLog log(marchVisits(600));
        QVERIFY(log.ready);
        // The range covers the whole of March, so the query still lists all 600 visits.
        if (queried)
            log.query(QStringLiteral("2024-3-1"), QStringLiteral("2024-3-31"));
        QCOMPARE(log.list->rowCount(), 600);
        QList<int> unread;
        {
            OtherCopy other;
            QVERIFY(other.ready);
            BusyWaits waits(log.db());
            log.list->scrollToBottom();
            // Two repaints while the file is held must lead to only one busy wait and only one
            // message.
            log.list->viewport()->repaint();
            QTest::qWait(50);
            log.list->viewport()->repaint();
            QTest::qWait(50);
            QCOMPARE(waits.count, 1);
            QCOMPARE(log.f.dialogs.texts(), QStringList{busyRead});
            unread = rowsOnScreen(log.list, 1);
            // Rows from 512 on had not been read before the scroll, and more than ten of them are
            // on screen.
            QVERIFY(unread.size() > 10 && unread.first() >= 512);
            for (int row : unread)
                QCOMPARE(cellShown(log.list, row, 1), CellShown::Empty);
        }
        // OtherCopy has released the file, so one wheel step up must read every row on the screen.
        wheelUp(log.list);
        QTest::qWait(50);
        const QList<int> shown = rowsOnScreen(log.list, 1);
        QVERIFY(shown.first() < unread.first() && shown.contains(unread.first()));
        for (int row : shown) {
            QCOMPARE(cellShown(log.list, row, 1), CellShown::Text);
            // Row r shows 病人(599 − r): row 0 is the newest visit, 病人599.
            QCOMPARE(log.list->cell(row, 1), QStringLiteral("病人%1").arg(599 - row));
        }
        // Still the one message from the held file; the successful reads add none.
        QCOMPARE(log.f.dialogs.texts(), QStringList{busyRead});
    }

    // Ticked rows that were never read name their visits only once read: the deletion reads
    // them first, and while it cannot it deletes nothing and says why.
    void aDeletionReadsTheTickedRowsFirstOrDeletesNothing_data() {
        QTest::addColumn<bool>("queried");
        QTest::newRow("every visit") << false;
        QTest::newRow("a range of dates") << true;
    }
    void aDeletionReadsTheTickedRowsFirstOrDeletesNothing() {
        QFETCH(bool, queried);
        VisitLog log(marchVisits(600));
        QVERIFY(log.ready);
        if (queried)
            log.query(QStringLiteral("2024-3-1"), QStringLiteral("2024-3-31"));
        {
            OtherCopy other;
            QVERIFY(other.ready);
            BusyWaits waits(log.db());
            log.list->scrollToBottom();
            log.list->viewport()->repaint();
            QTest::qWait(50);
            // All 600 rows are ticked, many of them never read, while the file is still held.
            QTest::mouseClick(log.selectAll, Qt::LeftButton);
            QCOMPARE(log.tickedRows().size(), 600);
            log.click("按钮_删除数据");
            QTest::qWait(50);
        }
        // One message from the scroll, one from the refused deletion.
        QCOMPARE(log.f.dialogs.messages.size(), 2);
        const QString refused = log.f.dialogs.messages[1].text;
        QVERIFY2(refused.startsWith(QStringLiteral("删除失败：")), qPrintable(refused));
        QVERIFY2(refused.contains(Connection::BusyMessage), qPrintable(refused));
        // Nothing was deleted and every tick is kept, so the same deletion can be tried again.
        QCOMPARE(log.storedNames().size(), 600);
        QCOMPARE(log.tickedRows().size(), 600);

        // The file answers: the rows never read since are read, and every ticked visit goes.
        log.click("按钮_删除数据");
        // mid(2) skips the two earlier messages.
        QCOMPARE(log.f.dialogs.texts().mid(2), QStringList{"删除成功"});
        QCOMPARE(log.storedNames(), QStringList());
        QCOMPARE(log.list->rowCount(), 0);
    }

    // The deletion of 丁 fails after 乙's (the rows are deleted from the bottom): 乙 is kept too.
    void aRefusedDeletionDeletesNothingAndKeepsTheTicks_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("told");
        // The trigger's own text, "visit is kept", is carried into the message.
        QTest::newRow("refused") << false << "删除失败：数据库拒绝了这次写入（visit is kept）";
        QTest::newRow("disk full") << true << "删除失败：磁盘空间不足";
    }
    void aRefusedDeletionDeletesNothingAndKeepsTheTicks() {
        QFETCH(bool, diskFull);
        QFETCH(QString, told);
        VisitLog log;
        QVERIFY(log.ready);
        // The query lists the six dated visits, leaving out 庚; rows 0, 2 and 4 are 己, 丁 and 乙.
        log.query("2024-3-4", "2024-10-2");
        if (diskFull)
            QVERIFY(FillDisk(log.db(),
                             QStringLiteral("after delete on 门诊日志 when old.姓名 = '丁'")));
        else
            QVERIFY(log.db().execute(QStringLiteral(
                "create trigger keep_visit before delete on 门诊日志 when old.姓名 = "
                "'丁' begin select raise(abort, 'visit is kept'); end")));
        for (int row : {0, 2, 4})
            log.clickTickBox(row);
        QCOMPARE(log.listedNames(), QStringList({"己", "戊", "丁", "丙", "乙", "甲"}));
        log.click("按钮_删除数据");
        QCOMPARE(log.f.dialogs.texts(), QStringList{told});
        // All seven visits are still stored, 乙 included, though its deletion ran before 丁's.
        QCOMPARE(log.storedNames(), QStringList({"甲", "乙", "丙", "丁", "戊", "己", "庚"}));
        QCOMPARE(log.listedNames(), QStringList({"己", "戊", "丁", "丙", "乙", "甲"}));
        QCOMPARE(log.tickedRows(), QList<int>({0, 2, 4}));

        // Untick the kept visit and the others go.
        log.clickTickBox(2);
        log.click("按钮_删除数据");
        QCOMPARE(log.f.dialogs.texts().last(), QStringLiteral("删除成功"));
        // 己 and 乙 are deleted; 丁 stays with the others.
        QCOMPARE(log.storedNames(), QStringList({"甲", "丙", "丁", "戊", "庚"}));
    }
};

// Creates the application and runs every private slot in order, with the data rows for each data
// slot.
QTEST_MAIN(TestVisitLog)
#include "test_visit_log.moc"
