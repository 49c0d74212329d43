// SPDX-License-Identifier: MIT
// The prescription desk's window: its creation, the patient form and the pick lists.
#include "clinic/desk/drawing_board.h"
#include "clinic/desk/item_list_box.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/report_list.h"
#include "clinic/util/paths.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/control_inventory.h"
#include "tests/support/file_bytes.h"
#include "tests/support/list_items.h"
#include "tests/support/press_in.h"
#include "tests/support/shown_text.h"
#include "tests/support/window_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

// Clicks where the user would: the press goes to whatever control shows at that point of the
// window, which need not be the widget the point was given in.
void clickAt(QWidget *window, QWidget *widget, QPoint at) {
    const QPoint inWindow = widget->mapTo(window, at);
    QWidget *shown = window->childAt(inWindow);
    QVERIFY(shown != nullptr);
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->mapFrom(window, inWindow));
}

void clickItem(ItemListBox *list, int row) {
    const QRect item = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
}

bool runSql(ClinicFixture &f, const QString &sql, const QVariantList &values = {}) {
    return f.main.数据库连接1.execute(sql, values);
}

void addVisit(ClinicFixture &f, const QString &name) {
    QVERIFY(runSql(f,
                   QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,就诊日期,是否结算) "
                                  "values (?,'男','30','2026-03-07','未结算')"),
                   {name}));
}

} // namespace

class TestPrescriptionWindow : public QObject {
    Q_OBJECT

private slots:
    // Opens the desk, advances its number twice, then closes and reopens it within the same
    // fixture. The second window must pick up where the first stopped rather than starting again
    // from 0001.
    void numberStaysCurrentWhenTheDeskIsReopened() {
        ClinicFixture f;
        auto *first = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        // Only the suffix is checked because the part before the count is built from today's date.
        auto *number = control<QLabel>(first, QStringLiteral("透明标签_编号"));
        QVERIFY(number->text().endsWith(QStringLiteral("0001")));
        first->AdvancePrescriptionNumber();
        first->AdvancePrescriptionNumber();
        QVERIFY(number->text().endsWith(QStringLiteral("0003")));
        f.main.CloseEmbeddedWindows();
        ClinicFixture::settle();
        // This is a new window object, so a label reading 0003 shows that the count is held
        // outside the window and not restored to its starting value.
        auto *second = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        QVERIFY(control<QLabel>(second, QStringLiteral("透明标签_编号"))
                    ->text()
                    .endsWith(QStringLiteral("0003")));
    }

    // Without the counter folder every opening starts at 0001. The advance to 0002 is not carried
    // into the next opening: the loop's second pass sees 0001 again.
    void missingCounterFolderRestartsEveryOpeningSilently() {
        ClinicFixture f;
        // QDir::removeRecursively also returns true when the folder is already absent, so this
        // holds on a clean temporary root too.
        QVERIFY(QDir(Paths::counterFolder()).removeRecursively());
        for (int opening = 0; opening < 2; ++opening) {
            auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
            auto *number = control<QLabel>(w, QStringLiteral("透明标签_编号"));
            QVERIFY(number->text().endsWith(QStringLiteral("0001")));
            w->AdvancePrescriptionNumber();
            QVERIFY(number->text().endsWith(QStringLiteral("0002")));
            f.main.CloseEmbeddedWindows();
            ClinicFixture::settle();
        }
        // The fixture records the messages the run would have shown; an empty record means the
        // count that could not be stored produced no message.
        QVERIFY(f.dialogs.messages.isEmpty());
        // Storing the count must not recreate the folder that was removed.
        QVERIFY(!QDir(Paths::counterFolder()).exists());
    }

