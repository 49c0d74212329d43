// SPDX-License-Identifier: MIT
// The templates window: its controls, the handed-over prescription text, the type filter
// and the template operations.
#include "clinic/util/flash_window_frame.h"
#include "tests/records/template_clinic.h"
#include "tests/support/control_inventory.h"
#include "tests/support/list_items.h"
#include "tests/support/other_copy.h"
#include "tests/support/shown_text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// Stored template content uses CRLF line ends, while the content box gives back plain "\n" breaks,
// so expected stored values are built with this constant and expected box texts with "\n".
const QString CrLf = QStringLiteral("\r\n");

// The overlay of a frame drawn on the screen, or nullptr.
QWidget *shownFrame() {
    // The frame is its own top-level window, so it is found among the application's top-level
    // widgets and not with findChild on the main window. A hidden frame with the right object name
    // does not count, so a frame that was only hidden reads as gone.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(FlashFrameObjectName) && top->isVisible())
            return top;
    }
    return nullptr;
}

// Gives the control's rectangle in global coordinates, the same space as a top-level frame's
// geometry(). That is why the expected frame can be written as onScreen(box) widened by 2 pixels
// on each side.
QRect onScreen(const QWidget *control) {
    return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}

// Five templates are stored in this order, so an unfiltered list shows them in this order. The
// first one holds a CRLF and leading spaces, which the content box must show as "\n" with the
// spaces kept.
const QList<StoredTemplate> threeKinds = {
    {"感冒方", "阿莫西林\r\n   用法：口服", "个人组套"},
    {"桂枝汤", "桂枝 9g\r\n白芍 9g", "中药方剂"},
    {"发热病例", "主诉：发热", "病例模板"},
    {"麻黄汤", "麻黄 6g", "中药方剂"},
    // Not the type "中药方剂": the filter takes the type exactly.
    {"中药方", "甘草", "中药"},
};

} // namespace

