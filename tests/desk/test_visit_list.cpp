// SPDX-License-Identifier: MIT
// The desk's visit list: name search, history by date range, the date boxes with their
// calendars, re-selection after a refill and loading a clicked visit.
#include "clinic/util/window_helpers.h"
#include "tests/desk/visit_desk.h"

#include <QStyle>

namespace {

// Stored in this order, so a newest-first list shows them reversed, 己 first. The dates let ranges
// cut between May days and across the September/October month end. 己 has no date, so it is listed
// but never falls into a date range.
const QList<StoredVisit> datedVisits = {
    {QStringLiteral("甲"), QStringLiteral("2018-05-02")},
    {QStringLiteral("乙"), QStringLiteral("2018-05-03")},
    {QStringLiteral("丙"), QStringLiteral("2018-05-12")},
    {QStringLiteral("丁"), QStringLiteral("2018-09-30")},
    {QStringLiteral("戊"), QStringLiteral("2018-10-01")},
    {QStringLiteral("己"), QString()},
};

} // namespace

// Each test builds a fresh VisitDesk, checks ready, then drives its widgets by object name and
// checks the visit list, the form, the calendars and the dialogs recorded in f.dialogs.
class TestVisitList : public QObject {
    Q_OBJECT

private slots:
    // The faces the program maps at start: the calendars and date boxes fit their texts in
    // the fonts a user sees.
    void initTestCase() { InstallFontSubstitutes(); }

    // Column 3 holds the date, 4 the settlement text and 5 the ID. Row 0 is undated 己, with an
    // empty date. Row 5 is 甲, the first stored visit, so its ID must equal storedVisits().first().
    // Loading selects no row.
    void listsEveryVisitNewestFirst() {
        VisitDesk desk(datedVisits);
        QVERIFY(desk.ready);
        QCOMPARE(desk.listedNames(), QStringList({"己", "戊", "丁", "丙", "乙", "甲"}));
        QCOMPARE(desk.visits->cell(0, 3), QString());
        QCOMPARE(desk.visits->cell(5, 3), QStringLiteral("2018-05-02"));
        QCOMPARE(desk.visits->cell(5, 4), QStringLiteral("未结算"));
        QCOMPARE(desk.visits->cell(5, 5), desk.storedVisits().first()["ID"]);
        QCOMPARE(desk.visits->selectedRow(), -1);
    }