    // Ending a run in which the desk was never opened keeps the day's stored count.
    void runWithoutTheDeskKeepsTheStoredCount() {
        TempRoot root;
        // The folder is created first because QFile::open does not create missing directories.
        QVERIFY(QDir().mkpath(Paths::counterFolder()));
        QFile file(Paths::counterFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two bytes with no newline; the read at the end compares these exact bytes.
        file.write("12");
        file.close();
        {
            RecordingDialogs dialogs;
            MainWindow main;
            QVERIFY(main.openDatabase());
        }
        // The same QFile object is reopened read-only after the run, so the comparison sees what
        // the run left on disk.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("12"));
    }

    // Each run keeps its own count: a run without the desk after one that loaded the count
    // leaves what was stored since.
    void runWithoutTheDeskAfterOneWithItKeepsTheStoredCount() {
        TempRoot root;
        QVERIFY(QDir().mkpath(Paths::counterFolder()));
        // The dialogs object outlives both main windows, so both runs share it.
        RecordingDialogs dialogs;
        {
            MainWindow main;
            QVERIFY(main.openDatabase());
            // Only this first run loads the desk, which gives it a count of its own.
            QVERIFY(main.loadWorkWindow(WorkWindowKind::Prescription));
        }
        // The count is written between the runs, after the first run has ended; only the second
        // run could touch it afterwards.
        writeFile(Paths::counterFile(), "12");
        {
            MainWindow main;
            // The second run never opens the desk, so the value written just before it must
            // survive it.
            QVERIFY(main.openDatabase());
        }
        QCOMPARE(readFile(Paths::counterFile()), QByteArray("12"));
    }

    // Every control of the desk where it was designed, with its caption or initial text and
    // its font (the window's own small font for the date box and the pick list).
    void controlsAsDesigned_data() {
        // One row per control. onSheet picks the expected parent: the sheet 画板1 when true, the
        // PrescriptionWindow itself when false.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onSheet");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QVariant>("text"); // invalid: set at creation, checked elsewhere
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixels"); // 0: fitted to the control, checked elsewhere
        // A valid empty string, unlike the invalid QVariant below it, makes the test require an
        // empty caption or text.
        const QVariant empty = QString();
        const QVariant unchecked;
        const QString song = QStringLiteral("宋体"), yahei = QStringLiteral("微软雅黑");
        // The row helper uses each name both as the row's tag and as its name column, so a failing
        // row is reported under the control's own name.
        const auto row = [](const char *name, bool onSheet, QRect at, const QVariant &text,
                            const QString &face, int pixels) {
            QTest::newRow(name) << QString::fromUtf8(name) << onSheet << at << text << face
                                << pixels;
        };
        // The sheet itself hangs on the window. Every row with onSheet true is positioned relative
        // to this rectangle's origin, not the window's.
        row("画板1", false, {464, 72, 456, 712}, unchecked, song, 16);
        row("透明标签1", true, {7, 8, 377, 48}, unchecked, yahei, 21);
        row("透明标签2", true, {143, 48, 104, 24}, QStringLiteral("处   方   笺"), yahei, 21);
        row("编辑框_姓名", true, {80, 89, 64, 20}, empty, song, 16);
        row("编辑框_姓别", true, {185, 89, 24, 20}, empty, song, 16);
        row("编辑框_年龄", true, {258, 89, 34, 20}, empty, song, 16);
        row("编辑框_科别", true, {336, 89, 66, 20}, empty, song, 16);
        row("编辑框_住址", true, {80, 118, 176, 24}, empty, song, 16);
        row("编辑框_电话", true, {306, 117, 96, 25}, empty, song, 16);
        row("编辑框_诊断", true, {80, 150, 104, 25}, empty, song, 16);
        row("编辑框_过敏史", true, {246, 150, 48, 25}, QStringLiteral("未发现"), song, 16);
        row("编辑框_日期", true, {342, 153, 60, 20}, unchecked, song, 11);
        row("编辑框_主诉", true, {80, 183, 328, 25}, empty, song, 16);
        row("编辑框_处方", true, {24, 224, 416, 392}, empty, song, 16);
        // At creation the pick list lies over the prescription editor's rectangle, which has the
        // same origin and is 32 pixels wider. Opening it moves it, as
        // pickListHangsBelowTheFormUnderItsField checks.
        row("列表框_弹出下拉", true, {24, 224, 384, 392}, unchecked, song, 11);
        row("编辑框6", true, {48, 648, 80, 20}, unchecked, song, 16);
        row("编辑框7", true, {175, 648, 89, 20}, unchecked, song, 16);
        row("编辑框8", true, {303, 648, 81, 20}, unchecked, song, 16);
        row("编辑框9", true, {48, 670, 80, 20}, empty, song, 16);
        row("编辑框10", true, {175, 670, 81, 20}, empty, song, 16);
        row("编辑框11", true, {303, 670, 81, 20}, empty, song, 16);
        // This row and the next share one rectangle, so the two lists occupy the same place.
        row("列表框_药品", false, {16, 216, 430, 280}, unchecked, song, 16);
        row("列表框_显示组套", false, {16, 216, 430, 280}, unchecked, song, 16);
        row("编辑框_查姓名", false, {18, 508, 70, 24}, empty, song, 16);
        row("按钮_查", false, {98, 508, 62, 25}, QStringLiteral("查询"), song, 16);
        row("编辑框_始", false, {168, 508, 56, 24}, QStringLiteral("2018-5-2"), song, 0);
        row("标签23", false, {240, 508, 16, 24}, QStringLiteral("至"), song, 16);
        row("编辑框_终", false, {256, 508, 72, 24}, QStringLiteral("2018-5-3"), song, 0);
        row("按钮22", false, {352, 508, 96, 25}, QStringLiteral("历史处方"), song, 16);
        row("超级列表框_门诊日志", false, {10, 538, 438, 254}, unchecked, song, 16);
        row("月历1", false, {-144, 776, 218, 178}, unchecked, song, 0);
        row("月历2", false, {-120, 776, 218, 178}, unchecked, song, 0);
        row("按钮23", false, {531, 16, 120, 40}, QStringLiteral("新建"), song, 16);
        row("按钮24", false, {664, 16, 120, 40}, QStringLiteral("续开"), song, 16);
        row("按钮_保存日志", false, {797, 16, 120, 40}, QStringLiteral("保存"), song, 16);
        row("按钮_打印", false, {930, 16, 120, 40}, QStringLiteral("打印"), song, 16);
        row("按钮29", false, {1073, 16, 120, 40}, QStringLiteral("存为组套"), song, 16);
        row("分隔条1", false, {527, 62, 750, 5}, unchecked, song, 16);
        row("超级列表框_结算", false, {922, 72, 350, 192}, unchecked, song, 16);
        row("标签_总价", false, {926, 238, 346, 24}, QStringLiteral("合计金额(￥)：0 元"), song,
            14);
        row("按钮32", false, {960, 264, 80, 24}, QStringLiteral("划价结算"), song, 16);
        row("按钮_撤销结算", false, {1052, 264, 80, 24}, QStringLiteral("撤销结算"), song, 16);
        row("按钮34", false, {1144, 264, 120, 24}, QStringLiteral("按斗位排序"), song, 16);
        // The text is a newline, the caption, a newline and then 33 '=' characters.
        row("编辑框4", false, {920, 292, 350, 460},
            QStringLiteral("\n输液注射卡\n") + QString(33, u'='), song, 16);
        row("编辑框_注射卡", false, {958, 348, 280, 388}, empty, song, 16);
        row("按钮35", false, {1208, 300, 56, 24}, QStringLiteral("打印"), song, 16);
    }
    // Opens a fresh desk for each row and checks the control's parent, exact geometry and font
    // family. Text and pixel size are compared only when the row supplies them.
    void controlsAsDesigned() {
        const auto [name, at] = inventoryRow();
        QFETCH(bool, onSheet);
        QFETCH(QVariant, text);
        QFETCH(QString, face);
        QFETCH(int, pixels);
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *widget = control<QWidget>(w, name);
        QVERIFY(widget != nullptr);
        // Parents are matched by object name, so a control reparented to another widget with the
        // same name would still pass.
        QCOMPARE(widget->parentWidget()->objectName(),
                 onSheet ? QStringLiteral("画板1") : QStringLiteral("PrescriptionWindow"));
        // QWidget::geometry is relative to the parent, which is why the expected rectangles differ
        // between sheet and window controls.
        QCOMPARE(widget->geometry(), at);
        if (text.isValid())
            QCOMPARE(shownText(widget), text.toString());
        QCOMPARE(widget->font().family(), face);
        if (pixels != 0)
            QCOMPARE(widget->font().pixelSize(), pixels);
    }

    // The history date boxes are narrower than their preset dates: the dates show from the
    // first digit (the year), with the box's end cut off.
    void presetDatesShowFromTheirStart_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("start") << "编辑框_始";
        QTest::newRow("end") << "编辑框_终";
    }
    // A cursor position of 0 puts the line edit's scroll at the text's start. The cursor
    // rectangle's left edge then lies within the frame's margin, not past text that was scrolled
    // away.
    void presetDatesShowFromTheirStart() {
        QFETCH(QString, name);
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *box = control<QLineEdit>(w, name);
        QCOMPARE(box->cursorPosition(), 0);
        // The cursor rectangle comes back in the box's own coordinates, so its left edge is
        // measured from the box's left border.
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(cursor.left() <= 4, qPrintable(QString::number(cursor.left())));
    }