// Each slot builds its own TemplateClinic and stops at once unless its ready flag is set. Only the
// hand-over global lives beyond a slot, which is why init clears it.
class TestTemplateWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot, so text handed over in one test never reaches the content box of the
    // window opened by the next test.
    void init() { AppGlobals::PendingTemplateText.clear(); }
    void cleanupTestCase() { AppGlobals::PendingTemplateText.clear(); }

    // Geometries are relative to the tab control (see placeWithin below), not to each control's
    // parent page. Boxes and lists take the empty default caption.
    void controlsSitOnTheirTabs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        // The control's name serves both as the row tag and as the first column, so a failing row
        // is reported under the control's own name.
        const auto row = [](const char *name, int tab, QRect geometry, const char *caption = "") {
            QTest::newRow(name) << QString::fromUtf8(name) << tab << geometry
                                << QString::fromUtf8(caption);
        };
        row("列表框_组套", 0, {8, 48, 360, 712});
        // The type box's first item "请选择" is shown at opening and stands for "no type chosen".
        row("组合框_模板类型", 0, {400, 56, 120, 24}, "请选择");
        row("标签1", 0, {536, 56, 40, 24}, "名称");
        row("编辑框_名称", 0, {584, 56, 304, 24});
        row("编辑框_内容", 0, {400, 88, 824, 590});
        // The four buttons are 150 wide and start 162 apart (512, 674, 836); "按钮8" starts 164
        // after "按钮_删除".
        row("按钮_插入模板", 0, {512, 688, 150, 40}, "添加");
        row("按钮_修改", 0, {674, 688, 150, 40}, "修改");
        row("按钮_删除", 0, {836, 688, 150, 40}, "删除");
        row("按钮8", 0, {1000, 688, 150, 40}, "关闭");
        // Tab 1 holds the address list and its controls; tab 2 below holds the diagnosis names.
        row("列表框_常用地址", 1, {8, 48, 1232, 592});
        row("标签12", 1, {40, 680, 40, 24}, "地址");
        row("编辑框_地址", 1, {80, 677, 328, 32});
        row("按钮5添加地址", 1, {432, 675, 80, 32}, "添加");
        row("按钮1修改地址", 1, {520, 675, 80, 32}, "修改");
        row("按钮2删除地址", 1, {616, 675, 80, 32}, "删除");
        row("列表框_诊断", 2, {8, 48, 344, 680});
        row("标签2", 2, {392, 176, 80, 24}, "诊断名称");
        row("编辑框_诊断名称", 2, {476, 173, 196, 32});
        row("按钮3添加诊断", 2, {392, 228, 80, 32}, "添加");
        row("按钮4修改诊断", 2, {480, 228, 80, 32}, "修改");
        row("按钮9删除诊断", 2, {576, 228, 80, 32}, "删除");
    }
    void controlsSitOnTheirTabs() {
        // inventoryRow takes the name and geometry columns, so only tab and caption are fetched
        // here.
        const auto [name, geometry] = inventoryRow();
        QFETCH(int, tab);
        QFETCH(QString, caption);
        TemplateClinic clinic;
        QVERIFY(clinic.ready);
        TabControl *tabs = clinic.w->选择夹;
        // The tab control's place, and that the first tab is current at opening, are checked
        // before clickTab changes the current tab.
        QCOMPARE(tabs->geometry(), QRect(16, 16, 1280, 776));
        QCOMPARE(tabs->currentIndex(), 0);
        // Controls on a page that is not current are not visible, so the row's tab is chosen
        // before isVisible is checked.
        clinic.clickTab(tab);
        QWidget *control = clinic.control<QWidget>(name);
        QVERIFY(control);
        // Being an ancestor proves the control belongs to that tab's page, not merely that it is
        // drawn over it.
        QVERIFY(tabs->widget(tab)->isAncestorOf(control));
        QVERIFY(control->isVisible());
        QCOMPARE(placeWithin(control, tabs), geometry);
        QCOMPARE(shownText(control), caption);
    }

    // Checks the window size, the three tab captions in order, and the type box items with the
    // "请选择" placeholder first.
    void windowHasItsTabsAndTypes() {
        TemplateClinic clinic;
        QVERIFY(clinic.ready);
        QCOMPARE(clinic.w->size(), QSize(1300, 800));
        TabControl *tabs = clinic.w->选择夹;
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        QCOMPARE(captions, (QStringList{"模板管理", "常用地址维护", "诊断名称维护"}));
        QCOMPARE(itemsOf(clinic.typeBox()),
                 (QStringList{"请选择", "个人组套", "中药方剂", "病例模板"}));
    }

    void pendingTextIsShownAtEveryOpening() {
        // The text ends in two CRLFs and its second line starts with three spaces. The expected
        // text keeps both, so neither trailing empty lines nor leading spaces may be trimmed when
        // CRLF becomes "\n".
        AppGlobals::PendingTemplateText = "甲药" + CrLf + "   用法：口服" + CrLf + CrLf;
        TemplateClinic clinic;
        QVERIFY(clinic.ready);
        const QString shown = QStringLiteral("甲药\n   用法：口服\n\n");
        QCOMPARE(clinic.contentBox()->toPlainText(), shown);
        // The hand-over fills only the content box; the name stays empty.
        QCOMPARE(clinic.nameBox()->text(), QString());

        // Emptied by hand, then the window opened again through its navigation label.
        clinic.contentBox()->clear();
        // The QPointer becomes null once the first window is destroyed, which shows the later
        // content comes from a newly built window and not from the old one.
        const QPointer<TemplateWindow> first = clinic.w;
        // Switching to another work window and settling lets the template window go before the
        // navigation label opens it again.
        clinic.f.main.switchToWorkWindow(WorkWindowKind::Medicine);
        ClinicFixture::settle();
        auto *label = clinic.f.main.findChild<QLabel *>(QStringLiteral("标签_模板维护"));
        QTest::mouseClick(label, Qt::LeftButton);
        ClinicFixture::settle();
        const QList<TemplateWindow *> windows = clinic.f.main.findChildren<TemplateWindow *>();
        QCOMPARE(windows.size(), 1);
        QVERIFY(!first);
        auto *content = windows.first()->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_内容"));
        QCOMPARE(content->toPlainText(), shown);
        // Opening the window does not consume the hand-over: the global still holds the same CRLF
        // text, so every later opening shows it again.
        QCOMPARE(AppGlobals::PendingTemplateText, "甲药" + CrLf + "   用法：口服" + CrLf + CrLf);
    }

    // init has cleared the hand-over, so this is the opening with nothing pending.
    void noPendingTextLeavesTheBoxEmpty() {
        TemplateClinic clinic;
        QVERIFY(clinic.ready);
        QCOMPARE(clinic.contentBox()->toPlainText(), QString());
    }

    void typeFilterListsThatTypeExactly_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("listed");
        // "请选择" lists every template, the one of type "中药" included, in stored order.
        QTest::newRow("请选择") << "请选择"
                                << QStringList{"感冒方", "桂枝汤", "发热病例", "麻黄汤", "中药方"};
        QTest::newRow("个人组套") << "个人组套" << QStringList{"感冒方"};
        QTest::newRow("中药方剂") << "中药方剂" << QStringList{"桂枝汤", "麻黄汤"};
        QTest::newRow("病例模板") << "病例模板" << QStringList{"发热病例"};
    }
    void typeFilterListsThatTypeExactly() {
        QFETCH(QString, type);
        QFETCH(QStringList, listed);
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        // Before any type is chosen, every stored template is listed.
        QCOMPARE(TemplateClinic::texts(clinic.templateList()).size(), threeKinds.size());
        // Choosing another type first makes every row's choice a change away from a filtered list;
        // for "请选择" this checks that the full list comes back.
        clinic.chooseType("病例模板");
        clinic.chooseType(type);
        QCOMPARE(TemplateClinic::texts(clinic.templateList()), listed);
    }

    // Each item carries its row's ID: what the list shows is what a modify acts on.
    void listItemsCarryTheirIds() {
        // The list shows the templates in stored order, so row i of the list pairs with stored row
        // i.
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        const QList<Row> stored = clinic.storedTemplates();
        ItemListBox *list = clinic.templateList();
        QCOMPARE(list->count(), stored.size());
        // itemValue is a number and the stored ID is text, so the number is turned into text for
        // the comparison.
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(QString::number(list->itemValue(row)), stored[row]["ID"]);
    }

    void clickingATemplateShowsIt() {
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        // With the filter on "中药方剂", row 0 is "桂枝汤", the first of the two templates of that type.
        clinic.chooseType("中药方剂");
        TemplateClinic::clickItem(clinic.templateList(), 0);
        QCOMPARE(clinic.nameBox()->text(), QStringLiteral("桂枝汤"));
        // The stored CRLF comes back as a "\n" line break in the box.
        QCOMPARE(clinic.contentBox()->toPlainText(), QStringLiteral("桂枝 9g\n白芍 9g"));
        // A click also sets the type box to the template's own type.
        QCOMPARE(clinic.typeBox()->currentText(), QStringLiteral("中药方剂"));
    }

    void twoTemplatesOfOneNameShowTheLastRow() {
        // Both "同名" templates are stored, the second one last and of another type.
        TemplateClinic clinic({{"同名", "先存的", "个人组套"},
                               {"别的", "无关", "个人组套"},
                               {"同名", "后存的", "中药方剂"}});
        QVERIFY(clinic.ready);
        // Clicking row 1 first makes each later click on row 0 or row 2 a new selection. Either
        // click shows the content of the last stored "同名" row.
        for (int row : {0, 2}) {
            TemplateClinic::clickItem(clinic.templateList(), 1);
            TemplateClinic::clickItem(clinic.templateList(), row);
            QCOMPARE(clinic.nameBox()->text(), QStringLiteral("同名"));
            QCOMPARE(clinic.contentBox()->toPlainText(), QStringLiteral("后存的"));
        }
    }

    // The checks of an add, first failing one wins; the boxes keep what was typed.
    void addChecksInOrder_data() {
        // Rows pair each check with the first one to fail. "no type, nothing typed" puts the type
        // check before the name check, and "no name, no content" puts the name check before the
        // content check.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("no type") << "请选择"
                                 << "感冒方"
                                 << "阿莫西林"
                                 << "请选择模板类型";
        QTest::newRow("no type, nothing typed") << "请选择"
                                                << ""
                                                << ""
                                                << "请选择模板类型";
        QTest::newRow("no name") << "个人组套"
                                 << ""
                                 << "阿莫西林"
                                 << "请输入名称";
        QTest::newRow("no name, no content") << "中药方剂"
                                             << ""
                                             << ""
                                             << "请输入名称";
        QTest::newRow("no content") << "病例模板"
                                    << "感冒方"
                                    << ""
                                    << "请输入模板内容";
    }
    void addChecksInOrder() {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(QString, message);
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        clinic.chooseType(type);
        TemplateClinic::replaceText(clinic.nameBox(), name);
        clinic.replaceContent(content);
        clinic.click("按钮_插入模板");
        // Exactly one message, the expected one: a failed check stops the add before any later
        // check speaks.
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{message});
        // No row is stored, and the boxes still hold what the row typed.
        QCOMPARE(clinic.storedTemplates().size(), threeKinds.size());
        QCOMPARE(clinic.nameBox()->text(), name);
        QCOMPARE(clinic.contentBox()->toPlainText(), content);
        // Only the missing type draws a frame; a missing name or content does not.
        QCOMPARE(shownFrame() != nullptr, message == QStringLiteral("请选择模板类型"));
    }

    // 200 ms after the message a red 3-pixel frame is drawn around the type box and stays.
    void missingTypeFramesTheTypeBox() {
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        QVERIFY(!shownFrame());
        // frameSeen and frameAt record the first sighting. frameAt stays -1 while no frame has
        // been seen, so a frame that never comes fails the check below.
        QRect frameSeen;
        qint64 frameAt = -1;
        QElapsedTimer clock;
        QTimer probe;
        // Polls every 10 ms and keeps only the first time and place the frame is seen, so frameAt
        // is accurate to about one poll.
        connect(&probe, &QTimer::timeout, [&] {
            if (QWidget *frame = shownFrame(); frame && frameAt < 0) {
                frameSeen = frame->geometry();
                frameAt = clock.elapsed();
            }
        });
        probe.start(10);
        // The clock starts just before the click, so frameAt counts from the add, which raises the
        // message.
        clock.start();
        clinic.click("按钮_插入模板");
        // 300 ms is enough for the 200 ms delay plus a few polls.
        QTest::qWait(300);
        probe.stop();
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"请选择模板类型"});
        QVERIFY2(frameAt >= 200, qPrintable(QString::number(frameAt)));
        // The frame reaches 2 pixels beyond the box on every side: a 120 × 24 box at (x, y) gives
        // a frame of 124 × 28 at (x−2, y−2).
        QCOMPARE(frameSeen, onScreen(clinic.typeBox()).adjusted(-2, -2, 2, 2));
        // Still shown after the wait, in the same place as first seen.
        QWidget *frame = shownFrame();
        QVERIFY(frame);
        QCOMPARE(frame->geometry(), frameSeen);
        // Red along the edge, clear inside.
        const QImage drawn = frame->grab().toImage();
        // x = 1 at mid-height lies on the left edge of the outline; the centre pixel is fully
        // transparent.
        QCOMPARE(drawn.pixelColor(1, drawn.height() / 2), QColor(Qt::red));
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).alpha(), 0);
        // The frame window covers only its outline: the type box stays in sight under it
        // also where no compositor blends a translucent window.
        QVERIFY(frame->mask().contains(QPoint(1, frame->height() / 2)));
        QVERIFY(!frame->mask().contains(QPoint(frame->width() / 2, frame->height() / 2)));
        // x = 4 is already past the outline, so the mask leaves it out, as it does the centre.
        QVERIFY(!frame->mask().contains(QPoint(4, frame->height() / 2)));
    }

    // The add button lies below the fold of a small screen: with the window scrolled down to
    // it, the type box is scrolled back into view and the frame drawn around it there.
    void frameIsDrawnAroundTheTypeBoxScrolledIntoView() {
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        // The work window sits in the main window's scroll area; scrolling to the maximum puts the
        // add button in view and the type box out of it.
        auto *area = clinic.f.main.findChild<QScrollArea *>();
        QVERIFY(area);
        QScrollBar *bar = area->verticalScrollBar();
        bar->setValue(bar->maximum());
        QWidget *typeBox = clinic.typeBox();
        // Taken before the click: the viewport itself does not move when the content scrolls.
        const QRect viewport(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        QVERIFY(!viewport.contains(onScreen(typeBox)));
        clinic.click("按钮_插入模板");
        QWidget *frame = shownFrame();
        QVERIFY(frame);
        QVERIFY(viewport.contains(frame->geometry()));
        // onScreen is read after the click, so it gives the type box's place once it has been
        // scrolled back into view.
        QCOMPARE(frame->geometry(), onScreen(typeBox).adjusted(-2, -2, 2, 2));
    }

    // The frame marks where the type box is: it goes when the box leaves that place.
    void frameGoesWhenTheTypeBoxIsHiddenOrMoved_data() {
        QTest::addColumn<bool>("scroll");
        // The frame must go both when the type box is hidden by another tab and when it moves with
        // the scrolled content.
        QTest::newRow("another tab chosen") << false;
        QTest::newRow("content area scrolled") << true;
    }
    void frameGoesWhenTheTypeBoxIsHiddenOrMoved() {
        QFETCH(bool, scroll);
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        // No type is chosen, so the add fails the type check and a frame is drawn.
        clinic.click("按钮_插入模板");
        // The QPointer turns null only when the frame widget is destroyed, so merely hiding the
        // frame would fail the check below; shownFrame then confirms no other frame is visible.
        const QPointer<QWidget> frame = shownFrame();
        QVERIFY(frame);
        if (scroll) {
            auto *area = clinic.f.main.findChild<QScrollArea *>();
            QVERIFY(area);
            // The content must be able to scroll, or setValue(40) would not move the type box.
            QVERIFY(area->verticalScrollBar()->maximum() > 0);
            area->verticalScrollBar()->setValue(40);
        } else {
            clinic.clickTab(1);
        }
        ClinicFixture::settle();
        QVERIFY(!frame);
        QVERIFY(!shownFrame());
    }

    void addStoresTheTemplateWithItsInitialsAndType() {
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        clinic.chooseType("中药方剂");
        TemplateClinic::replaceText(clinic.nameBox(), "小柴胡汤");
        // Typed with "\n"; the stored content has CRLF line ends, as checked below.
        clinic.replaceContent("柴胡 12g\n黄芩 9g");
        clinic.click("按钮_插入模板");
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"添加成功"});
        const QList<Row> stored = clinic.storedTemplates();
        QCOMPARE(stored.size(), threeKinds.size() + 1);
        QCOMPARE(stored.last()["名称"], QStringLiteral("小柴胡汤"));
        // The initials are the first letters of the name's pinyin, one per character: four
        // characters give "xcht".
        QCOMPARE(stored.last()["拼音"], QStringLiteral("xcht"));
        QCOMPARE(stored.last()["内容"], "柴胡 12g" + CrLf + "黄芩 9g");
        QCOMPARE(stored.last()["类型"], QStringLiteral("中药方剂"));
        // The list follows the filter; both boxes are emptied.
        QCOMPARE(TemplateClinic::texts(clinic.templateList()),
                 (QStringList{"桂枝汤", "麻黄汤", "小柴胡汤"}));
        QCOMPARE(clinic.templateList()->itemValue(2), stored.last()["ID"].toLongLong());
        QCOMPARE(clinic.nameBox()->text(), QString());
        QCOMPARE(clinic.contentBox()->toPlainText(), QString());
    }

    // Typed values are data: a quote is just a character of the name.
    void duplicateNameIsRefusedAndTheBoxesKeepTheirTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "感冒方";
        QTest::newRow("with a quote") << "王氏'验方";
    }
    void duplicateNameIsRefusedAndTheBoxesKeepTheirTexts() {
        QFETCH(QString, name);
        // The stored template is of type "个人组套" while the add chooses "中药方剂", so duplicate names
        // are refused across types.
        TemplateClinic clinic({{name, "旧内容", "个人组套"}});
        QVERIFY(clinic.ready);
        clinic.chooseType("中药方剂");
        TemplateClinic::replaceText(clinic.nameBox(), name);
        clinic.replaceContent("新内容\n第二行");
        clinic.click("按钮_插入模板");
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"模板名称重复"});
        QCOMPARE(clinic.storedTemplates().size(), 1);
        // The old template keeps its content; the new content is not written into it.
        QCOMPARE(clinic.storedTemplates().first()["内容"], QStringLiteral("旧内容"));
        QCOMPARE(clinic.nameBox()->text(), name);
        QCOMPARE(clinic.contentBox()->toPlainText(), QStringLiteral("新内容\n第二行"));
    }

    void modifyChangesNameAndContentOnly() {
        // The fourth field sets the stored initials to "gmf" for this test.
        TemplateClinic clinic({{"感冒方", "旧", "病例模板", "gmf"}, {"别的", "无关", "个人组套"}});
        QVERIFY(clinic.ready);
        TemplateClinic::clickItem(clinic.templateList(), 0);
        TemplateClinic::replaceText(clinic.nameBox(), "流感方");
        clinic.replaceContent("奥司他韦\n口服");
        clinic.click("按钮_修改");
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"修改成功"});
        const QList<Row> stored = clinic.storedTemplates();
        QCOMPARE(stored[0]["名称"], QStringLiteral("流感方"));
        QCOMPARE(stored[0]["内容"], "奥司他韦" + CrLf + "口服");
        // Initials and type stay as stored: renaming to "流感方" does not recompute "gmf", and the
        // type box plays no part in a modify.
        QCOMPARE(stored[0]["拼音"], QStringLiteral("gmf"));
        QCOMPARE(stored[0]["类型"], QStringLiteral("病例模板"));
        // The other template is untouched, and the list shows the new name in the old place.
        QCOMPARE(stored[1]["内容"], QStringLiteral("无关"));
        QCOMPARE(TemplateClinic::texts(clinic.templateList()), (QStringList{"流感方", "别的"}));
        QCOMPARE(clinic.nameBox()->text(), QString());
        QCOMPARE(clinic.contentBox()->toPlainText(), QString());
    }

    // Another copy holds the database while a template is clicked: the empty box is not the
    // template, so it is said, and a modify refuses to store it. A later click that reads the
    // content lets the modify through again.
    void unreadContentIsSaidAndModifyRefuses() {
        TemplateClinic clinic({{"感冒方", "阿莫西林", "个人组套"}, {"别的", "无关", "个人组套"}});
        QVERIFY(clinic.ready);
        const QList<Row> before = clinic.storedTemplates();
        // A 100 ms busy time-out makes the read fail quickly while OtherCopy holds the database;
        // leaving the inner scope releases it.
        clinic.db().setBusyTimeout(100);
        {
            OtherCopy other;
            QVERIFY(other.ready);
            TemplateClinic::clickItem(clinic.templateList(), 0);
        }
        const QString reason = Connection::BusyMessage;
        // Busy reads are reported as the read's own prefix followed by Connection::BusyMessage.
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"无法读取模板内容：" + reason});
        QCOMPARE(clinic.contentBox()->toPlainText(), QString());
        clinic.click("按钮_修改");
        QCOMPARE(clinic.f.dialogs.texts(), (QStringList{"无法读取模板内容：" + reason,
                                                        "模板内容未能读取，不能修改：" + reason}));
        QCOMPARE(clinic.storedTemplates(), before);
        // The name box is still filled; only the content could not be read.
        QCOMPARE(clinic.nameBox()->text(), QStringLiteral("感冒方"));

        // Clears the recorded messages so the check below sees only the messages from here on.
        clinic.f.dialogs.messages.clear();
        // Clicking row 1 and then row 0 makes row 0 a new selection, so its content is read again
        // now that the database answers.
        TemplateClinic::clickItem(clinic.templateList(), 1);
        TemplateClinic::clickItem(clinic.templateList(), 0);
        QCOMPARE(clinic.contentBox()->toPlainText(), QStringLiteral("阿莫西林"));
        clinic.replaceContent("奥司他韦");
        clinic.click("按钮_修改");
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"修改成功"});
        QCOMPARE(clinic.storedTemplates().first()["内容"], QStringLiteral("奥司他韦"));
    }

    void deleteRemovesTheSelectedTemplate() {
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        // With no filter, row 1 is "桂枝汤".
        TemplateClinic::clickItem(clinic.templateList(), 1);
        clinic.click("按钮_删除");
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"删除成功"});
        QStringList names;
        for (const Row &row : clinic.storedTemplates())
            names << row["名称"];
        // The other four stay in stored order, the list shows the same names, and both boxes are
        // emptied.
        QCOMPARE(names, (QStringList{"感冒方", "发热病例", "麻黄汤", "中药方"}));
        QCOMPARE(TemplateClinic::texts(clinic.templateList()), names);
        QCOMPARE(clinic.nameBox()->text(), QString());
        QCOMPARE(clinic.contentBox()->toPlainText(), QString());
    }

    // Without a selected template nothing is changed, and the user is told so instead of
    // hearing of a success.
    void modifyOrDeleteWithoutSelectionSaysSo_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("modify") << "按钮_修改";
        QTest::newRow("delete") << "按钮_删除";
    }
    void modifyOrDeleteWithoutSelectionSaysSo() {
        QFETCH(QString, button);
        // No template is clicked, and the typed texts must survive the refusal.
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        const QList<Row> before = clinic.storedTemplates();
        TemplateClinic::replaceText(clinic.nameBox(), "新名");
        clinic.replaceContent("新内容");
        clinic.click(button);
        // The same message is given for both buttons, even though no type is chosen either.
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"请选择模板"});
        QCOMPARE(clinic.storedTemplates(), before);
        QCOMPARE(clinic.nameBox()->text(), QStringLiteral("新名"));
        QCOMPARE(clinic.contentBox()->toPlainText(), QStringLiteral("新内容"));
    }

    // The database refuses a name of more than 255 characters: the failure is reported and
    // the boxes keep what was typed.
    void refusedStatementKeepsTheBoxes_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << "按钮_插入模板"
                             << "添加失败：文字超过了255个字符的上限";
        QTest::newRow("modify") << "按钮_修改"
                                << "修改失败：文字超过了255个字符的上限";
    }
    void refusedStatementKeepsTheBoxes() {
        QFETCH(QString, button);
        QFETCH(QString, message);
        TemplateClinic clinic(threeKinds);
        QVERIFY(clinic.ready);
        const QList<Row> before = clinic.storedTemplates();
        // The type and a clicked template make both add and modify reach the database, so the
        // refusal comes from the database and not from a check of the window.
        clinic.chooseType("个人组套");
        TemplateClinic::clickItem(clinic.templateList(), 0);
        // 256 characters, one more than the 255 the database accepts.
        const QString tooLong(256, u'方');
        clinic.nameBox()->setText(tooLong);
        clinic.replaceContent("很长的名称");
        clinic.click(button);
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{message});
        // Nothing changes in storage, and both boxes keep what was set and typed.
        QCOMPARE(clinic.storedTemplates(), before);
        QCOMPARE(clinic.nameBox()->text(), tooLong);
        QCOMPARE(clinic.contentBox()->toPlainText(), QStringLiteral("很长的名称"));
    }

    void longBodyRoundTrips() {
        TemplateClinic clinic;
        QVERIFY(clinic.ready);
        // Each line is 21 characters: "第", four zero-padded digits, "行", 13 more characters, then
        // CRLF. 476 lines give 9996 characters, so a 477th is added (10017 characters), and
        // truncating to 10000 keeps only "第047" of it.
        QString body;
        for (int line = 0; body.size() < 10000; ++line)
            body +=
                QStringLiteral("第%1行 药名 10g 用法：口服").arg(line, 4, 10, QChar(u'0')) + CrLf;
        body.truncate(10000);
        clinic.chooseType("病例模板");
        TemplateClinic::replaceText(clinic.nameBox(), "长模板");
        clinic.contentBox()->setPlainText(body);
        clinic.click("按钮_插入模板");
        QCOMPARE(clinic.f.dialogs.texts(), QStringList{"添加成功"});
        // The first stored row is this one, since the clinic starts empty; it is stored exactly,
        // CRLF line ends included.
        QCOMPARE(clinic.storedTemplates().first()["内容"], body);

        TemplateClinic::clickItem(clinic.templateList(), 0);
        // Shown with "\n" line breaks instead of CRLF; a modify without edits then writes back the
        // same 10000 characters.
        QCOMPARE(clinic.contentBox()->toPlainText(), QString(body).replace(CrLf, "\n"));
        clinic.click("按钮_修改");
        QCOMPARE(clinic.storedTemplates().first()["内容"], body);
    }

    void closeButtonClosesTheWindow() {
        TemplateClinic clinic;
        QVERIFY(clinic.ready);
        clinic.click("按钮8");
        // Settling lets the closed window be deleted before the main window's children are
        // searched.
        ClinicFixture::settle();
        QVERIFY(!clinic.f.main.findChild<TemplateWindow *>());
    }
};

// Creates the application and runs every private slot in order, with the data rows for each data
// slot.
QTEST_MAIN(TestTemplateWindow)
#include "test_template_window.moc"