    // Box texts may omit leading zeros while stored dates have them; the rows check that both
    // forms select the same visits. Both ends are inclusive: the one-day range 2018-5-12 to
    // 2018-5-12 lists 丙. The whole-year range leaves out undated 己.
    void historyListsTheRange_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("two of three in May") << "2018-5-2"
                                             << "2018-5-3" << QStringList{"乙", "甲"};
        QTest::newRow("across a month end") << "2018-9-30"
                                            << "2018-10-1" << QStringList{"戊", "丁"};
        QTest::newRow("one day") << "2018-5-12"
                                 << "2018-5-12" << QStringList{"丙"};
        QTest::newRow("two-digit box texts") << "2018-05-03"
                                             << "2018-05-03" << QStringList{"乙"};
        QTest::newRow("whole year: empty date left out")
            << "2018-1-1"
            << "2018-12-31" << QStringList{"戊", "丁", "丙", "乙", "甲"};
        QTest::newRow("none in range") << "2019-1-1"
                                       << "2019-2-1" << QStringList{};
    }
    // 按钮22 runs the history query. A good range raises no dialog, lists the visits newest first
    // and gives the list the focus.
    void historyListsTheRange() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, listed);
        VisitDesk desk(datedVisits);
        QVERIFY(desk.ready);
        VisitDesk::replaceText(desk.edit("编辑框_始"), start);
        VisitDesk::replaceText(desk.edit("编辑框_终"), end);
        desk.click("按钮22");
        QCOMPARE(desk.f.dialogs.texts(), QStringList());
        QCOMPARE(desk.listedNames(), listed);
        QVERIFY(desk.visits->hasFocus());
    }

    // endAfter is the end box's text after the refusal. An empty start leaves the end as typed. An
    // end before the start clears the end box.
    void historyRefusesBadRanges_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("endAfter");
        QTest::newRow("empty start") << ""
                                     << "2018-5-3"
                                     << "请输入查询日期"
                                     << "2018-5-3";
        QTest::newRow("empty end") << "2018-5-2"
                                   << ""
                                   << "请输入查询日期"
                                   << "";
        QTest::newRow("end before start") << "2018-5-12"
                                          << "2018-5-3"
                                          << "结束日期不能小于开始日期"
                                          << "";
    }
    // A refused range leaves the full list of six rows in place. Only the end-before-start case
    // opens calendar2 for a new pick.
    void historyRefusesBadRanges() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(QString, endAfter);
        VisitDesk desk(datedVisits);
        QVERIFY(desk.ready);
        VisitDesk::replaceText(desk.edit("编辑框_始"), start);
        VisitDesk::replaceText(desk.edit("编辑框_终"), end);
        desk.click("按钮22");
        QCOMPARE(desk.f.dialogs.texts(), QStringList{message});
        QCOMPARE(desk.edit("编辑框_终")->text(), endAfter);
        QCOMPARE(desk.listedNames().size(), datedVisits.size());
        const bool endBeforeStart = message == QStringLiteral("结束日期不能小于开始日期");
        QCOMPARE(desk.calendar2->isVisible(), endBeforeStart);
    }

    // Typing 张 lists every name containing it anywhere, newest first: 张伟, then 小张, then 张三. A
    // backspace to an empty box lists all six again, the undated visit included. The apostrophe in
    // "'N" must still match O'Neil, and 按钮_查 searches as typing does.
    void searchFollowsEveryChangeNewestFirst() {
        VisitDesk desk({{"张三", "2018-05-02"},
                        {"李四", "2018-05-02"},
                        {"小张", "2018-05-03"},
                        {"张伟", "2018-05-04"},
                        {"O'Neil", "2018-05-04"},
                        {"无日期", ""}});
        QVERIFY(desk.ready);
        QLineEdit *search = desk.edit("编辑框_查姓名");
        search->setFocus();
        VisitDesk::type(search, "张");
        QCOMPARE(desk.listedNames(), QStringList({"张伟", "小张", "张三"}));
        QVERIFY(desk.visits->hasFocus());

        search->setFocus();
        QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(desk.listedNames(),
                 QStringList({"无日期", "O'Neil", "张伟", "小张", "李四", "张三"}));

        VisitDesk::replaceText(search, "'N");
        desk.click("按钮_查");
        QCOMPARE(desk.listedNames(), QStringList({"O'Neil"}));
    }

    // A refill highlights the row of the visit the form holds where the refilled list shows
    // it, and no row where it does not; a row index alone never stands for a visit.
    void refillHighlightsTheFormsVisit() {
        // All seven share one date, so the list order follows storage alone. Newest first, row 3
        // is 李二 (王五, 王四, 王三, 李二). The 王 search shows five rows without 李二, so nothing is
        // highlighted even though a row 3 exists. The 李 search puts 李二 at row 0 and highlights it.
        VisitDesk desk({{"王一", "2018-05-01"},
                        {"李一", "2018-05-01"},
                        {"王二", "2018-05-01"},
                        {"李二", "2018-05-01"},
                        {"王三", "2018-05-01"},
                        {"王四", "2018-05-01"},
                        {"王五", "2018-05-01"}});
        QVERIFY(desk.ready);
        desk.clickVisit(3);
        QCOMPARE(desk.visits->selectedRow(), 3);
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("李二"));

        QLineEdit *search = desk.edit("编辑框_查姓名");
        search->setFocus();
        VisitDesk::type(search, "王");
        QCOMPARE(desk.listedNames(), QStringList({"王五", "王四", "王三", "王二", "王一"}));
        QCOMPARE(desk.visits->selectedRow(), -1);

        VisitDesk::replaceText(search, "李");
        QCOMPARE(desk.listedNames(), QStringList({"李二", "李一"}));
        QCOMPARE(desk.visits->selectedRow(), 0);
        QCOMPARE(desk.visits->cell(0, 0), QStringLiteral("李二"));
        // The form keeps the visit loaded by the click.
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("李二"));
    }

    // The form is first filled with other values, so each checked field must come from the clicked
    // row. 用法 is set to 静脉滴注 for every catalogue medicine, so picking one gives both a bill row
    // and card text, and loading must clear both.
    void clickLoadsAllElevenFieldsByName() {
        VisitDesk desk({{"旧", "2018-05-01"}}, {{"测试药 10g", "12.5"}});
        QVERIFY(desk.ready);
        const QString prescription = QStringLiteral("阿莫西林\r\n   用法：口服\r\n\r\n");
        // The visit is stored straight through the database. 记录集1 is closed and 按钮_查 refills the
        // list, where the new visit becomes row 0, the newest.
        QVERIFY(desk.db().execute(
            QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,"
                           "内容,就诊日期,是否结算,总价) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {"李娜", "女", "34", "内科", "13912345678", "幸福路1号", "咳嗽", "感冒", "青霉素",
             prescription, "2018-06-18", "已结算", "30"}));
        desk.f.main.记录集1.close();
        desk.click("按钮_查"); // refill with the new visit
        desk.fillForm({{"编辑框_姓名", "甲"},
                       {"编辑框_姓别", "男"},
                       {"编辑框_年龄", "9"},
                       {"编辑框_科别", "外科"},
                       {"编辑框_电话", "1"},
                       {"编辑框_住址", "某地"},
                       {"编辑框_主诉", "痛"},
                       {"编辑框_诊断", "伤"},
                       {"编辑框_过敏史", "未发现"},
                       {"编辑框_日期", "2020-01-01"},
                       {"编辑框_处方", "别的处方"}});
        QVERIFY(desk.visits->rowCount() == 2);
        QVERIFY(desk.db().execute(QStringLiteral("update yaopin set yongfa = '静脉滴注'")));
        QVERIFY(desk.pickMedicine("测试药 10g"));
        QCOMPARE(desk.billing->rowCount(), 1);
        const QString cardBefore = desk.card->toPlainText();

        desk.clickVisit(0);
        const QMap<QString, QString> expected = {
            {"编辑框_姓名", "李娜"},        {"编辑框_姓别", "女"},
            {"编辑框_年龄", "34"},          {"编辑框_科别", "内科"},
            {"编辑框_电话", "13912345678"}, {"编辑框_住址", "幸福路1号"},
            {"编辑框_主诉", "咳嗽"},        {"编辑框_诊断", "感冒"},
            {"编辑框_过敏史", "青霉素"},    {"编辑框_日期", "2018-06-18"}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(desk.edit(it.key())->text(), it.value());
        // The stored CRLF pairs come back as single newlines in the prescription box.
        QCOMPARE(desk.prescription->toPlainText(), QStringLiteral("阿莫西林\n   用法：口服\n\n"));
        QCOMPARE(desk.w->visitListSelectedRow(), 0);
        // The previous patient's bill is gone (nothing of the catalogue in this prescription);
        // the settled visit shows its stored total and fees, and the card follows the loaded
        // prescription (nothing injected in it).
        QCOMPARE(desk.billing->rowCount(), 0);
        // The settled visit shows its stored total of 30 in the label and in 编辑框9 and 编辑框11, while
        // 编辑框10 is left empty.
        QCOMPARE(desk.w->findChild<QLabel *>("标签_总价")->text(),
                 QStringLiteral("合计金额(￥)：30元"));
        QCOMPARE(desk.edit("编辑框9")->text(), QStringLiteral("30"));
        QCOMPARE(desk.edit("编辑框10")->text(), QString());
        QCOMPARE(desk.edit("编辑框11")->text(), QStringLiteral("30"));
        QVERIFY(cardBefore != QString());
        QCOMPARE(desk.card->toPlainText(), QString());
    }

    // A long text loaded into a narrow field shows from its start.
    void loadedFieldsShowTheStartOfLongTexts() {
        // The address and complaint are wider than their boxes, as the first check in the loop
        // confirms. After loading, the cursor must be at position 0 with its rectangle within 4
        // pixels of the left, so the box shows the text's start rather than its end.
        VisitDesk desk;
        QVERIFY(desk.ready);
        const QString address = QStringLiteral("北京市朝阳区建国路八十八号院三号楼");
        QVERIFY(desk.db().execute(
            QStringLiteral("insert into 门诊日志 (姓名,住址,主诉,内容,就诊日期,是否结算) values "
                           "(?,?,?,'处方','2018-06-18','未结算')"),
            {"李娜", address,
             QStringLiteral("咳嗽三天伴发热两天，夜间加重，自服感冒药及止咳糖浆三天无明显好转")}));
        desk.f.main.记录集1.close();
        desk.click("按钮_查");
        desk.clickVisit(0);
        for (const char *name : {"编辑框_住址", "编辑框_主诉"}) {
            QLineEdit *box = desk.edit(name);
            QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) > box->width());
            QCOMPARE(box->cursorPosition(), 0);
            const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            QVERIFY2(cursor.left() <= 4, qPrintable(QString::number(cursor.left())));
        }
        QCOMPARE(desk.edit("编辑框_住址")->text(), address);
    }

    // Each calendar opens right under its box, at the box's x and the box's bottom edge, sized 218
    // by 178. Opening the end calendar hides the start one, and focus moving to another box hides
    // it too.
    void pressInADateBoxShowsItsCalendarBelowIt() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        QLineEdit *start = desk.edit("编辑框_始");
        QLineEdit *end = desk.edit("编辑框_终");
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(desk.calendar1->isVisible());
        QCOMPARE(desk.calendar1->geometry(),
                 QRect(start->x(), start->y() + start->height(), 218, 178));
        QTest::mouseClick(end, Qt::LeftButton);
        QVERIFY(!desk.calendar1->isVisible());
        QVERIFY(desk.calendar2->isVisible());
        QCOMPARE(desk.calendar2->pos(), QPoint(end->x(), end->y() + end->height()));

        // The box losing the focus to another control hides its calendar.
        QTest::mouseClick(desk.edit("编辑框_查姓名"), Qt::LeftButton);
        QVERIFY(!desk.calendar2->isVisible());
    }

    // Picked dates are written without leading zeros: 7 June 2018 becomes 2018-6-7. A start after
    // the end passes silently. An end of 24 December before a start of 25 December raises one
    // message, clears the end box and keeps calendar2 open. The next pick fills the box with no
    // second message.
    void pickedDatesAreWrittenWithoutLeadingZeros() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        QLineEdit *start = desk.edit("编辑框_始");
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(start->hasFocus());
        pickCalendarDate(desk.calendar1, QDate(2018, 6, 7));
        QCOMPARE(start->text(), QStringLiteral("2018-6-7"));
        QVERIFY(!desk.calendar1->isVisible());

        // A start later than the end is accepted without a message.
        QTest::mouseClick(start, Qt::LeftButton);
        pickCalendarDate(desk.calendar1, QDate(2018, 12, 25));
        QCOMPARE(start->text(), QStringLiteral("2018-12-25"));
        QCOMPARE(desk.f.dialogs.texts(), QStringList());

        // The end is tested against it.
        QLineEdit *end = desk.edit("编辑框_终");
        QTest::mouseClick(end, Qt::LeftButton);
        pickCalendarDate(desk.calendar2, QDate(2018, 12, 24));
        QCOMPARE(desk.f.dialogs.texts(), QStringList{"结束日期不能小于开始日期"});
        QCOMPARE(end->text(), QString());
        QVERIFY(desk.calendar2->isVisible());

        // ... and a new pick in the calendar left open is taken.
        pickCalendarDate(desk.calendar2, QDate(2019, 1, 5));
        QCOMPARE(end->text(), QStringLiteral("2019-1-5"));
        QVERIFY(!desk.calendar2->isVisible());
        QCOMPARE(desk.f.dialogs.texts().size(), 1);
    }

    // Clicking the end box first places calendar2 below it, and replacing the start text hides it.
    // 按钮22 then shows it again at that same spot. A pick goes to the end box even while the search
    // box has the focus.
    void calendarLeftOpenTakesAPickWhateverHasTheFocus() {
        VisitDesk desk;
        QVERIFY(desk.ready);
        QLineEdit *end = desk.edit("编辑框_终");
        QTest::mouseClick(end, Qt::LeftButton); // 月历2 now stands below the end box
        VisitDesk::replaceText(desk.edit("编辑框_始"), "2018-5-12");
        QVERIFY(!desk.calendar2->isVisible());
        desk.click("按钮22");
        QVERIFY(desk.calendar2->isVisible());
        QCOMPARE(desk.calendar2->pos(), QPoint(end->x(), end->y() + end->height()));
        desk.edit("编辑框_查姓名")->setFocus();
        pickCalendarDate(desk.calendar2, QDate(2018, 5, 20));
        QCOMPARE(desk.edit("编辑框_终")->text(), QStringLiteral("2018-5-20"));
        QVERIFY(!desk.calendar2->isVisible());
    }

    // Every day of a month can be clicked: the seven columns and the day names show whole
    // within the calendar, whichever language names the days.
    void calendarsShowAllSevenColumns_data() {
        // Each locale is tried with both boxes, making four rows.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("box");
        for (const char *locale : {"C", "zh_CN"}) {
            QTest::addRow("%s start", locale) << locale << "编辑框_始";
            QTest::addRow("%s end", locale) << locale << "编辑框_终";
        }
    }
    // The default locale is changed only while the desk is built, then restored so later tests
    // keep it. Every cell of the seven columns, the day-name row included, is mapped from viewport
    // to calendar coordinates and must lie inside the calendar. Its text plus a margin on each
    // side must fit the cell's width.
    void calendarsShowAllSevenColumns() {
        QFETCH(QString, locale);
        QFETCH(QString, box);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        VisitDesk desk;
        QVERIFY(desk.ready);
        QLocale::setDefault(before);
        QTest::mouseClick(desk.edit(box), Qt::LeftButton);
        QCalendarWidget *calendar = box == "编辑框_始" ? desk.calendar1 : desk.calendar2;
        QVERIFY(calendar->isVisible());
        QCOMPARE(calendar->size(), QSize(218, 178));
        QCOMPARE(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        // The calendar's inner table view is found by its object name; its model's rows are the
        // day-name header and the weeks.
        auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QAbstractItemModel *model = view->model();
        QCOMPARE(model->columnCount(), 7);
        const QRect shown = calendar->rect();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < 7; ++column) {
                const QRect cell = view->visualRect(model->index(row, column));
                const QRect inCalendar(view->viewport()->mapTo(calendar, cell.topLeft()),
                                       cell.size());
                QVERIFY2(shown.contains(inCalendar),
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
                const QString text = model->index(row, column).data().toString();
                // Qt's item delegate keeps a margin on either side and cuts a longer text short.
                const int margin =
                    calendar->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
                QVERIFY2(calendar->fontMetrics().horizontalAdvance(text) + 2 * margin <=
                             cell.width(),
                         qPrintable(text));
            }
        }
        // The first row names the days in Chinese, whatever the system's language.
        const QString dayName = model->index(0, 0).data().toString();
        // Cell (0,0) names the calendar's first day of the week; under both locales it must be the
        // short Chinese name of that day.
        QCOMPARE(dayName, QLocale(QLocale::Chinese, QLocale::China)
                              .dayName(calendar->firstDayOfWeek(), QLocale::ShortFormat));
    }

    // The history date boxes show a whole date, even one of ten characters.
    void dateBoxesShowWholeDates_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("date");
        // 2018-5-2 is the preset text. 2026-12-28 has ten characters, with both month and day at
        // two digits.
        for (const char *box : {"编辑框_始", "编辑框_终"}) {
            QTest::addRow("%s preset", box) << box << "2018-5-2";
            QTest::addRow("%s longest", box) << box << "2026-12-28";
        }
    }
    void dateBoxesShowWholeDates() {
        QFETCH(QString, box);
        QFETCH(QString, date);
        VisitDesk desk;
        QVERIFY(desk.ready);
        QLineEdit *edit = desk.edit(box);
        edit->setText(date);
        // A text wider than the box scrolls when the cursor goes to its end: the cursor then
        // stands less than the text's width from where it stood at the start.
        const auto cursorX = [edit](int position) {
            edit->setCursorPosition(position);
            return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        };
        const int atStart = cursorX(0);
        const int atEnd = cursorX(int(date.size()));
        // A scrolled box would put the end cursor nearer than the text's width. Equality, an
        // unchanged start position on return and an end inside the width together show the whole
        // date unscrolled.
        QCOMPARE(atEnd - atStart, edit->fontMetrics().horizontalAdvance(date));
        QCOMPARE(cursorX(0), atStart);
        QVERIFY(atEnd < edit->width());
    }

    // After "结束日期不能小于开始日期" the end calendar stays open for a new pick, until the
    // user clicks somewhere else.
    void endCalendarClosesOnAClickElsewhere() {
        // The range 5-12 to 5-3 is refused and leaves calendar2 open. Clicking the last row, 甲 the
        // oldest, closes it and loads that visit. After a second refusal, a click inside the
        // calendar's own table at (1,1) leaves it open.
        VisitDesk desk(datedVisits);
        QVERIFY(desk.ready);
        VisitDesk::replaceText(desk.edit("编辑框_始"), "2018-5-12");
        VisitDesk::replaceText(desk.edit("编辑框_终"), "2018-5-3");
        desk.click("按钮22");
        QVERIFY(desk.calendar2->isVisible());
        desk.clickVisit(desk.visits->rowCount() - 1);
        QVERIFY(!desk.calendar2->isVisible());
        QCOMPARE(desk.edit("编辑框_姓名")->text(), QStringLiteral("甲"));

        // Clicks in the calendar itself leave it open.
        VisitDesk::replaceText(desk.edit("编辑框_终"), "2018-5-3");
        desk.click("按钮22");
        QVERIFY(desk.calendar2->isVisible());
        auto *view =
            desk.calendar2->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(desk.calendar2->isVisible());
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include supplies the
// Q_OBJECT code declared in this .cpp.
QTEST_MAIN(TestVisitList)
#include "test_visit_list.moc"