    // The number label keeps its place and grows only to the right to hold the number.
    void numberLabelStartsWhereDesigned() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *number = control<QLabel>(w, QStringLiteral("透明标签_编号"));
        QCOMPARE(number->parentWidget()->objectName(), QStringLiteral("画板1"));
        // The label is placed on the sheet at (16, 4), regardless of how long the number text is.
        QCOMPARE(number->geometry().topLeft(), QPoint(16, 4));
        QCOMPARE(number->height(), 16);
        // Both a minimum of 128 pixels and at least the size hint are required, so the full number
        // text fits without being clipped.
        QVERIFY(number->width() >= 128);
        QVERIFY(number->width() >= number->sizeHint().width());
        QCOMPARE(number->font().pixelSize(), 16);
    }

    // Each caption label stands just left of its field, on the same line.
    void captionsStandLeftOfTheirFields_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("field");
        // Each triple is the label's object name, its expected caption and the field it
        // introduces.
        const char *rows[][3] = {
            {"标签16", "姓名", "编辑框_姓名"}, {"标签17", "性别", "编辑框_姓别"},
            {"标签18", "年龄", "编辑框_年龄"}, {"标签19", "科别", "编辑框_科别"},
            {"标签8", "住址", "编辑框_住址"},  {"标签2", "电话", "编辑框_电话"},
            {"标签21", "诊断", "编辑框_诊断"}, {"标签22", "过敏史", "编辑框_过敏史"},
            {"标签20", "日期", "编辑框_日期"}, {"标签1", "主诉", "编辑框_主诉"},
            {"标签10", "医生：", "编辑框6"},   {"标签11", "配药：", "编辑框7"},
            {"标签12", "复核：", "编辑框8"},   {"标签13", "药费：", "编辑框9"},
            {"标签14", "其他：", "编辑框10"},  {"标签15", "合计：", "编辑框11"},
        };
        // The label's object name serves as the row tag.
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1])
                                  << QString::fromUtf8(row[2]);
    }
    void captionsStandLeftOfTheirFields() {
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(QString, field);
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *captionLabel = control<QLabel>(w, label);
        auto *fieldBox = control<QLineEdit>(w, field);
        QCOMPARE(captionLabel->text(), caption);
        QCOMPARE(captionLabel->parentWidget()->objectName(), QStringLiteral("画板1"));
        const QRect at = captionLabel->geometry();
        // QRect::right() is x + width - 1. A label ending one pixel before the field's x therefore
        // gives a gap of 1, and the next line allows at most 4.
        QVERIFY(at.right() < fieldBox->x());
        QVERIFY(fieldBox->x() - at.right() <= 4);
        // Same top edge for label and field means they share a line.
        QCOMPARE(at.top(), fieldBox->y());
    }

    // Usage labels under the card, the category buttons' captions and rows.
    void usageLabelsAndCategoryButtons() {
        // Checks six usage labels under the injection card and the seventeen category buttons, all
        // in one opened desk.
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        const struct {
            const char *name;
            const char *caption;
            int left;
        } usages[] = {{"标签3", "静脉滴注", 929},  {"标签4", "静脉推注", 993},
                      {"标签5", "肌肉注射", 1049}, {"标签7", "皮试", 1113},
                      {"标签6", "入小壶", 1145},   {"标签9", "零化吸入", 1201}};
        for (const auto &usage : usages) {
            auto *label = control<QLabel>(w, QString::fromUtf8(usage.name));
            QCOMPARE(label->text(), QString::fromUtf8(usage.caption));
            // All usage labels share the row y = 754 and differ only in their left edge.
            QCOMPARE(label->geometry().topLeft(), QPoint(usage.left, 754));
            // Each caption ends a few pixels before the next label begins.
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(textWidth + 4 <= label->width(), usage.name);
        }
        const char *captions[] = {"抗生素",   "输液",     "心血管",     "呼吸", "神经",
                                  "内分泌",   "解热镇痛", "维生素激素", "外用", "中成药",
                                  "其他",     "收费项目", "用法",       "中药", "中药方剂",
                                  "个人组套", "消化"};
        // Buttons are named 按钮1 through 按钮17, matched to the captions array in order.
        for (int i = 0; i < 17; ++i) {
            auto *button = control<QPushButton>(w, QStringLiteral("按钮%1").arg(i + 1));
            QCOMPARE(button->text(), QString::fromUtf8(captions[i]));
            // Each button must sit in one of five rows, given by these y values, and be 40 pixels
            // tall.
            QVERIFY(QList<int>({5, 55, 57, 105, 157}).contains(button->y()));
            QCOMPARE(button->height(), 40);
        }
    }

    // A double-click on the empty sex field gives 男, the next gives 女, then 男 again. Any other
    // text, here "x", also turns into 男.
    void sexToggleCyclesThroughMaleAndFemale() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *sex = control<QLineEdit>(w, QStringLiteral("编辑框_姓别"));
        QVERIFY(sex->text().isEmpty());
        const QStringList expected = {QStringLiteral("男"), QStringLiteral("女"),
                                      QStringLiteral("男")};
        for (const QString &text : expected) {
            QTest::mouseDClick(sex, Qt::LeftButton);
            QCOMPARE(sex->text(), text);
        }
        sex->setText(QStringLiteral("x"));
        QTest::mouseDClick(sex, Qt::LeftButton);
        QCOMPARE(sex->text(), QStringLiteral("男"));
    }

    void freshWindowShowsTodayAndTheSettings() {
        ClinicFixture f;
        // The settings row is updated before opening because the window reads clinic name, doctor
        // and dispenser when it is created.
        QVERIFY(runSql(
            f, QStringLiteral("update shezhi set qiyename = ?, yishi = ?, peiyao = ?"),
            {QStringLiteral("测试诊所"), QStringLiteral("钱医生"), QStringLiteral("孙配药")}));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        // The date field shows today as yyyy-MM-dd.
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框_日期"))->text(),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(control<QLabel>(w, QStringLiteral("透明标签1"))->text(),
                 QStringLiteral("测试诊所"));
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框6"))->text(),
                 QStringLiteral("钱医生"));
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框7"))->text(),
                 QStringLiteral("孙配药"));
        // The third footer field repeats the peiyao setting, the same value as the second.
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框8"))->text(),
                 QStringLiteral("孙配药"));
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框_过敏史"))->text(),
                 QStringLiteral("未发现"));
        QCOMPARE(control<QLabel>(w, QStringLiteral("标签_总价"))->text(),
                 QStringLiteral("合计金额(￥)：0 元"));
        // The number is "编号：", then the year, then the month padded to two digits by arg(…, 2, 10,
        // '0'), then the day as QString::number writes it, then the count 0001.
        QCOMPARE(
            control<QLabel>(w, QStringLiteral("透明标签_编号"))->text(),
            QStringLiteral("编号：") + QString::number(QDate::currentDate().year()) +
                QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0')) +
                QString::number(QDate::currentDate().day()) + QStringLiteral("0001"));
        // Neither list is visible on a fresh window, even though both exist from creation.
        QVERIFY(!control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"))->isVisible());
        QVERIFY(!control<ItemListBox>(w, QStringLiteral("列表框_显示组套"))->isVisible());
    }

    void emptySettingsLeaveTheFooterEmpty() {
        ClinicFixture f;
        // Deleting every settings row gives the window nothing to read. The footer fields must
        // then stay empty, and the window must still open.
        QVERIFY(runSql(f, QStringLiteral("delete from shezhi")));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        QVERIFY(control<QLineEdit>(w, QStringLiteral("编辑框6"))->text().isEmpty());
        QVERIFY(control<QLineEdit>(w, QStringLiteral("编辑框7"))->text().isEmpty());
    }

    // Every patient and footer field is underlined on the sheet, just below its bottom edge.
    void fieldsAreUnderlined() {
        // Grabs the rendered sheet and samples one pixel below each field to find its underline.
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *sheet = control<DrawingBoard>(w, QStringLiteral("画板1"));
        const QImage picture = sheet->grab().toImage();
        const QStringList fields = {"编辑框_姓名", "编辑框_姓别",   "编辑框_年龄", "编辑框_科别",
                                    "编辑框_住址", "编辑框_日期",   "编辑框_诊断", "编辑框_主诉",
                                    "编辑框_电话", "编辑框_过敏史", "编辑框6",     "编辑框7",
                                    "编辑框8",     "编辑框9",       "编辑框10",    "编辑框11"};
        for (const QString &name : fields) {
            const QRect at = control<QLineEdit>(w, name)->geometry();
            // at.top() + at.height() is one past QRect::bottom(). For the name field (y 89, height
            // 20) this samples pixel row 109, just under the field.
            const QColor below = picture.pixelColor(at.center().x(), at.top() + at.height());
            // A lightness under 128 counts as a drawn dark line; the sheet's background would fail
            // this.
            QVERIFY2(below.lightness() < 128, qPrintable(name));
        }
        // The sheet holds exactly one line per field, 16 in all, so there are no extra or missing
        // underlines.
        QCOMPARE(sheet->lines().size(), fields.size());
    }

    void medicineListHoldsTheCatalogueWithIds() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *medicines = control<ItemListBox>(w, QStringLiteral("列表框_药品"));
        Recordset &rs = f.main.记录集1;
        // The query orders by ID, so the list is expected in the same ID order.
        rs.open(QStringLiteral("select ID, yaoname from yaopin order by ID"), 1);
        QVERIFY(rs.recordCount() > 0);
        QCOMPARE(medicines->count(), rs.recordCount());
        // The recordset and the list advance together, row for row, until the recordset reports
        // its end.
        for (int row = 0; !rs.endReached(); ++row, rs.next()) {
            QCOMPARE(medicines->itemText(row), rs.text(u"yaoname"));
            // Each entry carries the medicine's ID as its value, separate from the displayed name.
            QCOMPARE(medicines->itemValue(row), rs.integer(u"ID"));
        }
        // The recordset belongs to the main window, so it is closed before the test ends.
        rs.close();
    }

    void visitListShowsEveryVisitNewestFirst() {
        ClinicFixture f;
        // 甲 is inserted before 乙, so 乙 is the newer visit and must be shown first.
        addVisit(f, QStringLiteral("甲"));
        addVisit(f, QStringLiteral("乙"));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *visits = control<ReportList>(w, QStringLiteral("超级列表框_门诊日志"));
        QCOMPARE(visits->rowCount(), 2);
        QCOMPARE(visits->cell(0, 0), QStringLiteral("乙"));
        QCOMPARE(visits->cell(0, 3), QStringLiteral("2026-03-07"));
        QCOMPARE(visits->cell(0, 4), QStringLiteral("未结算"));
        QCOMPARE(visits->cell(1, 0), QStringLiteral("甲"));
        // Column 5 holds a number that is larger for the visit inserted later. This is what orders
        // the rows.
        QVERIFY(visits->cell(0, 5).toInt() > visits->cell(1, 5).toInt());
        // -1 means the list opens with no row selected.
        QCOMPARE(visits->selectedRow(), -1);
        // Dates and settlement states show whole, not cut short with an ellipsis.
        QStyleOptionViewItem option;
        option.initFrom(visits);
        option.font = visits->font();
        // Columns 1 to 4 of the first row must each fit their column; a size hint wider than the
        // column would mean elided text.
        for (int column : {1, 2, 3, 4}) {
            const QModelIndex cell = visits->model()->index(0, column);
            QVERIFY2(visits->itemDelegate()->sizeHint(option, cell).width() <=
                         visits->columnWidth(column),
                     qPrintable(visits->cell(0, column)));
        }
    }

    void reopeningShowsAFreshSheet() {
        ClinicFixture f;
        auto *first = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        // The catalogue size is taken before the list is cleared. It becomes the count the
        // reopened window must restore.
        const int catalogue = control<ItemListBox>(first, QStringLiteral("列表框_药品"))->count();
        control<QLineEdit>(first, QStringLiteral("编辑框_姓名"))->setText(QStringLiteral("张三"));
        control<QLineEdit>(first, QStringLiteral("编辑框_过敏史"))
            ->setText(QStringLiteral("青霉素"));
        // Clearing the first window's list shows that the second window fills its own list rather
        // than reusing this one.
        control<ItemListBox>(first, QStringLiteral("列表框_药品"))->clear();
        f.main.CloseEmbeddedWindows();
        ClinicFixture::settle();
        auto *second = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        ClinicFixture::settle();
        // Exactly one PrescriptionWindow remains under 标签_父, so the closed window is gone and not
        // merely hidden.
        QCOMPARE(f.main.标签_父->findChildren<PrescriptionWindow *>().size(), 1);
        QVERIFY(control<QLineEdit>(second, QStringLiteral("编辑框_姓名"))->text().isEmpty());
        QCOMPARE(control<QLineEdit>(second, QStringLiteral("编辑框_过敏史"))->text(),
                 QStringLiteral("未发现"));
        QCOMPARE(control<ItemListBox>(second, QStringLiteral("列表框_药品"))->count(), catalogue);
    }

    // Aligned with its field and as wide, the list hangs below the patient form: directly
    // under the field it would cover other fields, whose clicks would then pick an entry.
    void pickListHangsBelowTheFormUnderItsField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QRect>("placed");
        // Every row hangs at y 208, which is the complaint field's bottom (183 + 25), the form's
        // lowest row. Each row takes its x and width from its field and keeps the list's height of
        // 392.
        QTest::newRow("name") << "编辑框_姓名" << QRect(80, 208, 64, 392);
        QTest::newRow("diagnosis") << "编辑框_诊断" << QRect(80, 208, 104, 392);
        QTest::newRow("address") << "编辑框_住址" << QRect(80, 208, 176, 392);
        QTest::newRow("department") << "编辑框_科别" << QRect(336, 208, 66, 392);
    }
    // After the press, the list must take its field's column, stay on the sheet and overlap no
    // line edit on the sheet.
    void pickListHangsBelowTheFormUnderItsField() {
        QFETCH(QString, field);
        QFETCH(QRect, placed);
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        pressIn(control<QLineEdit>(w, field));
        QVERIFY(list->isVisible());
        QCOMPARE(list->geometry(), placed);
        QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("画板1"));
        // Checks every line edit on the sheet, the opener included, so the list never hides a
        // field that a click could be meant for.
        for (QLineEdit *other : list->parentWidget()->findChildren<QLineEdit *>())
            QVERIFY2(!other->geometry().intersects(list->geometry()),
                     qPrintable(other->objectName()));
    }

    // After a choice the focus stays in the field that received it, without a selection, so
    // the next key adds to that field and never replaces the name.
    void choiceKeepsTheFocusInItsField_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("department") << "编辑框_科别";
        QTest::newRow("address") << "编辑框_住址";
        QTest::newRow("diagnosis") << "编辑框_诊断";
    }
    void choiceKeepsTheFocusInItsField() {
        QFETCH(QString, field);
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        // The main window must be active for focusWidget and key clicks to reach the desk's
        // controls.
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        auto *name = control<QLineEdit>(w, QStringLiteral("编辑框_姓名"));
        auto *box = control<QLineEdit>(w, field);
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        name->setText(QStringLiteral("张三"));
        // The click goes through clickAt, so it lands on whatever is drawn at that spot, as a real
        // click would.
        clickAt(w, box, QPoint(5, 5));
        QVERIFY(list->isVisible());
        // Row 1 is chosen so the choice differs from the first entry.
        const QRect item = list->visualRect(list->model()->index(1, 0));
        clickAt(w, list->viewport(), item.center());
        // Pending events are processed so the list's closing and the text being set have both
        // finished before the checks.
        QCoreApplication::processEvents();
        QVERIFY(!list->isVisible());
        QCOMPARE(box->text(), list->itemText(1));
        QCOMPARE(QApplication::focusWidget(), box);
        QVERIFY(!box->hasSelectedText());
        // The key goes to the focused widget. If focus had drifted, the 'a' would land elsewhere
        // and the next comparison would fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QCOMPARE(box->text(), list->itemText(1) + QStringLiteral("a"));
        QCOMPARE(name->text(), QStringLiteral("张三"));
    }

    // With the name list open, a click where another field shows reaches that field; a
    // click elsewhere, or the focus moving to another field, closes the list.
    void nameListNeverTakesAClickMeantForAnotherField_data() {
        QTest::addColumn<QString>("field");
        // When the clicked field has a list of its own, that list opens for it and stays visible.
        QTest::addColumn<bool>("listStaysForIt"); // the field opens a list of its own
        QTest::newRow("address") << "编辑框_住址" << true;
        QTest::newRow("diagnosis") << "编辑框_诊断" << true;
        QTest::newRow("complaint") << "编辑框_主诉" << false;
    }
    void nameListNeverTakesAClickMeantForAnotherField() {
        QFETCH(QString, field);
        QFETCH(bool, listStaysForIt);
        ClinicFixture f;
        // Two past visits give the name list entries, so a stray click on it would have something
        // to pick.
        addVisit(f, QStringLiteral("王五"));
        addVisit(f, QStringLiteral("赵六"));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        auto *name = control<QLineEdit>(w, QStringLiteral("编辑框_姓名"));
        auto *box = control<QLineEdit>(w, field);
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        // The press on the name field opens the name list over the fields below it.
        clickAt(w, name, QPoint(5, 5));
        QVERIFY(list->isVisible());
        // Near the field's left end, under the name field's column.
        clickAt(w, box, QPoint(10, box->height() / 2));
        QCoreApplication::processEvents();
        // The name field staying empty shows that the click was not taken as a pick from the name
        // list.
        QCOMPARE(name->text(), QString());
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(list->isVisible(), listStaysForIt);
        if (listStaysForIt)
            QCOMPARE(w->pickListTarget(), box);
    }

    void pickListClosesOnAPressElsewhereOrAFocusMove() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        auto *name = control<QLineEdit>(w, QStringLiteral("编辑框_姓名"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        clickAt(w, name, QPoint(5, 5));
        QVERIFY(list->isVisible());
        // A press on the query button, outside the list and its field, closes the list.
        clickAt(w, control<QPushButton>(w, QStringLiteral("按钮_查")), QPoint(5, 5));
        QVERIFY(!list->isVisible());

        clickAt(w, name, QPoint(5, 5));
        QVERIFY(list->isVisible());
        // Tab from the name field closes the list and moves focus to the sex field, not into the
        // list.
        QTest::keyClick(name, Qt::Key_Tab);
        QVERIFY(!list->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("编辑框_姓别"));
    }

    // Tab walks the patient form as it reads, through the prescription to the footer.
    void tabWalksTheFormAndThePrescription() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        const QStringList order = {"编辑框_姓名", "编辑框_姓别", "编辑框_年龄", "编辑框_科别",
                                   "编辑框_住址", "编辑框_电话", "编辑框_诊断", "编辑框_过敏史",
                                   "编辑框_日期", "编辑框_主诉", "编辑框_处方", "编辑框6"};
        // The walk starts from explicit focus on the name field; each Tab then goes to whatever
        // holds focus.
        control<QWidget>(w, order.first())->setFocus();
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        // The prescription editor must still be empty after the walk. Tab moved focus out of it
        // rather than being typed in as a character.
        QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("编辑框_处方"))->toPlainText(),
                 QString());
    }

    void departmentsInOrderAndAChoiceArrivesWhole() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *department = control<QLineEdit>(w, QStringLiteral("编辑框_科别"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        // Old text makes it visible whether a choice replaces the field or adds to it.
        department->setText(QStringLiteral("旧的"));
        pressIn(department);
        QCOMPARE(itemsOf(list), QStringList({"内科", "外科", "儿科", "妇科", "眼科", "耳鼻喉科",
                                             "口腔科", "皮肤科", "中医科", "针灸推拿科"}));
        // The spy is attached after the list opens, so it counts only the edits made by the
        // choice.
        QSignalSpy edits(department, &QLineEdit::textEdited);
        // Index 5, counted from 0 in the department order above, is 耳鼻喉科.
        clickItem(list, 5);
        QVERIFY(!list->isVisible());
        QCoreApplication::processEvents();
        // The old text is gone: the choice replaces the field's contents.
        QCOMPARE(department->text(), QStringLiteral("耳鼻喉科"));
        // Typed input: the field's own edit handling ran once per character.
        QCOMPARE(edits.size(), 4);
    }

    // The focus in the open list chooses nothing, nor do the keys that move in it; Return
    // takes the entry they reached.
    void focusingTheListChoosesNothing() {
        ClinicFixture f;
        // The main window is awaited as active before the desk opens, so focus changes take
        // effect.
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *department = control<QLineEdit>(w, QStringLiteral("编辑框_科别"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        department->setText(QStringLiteral("旧的"));
        pressIn(department);
        // Focusing the list with a tab reason must not count as a choice: the field keeps its old
        // text.
        list->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(department->text(), QStringLiteral("旧的"));
        QVERIFY(list->isVisible());
        // The first Down highlights entry 0 and the second highlights entry 1, but neither changes
        // the field.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCoreApplication::processEvents();
        QVERIFY(list->isVisible());
        QCOMPARE(department->text(), QStringLiteral("旧的"));
        QTest::keyClick(list, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!list->isVisible());
        // Return takes the highlighted entry 1, 外科, and closes the list.
        QCOMPARE(department->text(), QStringLiteral("外科"));
    }

    // By keyboard alone: Down opens the field's list, Up and Down move in it, Return takes the
    // entry as a click would, Escape closes the list and leaves the field as it was.
    void keysPickFromTheList_data() {
        QTest::addColumn<bool>("openedByMouse");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("listOpen");
        const int down = Qt::Key_Down, up = Qt::Key_Up, enter = Qt::Key_Return;
        const int escape = Qt::Key_Escape;
        // From the field, the first Down opens the list, the next two highlight entries 0 and 1,
        // and Return takes 外科.
        QTest::newRow("down opens, two downs and return")
            << false << QList<int>{down, down, down, enter} << "外科" << false;
        // Up with nothing highlighted wraps to the last entry, 针灸推拿科 (index 9 of the ten
        // departments).
        QTest::newRow("up from the top takes the last")
            << false << QList<int>{down, up, enter} << "针灸推拿科" << false;
        // From the last entry, further Downs stay on it rather than wrapping to the top.
        QTest::newRow("down stops at the end")
            << false << QList<int>{down, up, down, down, enter} << "针灸推拿科" << false;
        // With the list opened by a press, the first Down highlights entry 0, 内科.
        QTest::newRow("opened by a press") << true << QList<int>{down, enter} << "内科" << false;
        QTest::newRow("escape keeps the field")
            << true << QList<int>{down, down, escape} << "旧的" << false;
        // Moving without Return leaves both the field's text and the open list unchanged.
        QTest::newRow("moving takes nothing") << false << QList<int>{down, down} << "旧的" << true;
        // Return with no highlight takes nothing and does not close the list.
        QTest::newRow("return with nothing highlighted")
            << true << QList<int>{enter} << "旧的" << true;
    }
    void keysPickFromTheList() {
        QFETCH(bool, openedByMouse);
        QFETCH(QList<int>, keys);
        QFETCH(QString, text);
        QFETCH(bool, listOpen);
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        auto *department = control<QLineEdit>(w, QStringLiteral("编辑框_科别"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        department->setText(QStringLiteral("旧的"));
        // Focus is set first so the first key goes to the department field even when no mouse
        // press follows.
        department->setFocus();
        if (openedByMouse)
            clickAt(w, department, QPoint(5, 5));
        // Each key goes to whatever holds focus at that moment. The last check then shows that
        // focus never left the field while the keys moved in the list.
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(department->text(), text);
        QCOMPARE(list->isVisible(), listOpen);
        QCOMPARE(QApplication::focusWidget(), department);
    }

    // A click on the entry the keys highlighted takes it.
    void clickTakesTheHighlightedEntry() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *department = control<QLineEdit>(w, QStringLiteral("编辑框_科别"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        pressIn(department);
        QTest::keyClick(department, Qt::Key_Down);
        QTest::keyClick(department, Qt::Key_Down);
        // The click lands on row 1, the same row the two Downs reached, so the result is the same
        // 外科 either way.
        clickItem(list, 1);
        QCoreApplication::processEvents();
        QVERIFY(!list->isVisible());
        QCOMPARE(department->text(), QStringLiteral("外科"));
    }

    void laterOpenerTakesTheChoice() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *address = control<QLineEdit>(w, QStringLiteral("编辑框_住址"));
        auto *diagnosis = control<QLineEdit>(w, QStringLiteral("编辑框_诊断"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        address->setText(QStringLiteral("城关镇"));
        // Address opens the list first; the press on diagnosis then takes the list over.
        pressIn(address);
        pressIn(diagnosis);
        // Both fields start at x 80, so the position alone cannot tell them apart. The first
        // entry, from the diagnosis list, shows that the contents were replaced.
        QCOMPARE(list->geometry().topLeft(), QPoint(80, 208));
        QCOMPARE(list->itemText(0), QStringLiteral("上呼吸道感染"));
        // Focus returns to address, yet the choice still goes to diagnosis, the field that opened
        // the list last.
        address->setFocus();
        clickItem(list, 1);
        QCoreApplication::processEvents();
        QCOMPARE(diagnosis->text(), QStringLiteral("急性支气管炎"));
        QCOMPARE(address->text(), QStringLiteral("城关镇"));
    }

    void emptyAddressTableGivesAnEmptyVisibleList() {
        ClinicFixture f;
        QVERIFY(runSql(f, QStringLiteral("delete from 常用地址")));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        // The department field opens first and fills the list. A count of 0 after the address
        // press shows that the address opening cleared those entries.
        pressIn(control<QLineEdit>(w, QStringLiteral("编辑框_科别")));
        pressIn(control<QLineEdit>(w, QStringLiteral("编辑框_住址")));
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 0);
    }

    void pastNamesListEveryVisitInTableOrder() {
        ClinicFixture f;
        // The names include duplicates and an empty name, inserted in this order.
        for (const char *name : {"张三", "李四", "张三", "", "张三"})
            addVisit(f, QString::fromUtf8(name));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *name = control<QLineEdit>(w, QStringLiteral("编辑框_姓名"));
        // Typed text does not filter the list: 李 is present, yet all five names come back, in the
        // order they were inserted.
        name->setText(QStringLiteral("李"));
        pressIn(name);
        QCOMPARE(itemsOf(control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"))),
                 QStringList({"张三", "李四", "张三", "", "张三"}));
    }

    void mouseOverTheBareSheetHidesThePickList() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *sheet = control<DrawingBoard>(w, QStringLiteral("画板1"));
        auto *address = control<QLineEdit>(w, QStringLiteral("编辑框_住址"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        pressIn(address);
        // Straight down from the field onto the list, across the fields and the bare strips
        // of sheet between them.
        const QPoint fieldBottom(address->x() + 10, address->geometry().bottom());
        // The pointer moves in 2-pixel steps from the field's bottom to 20 pixels into the list.
        // It crosses strips of bare sheet, and the list must survive them.
        for (int y = fieldBottom.y(); y <= list->y() + 20; y += 2)
            QTest::mouseMove(sheet, QPoint(fieldBottom.x(), y));
        QVERIFY(list->isVisible());
        // The point (430, 130) lies right of the phone field (x 306 to 401) and outside the list's
        // column, so it is bare sheet.
        QTest::mouseMove(sheet, QPoint(430, 130));
        QVERIFY(!list->isVisible());
    }
};

// Because the Q_OBJECT class is declared in this .cpp file, the moc output is included below.
// QTEST_MAIN supplies main, which runs every test slot.
QTEST_MAIN(TestPrescriptionWindow)
#include "test_prescription_window.moc"
