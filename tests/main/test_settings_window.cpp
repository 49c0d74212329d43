// SPDX-License-Identifier: MIT
// The settings window over a clinic database: its controls, the settings row in its boxes
// and back, the font and printer lists, the password change and who reads the results.
#include "clinic/desk/prescription_window.h"
#include "clinic/main/login_window.h"
#include "clinic/main/settings_window.h"
#include "clinic/ui/app_globals.h"
#include "clinic/util/window_helpers.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/control_inventory.h"
#include "tests/support/fixed_system_lists.h"
#include "tests/support/full_disk.h"
#include "tests/support/list_items.h"
#include "tests/support/other_copy.h"
#include "tests/support/typing.h"
#include "tests/support/window_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <optional>

using ColumnTexts = QMap<QString, QString>;

// What stands in the way of a save.
enum class Obstacle { None, OtherCopyHolds, DiskFull };
// Registering Obstacle as a metatype lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Obstacle)

namespace {

// The columns the boxes show and the save writes, each with its box.
const QList<std::pair<QString, QString>> kBoxOfColumn = {
    {"qiyename", "编辑框3"},         {"yishi", "编辑框4"},
    {"peiyao", "编辑框5"},           {"morenfeibie", "编辑框6"},
    {"morenkebie", "编辑框7"},       {"font", "组合框4"},
    {"fontsize", "组合框5"},         {"chuleft", "编辑框处方左边距"},
    {"chutop", "编辑框处方上边距"},  {"bingleft", "编辑框病历左边距"},
    {"bingtop", "编辑框病历上边距"}, {"kaleft", "编辑框输注卡边距"},
    {"katop", "编辑框输液上边距"},
};

// A settings window as navigation opens it, over printers and fonts of the test's own.
class Settings {
public:
    // Builds the window directly rather than through navigation, over the given printer and font
    // lists; by default there are no printers and FixedFonts' own list.
    explicit Settings(ClinicFixture &f, const FixedPrinters &printers = {},
                      const FixedFonts &fonts = FixedFonts())
        : f(f), w(new SettingsWindow(f.main, printers, fonts)) {
        w->show();
    }
    // A window opened through navigation.
    Settings(ClinicFixture &f, QWidget *opened) : f(f), w(qobject_cast<SettingsWindow *>(opened)) {}

    // Finds a child control by object name and type; a missing or renamed control stops the whole
    // run through qFatal, not just the current row.
    template <typename T> T *control(const QString &name) const {
        T *found = w->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit *edit(const QString &name) const { return control<QLineEdit>(name); }
    QComboBox *combo(const QString &name) const { return control<QComboBox>(name); }
    // The item texts of a combo box, in list order.
    QStringList items(const QString &name) const { return itemsOf(combo(name)); }
    // The text a box shows: an edit box's text, a combo box's selected item.
    QString shown(const QString &name) const {
        // A combo box is looked for first; any other name is read as a line edit, which aborts
        // through control() if no such edit exists either.
        if (auto *box = w->findChild<QComboBox *>(name))
            return box->currentText();
        return edit(name)->text();
    }
    // Gives the same column-to-text map that storedRow reads back, minus mima, so a save can be
    // checked against exactly what the boxes showed.
    ColumnTexts shownColumns() const {
        ColumnTexts texts;
        for (const auto &[column, box] : kBoxOfColumn)
            texts[column] = shown(box);
        return texts;
    }
    void click(const QString &button) const { clickButton(w, button); }
    // Types the old password into 编辑框1 and the new one into 编辑框2, then clicks 按钮1; the boxes are
    // not cleared afterwards, so a second call replaces both texts.
    void changePassword(const QString &oldPassword, const QString &newPassword) const {
        ReplaceText(edit(QStringLiteral("编辑框1")), oldPassword);
        ReplaceText(edit(QStringLiteral("编辑框2")), newPassword);
        click(QStringLiteral("按钮1"));
    }

    // The fixture whose database and dialogs the checks read.
    ClinicFixture &f;
    // A QPointer, so it turns null once the window is deleted, which
    // deskShowsTheSavedClinicAndStaff relies on.
    QPointer<SettingsWindow> w;
};

// Reads the settings row with ID 1 through the main window's recordset: every column in
// kBoxOfColumn plus mima, as text.
ColumnTexts storedRow(ClinicFixture &f) {
    Recordset &rs = f.main.记录集1;
    ColumnTexts texts;
    rs.open(QStringLiteral("select * from shezhi where ID = 1"), Recordset::SelectStatement);
    // Assumes the row exists; refusedSaveKeepsTheRowAndTheBoxes skips this read when the row was
    // deleted.
    rs.first();
    for (const auto &[column, box] : kBoxOfColumn)
        texts[column] = rs.text(column);
    texts[QStringLiteral("mima")] = rs.text(u"mima");
    // The recordset belongs to the main window, so it is closed again before the window under test
    // uses it.
    rs.close();
    return texts;
}

QString storedPassword(ClinicFixture &f) {
    // Only the mima column of the stored row.
    return storedRow(f).value(QStringLiteral("mima"));
}

// Gives every column a text of its own, so that a box showing another column shows.
void storeDistinctRow(ClinicFixture &f) {
    // mima is set to 'pw' here, the value later checked in AppGlobals::SettingsPassword and
    // expected to survive a plain save unchanged.
    QVERIFY(f.main.数据库连接1.execute(
        QStringLiteral("update shezhi set mima = 'pw', qiyename = '仁和诊所', yishi = '赵医师', "
                       "peiyao = '钱药师', morenfeibie = '医保', morenkebie = '儿科', "
                       "font = '黑体', fontsize = '16', chuleft = '1', chutop = '2', "
                       "bingleft = '3', bingtop = '4', kaleft = '5', katop = '6' where ID = 1")));
}

} // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT

private slots:
    // Installed once, before any test function runs.
    void initTestCase() { InstallFontSubstitutes(); }
    void controls_data();
    void controls();
    void sizeListOffersFiveSizesWith12Selected();
    void everyBoxShowsItsColumn_data();
    void everyBoxShowsItsColumn();
    void saveWritesBackWhatTheBoxesShow_data();
    void saveWritesBackWhatTheBoxesShow();
    void refusedSaveKeepsTheRowAndTheBoxes_data();
    void refusedSaveKeepsTheRowAndTheBoxes();
    void opensOnTheSavedFontAndSize_data();
    void opensOnTheSavedFontAndSize();
    void anUnreadSettingsRowIsSaidAndNothingIsWritten_data();
    void anUnreadSettingsRowIsSaidAndNothingIsWritten();
    void passwordBoxesAreMasked_data();
    void passwordBoxesAreMasked();
    void fontList_data();
    void fontList();
    void systemFontsOfferTheMappedWindowsFaces();
    void printerBoxes_data();
    void printerBoxes();
    void passwordChange_data();
    void passwordChange();
    void secondChangeNeedsThePasswordReadAtOpening();
    void nextLoginTakesOnlyTheNewPassword();
    void deskShowsTheSavedClinicAndStaff();
};

void TestSettingsWindow::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    // The group box a control placed in the window is shown over.
    QTest::addColumn<QString>("over");
    // Caption and over default to empty: edits and combo boxes have no caption, and most controls
    // are placed in their own group box.
    const auto row = [](const char *name, const char *container, QRect geometry,
                        const char *caption = "", const char *over = "") {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(container) << geometry
                            << QString::fromUtf8(caption) << QString::fromUtf8(over);
    };
    row("分组框1", "SettingsWindow", {145, 64, 487, 136}, "修改登录密码");
    row("标签1", "分组框1", {56, 40, 48, 24}, "原密码");
    row("编辑框1", "分组框1", {120, 40, 120, 24});
    row("按钮1", "分组框1", {280, 56, 80, 32}, "修改密码");
    // 标签2 is a child of the window but drawn over 分组框1: the group spans x 145 to 632 and y 64 to
    // 200, and the label at 201,144 of size 48 by 24 lies inside it.
    row("标签2", "SettingsWindow", {201, 144, 48, 24}, "新密码", "分组框1");
    row("编辑框2", "SettingsWindow", {265, 144, 120, 24}, "", "分组框1");
    row("分组框2", "SettingsWindow", {145, 241, 487, 239}, "单位及人员");
    row("标签3", "分组框2", {40, 48, 48, 24}, "单位名称");
    row("编辑框3", "分组框2", {104, 48, 350, 24});
    row("标签4", "分组框2", {40, 80, 48, 24}, "医师");
    row("编辑框4", "分组框2", {104, 83, 350, 24});
    row("标签5", "SettingsWindow", {185, 360, 48, 24}, "配药", "分组框2");
    row("编辑框5", "SettingsWindow", {249, 361, 350, 24}, "", "分组框2");
    row("标签6", "SettingsWindow", {185, 400, 48, 24}, "默认费别", "分组框2");
    row("编辑框6", "SettingsWindow", {249, 398, 350, 24}, "", "分组框2");
    row("标签7", "SettingsWindow", {185, 432, 48, 24}, "默认科别", "分组框2");
    row("编辑框7", "SettingsWindow", {249, 432, 350, 24}, "", "分组框2");
    row("分组框3", "SettingsWindow", {689, 80, 319, 464}, "打印边距设置（单位：毫米）");
    row("标签9", "分组框3", {40, 49, 100, 24}, "处方打印字体");
    row("组合框4", "分组框3", {156, 51, 88, 20});
    row("标签13", "分组框3", {40, 100, 100, 24}, "处方字体大小");
    // Another window child drawn over a group: 分组框3 spans x 689 to 1008 and y 80 to 544, which
    // holds the box at 844,178 of size 88 by 20.
    row("组合框5", "SettingsWindow", {844, 178, 88, 20}, "", "分组框3");
    row("标签8", "分组框3", {40, 151, 100, 24}, "处方左边距");
    row("编辑框处方左边距", "分组框3", {156, 147, 80, 24});
    row("标签14", "分组框3", {40, 202, 100, 24}, "处方上边距");
    row("编辑框处方上边距", "分组框3", {156, 195, 80, 24});
    row("标签10", "分组框3", {40, 253, 100, 24}, "病历左边距");
    row("编辑框病历左边距", "分组框3", {156, 251, 80, 24});
    row("标签15", "分组框3", {40, 304, 100, 24}, "病历上边距");
    row("编辑框病历上边距", "分组框3", {156, 307, 80, 24});
    row("标签11", "分组框3", {40, 355, 100, 24}, "输注卡边距");
    row("编辑框输注卡边距", "分组框3", {156, 360, 80, 24});
    row("标签16", "分组框3", {40, 409, 100, 24}, "输液上边距");
    row("编辑框输液上边距", "分组框3", {156, 408, 80, 24});
    row("分组框4", "SettingsWindow", {137, 528, 496, 176}, "打印机设置");
    row("标签23", "分组框4", {32, 54, 100, 24}, "处方打印机");
    row("组合框1", "分组框4", {144, 53, 320, 20});
    row("标签22", "分组框4", {32, 88, 100, 24}, "病历打印机");
    row("组合框2", "SettingsWindow", {281, 621, 320, 20}, "", "分组框4");
    row("标签20", "分组框4", {32, 129, 100, 24}, "取药单打印机");
    row("组合框3", "SettingsWindow", {281, 653, 320, 20}, "", "分组框4");
    row("按钮2", "SettingsWindow", {720, 632, 80, 32}, "保存");
    row("按钮3", "SettingsWindow", {840, 632, 80, 32}, "取消");
}

void TestSettingsWindow::controls() {
    // inventoryRow gives the name and geometry columns of the current row.
    const auto [name, geometry] = inventoryRow();
    QFETCH(QString, container);
    QFETCH(QString, caption);
    QFETCH(QString, over);
    ClinicFixture f;
    // With the settings row gone, every edit box must open empty, as the check below expects.
    QVERIFY(f.main.数据库连接1.execute(QStringLiteral("delete from shezhi")));
    Settings s(f);
    QCOMPARE(s.w->size(), QSize(1300, 800));
    auto *widget = s.control<QWidget>(name);
    // The window's own object name is SettingsWindow, so the container column names either the
    // window or a group box.
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), geometry);
    // The caption is checked for each kind of control; an edit must be empty, and anything that is
    // not a label, button, group or edit must be a combo box.
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        QCOMPARE(group->title(), caption);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        QCOMPARE(edit->text(), QString());
    else
        QVERIFY(qobject_cast<QComboBox *>(widget));
    // The group box and the control are both children of the window here, so their geometries
    // share coordinates and a plain contains() suffices.
    if (!over.isEmpty())
        QVERIFY(s.control<QWidget>(over)->geometry().contains(geometry));
    // Nothing covers the control: its middle is its own on screen.
    const QPoint middle = widget->mapTo(s.w, widget->rect().center());
    // childAt returns the deepest child, so a child of the control at its middle still counts as
    // the control's own.
    QWidget *atMiddle = s.w->childAt(middle);
    QVERIFY2(atMiddle == widget || widget->isAncestorOf(atMiddle),
             qPrintable(atMiddle ? atMiddle->objectName() : QStringLiteral("nothing")));
}

void TestSettingsWindow::sizeListOffersFiveSizesWith12Selected() {
    ClinicFixture f;
    Settings s(f);
    // The offered sizes in list order; 13 is not among them, which opensOnTheSavedFontAndSize
    // relies on.
    QCOMPARE(s.items(QStringLiteral("组合框5")), QStringList({"10", "11", "12", "14", "16"}));
    QCOMPARE(s.combo(QStringLiteral("组合框5"))->currentText(), QStringLiteral("12"));
}

void TestSettingsWindow::everyBoxShowsItsColumn_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("shown");
    QTest::newRow("clinic name") << "编辑框3"
                                 << "仁和诊所";
    QTest::newRow("doctor") << "编辑框4"
                            << "赵医师";
    QTest::newRow("dispenser") << "编辑框5"
                               << "钱药师";
    QTest::newRow("fee category") << "编辑框6"
                                  << "医保";
    QTest::newRow("department") << "编辑框7"
                                << "儿科";
    QTest::newRow("prescription left") << "编辑框处方左边距"
                                       << "1";
    QTest::newRow("prescription top") << "编辑框处方上边距"
                                      << "2";
    QTest::newRow("case record left") << "编辑框病历左边距"
                                      << "3";
    QTest::newRow("case record top") << "编辑框病历上边距"
                                     << "4";
    QTest::newRow("card left") << "编辑框输注卡边距"
                               << "5";
    QTest::newRow("card top") << "编辑框输液上边距"
                              << "6";
    QTest::newRow("font") << "组合框4"
                          << "黑体";
    QTest::newRow("font size") << "组合框5"
                               << "16";
}

void TestSettingsWindow::everyBoxShowsItsColumn() {
    QFETCH(QString, box);
    QFETCH(QString, shown);
    ClinicFixture f;
    storeDistinctRow(f);
    // 黑体 is in the font list, so the stored font can be selected in 组合框4.
    Settings s(f, {}, FixedFonts({QStringLiteral("黑体"), QStringLiteral("宋体")}));
    QCOMPARE(s.shown(box), shown);
    // Opening reads the stored password into the global, while both password boxes stay empty.
    QCOMPARE(AppGlobals::SettingsPassword, QStringLiteral("pw"));
    QVERIFY(s.edit(QStringLiteral("编辑框1"))->text().isEmpty());
    QVERIFY(s.edit(QStringLiteral("编辑框2"))->text().isEmpty());
}

void TestSettingsWindow::saveWritesBackWhatTheBoxesShow_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("clinic name") << "编辑框3"
                                 << "康宁社区卫生服务站";
    // A single quote in the name must come back unchanged from the database.
    QTest::newRow("quote in the clinic name") << "编辑框3"
                                              << "O'Neil's 诊所";
    QTest::newRow("emptied doctor") << "编辑框4"
                                    << "";
    QTest::newRow("dispenser") << "编辑框5"
                               << "孙药师";
    QTest::newRow("fee category") << "编辑框6"
                                  << "公费";
    QTest::newRow("department") << "编辑框7"
                                << "外科";
    // Margins are free text: "12.5 mm" and "-3" are stored as typed, with no number check.
    QTest::newRow("margin as free text") << "编辑框处方左边距"
                                         << "12.5 mm";
    QTest::newRow("emptied margin") << "编辑框处方上边距"
                                    << "";
    QTest::newRow("case record left") << "编辑框病历左边距"
                                      << "-3";
    QTest::newRow("case record top") << "编辑框病历上边距"
                                     << "40";
    QTest::newRow("card left") << "编辑框输注卡边距"
                               << "7";
    QTest::newRow("card top") << "编辑框输液上边距"
                              << "8";
    QTest::newRow("font picked") << "组合框4"
                                 << "微软雅黑";
    QTest::newRow("size picked") << "组合框5"
                                 << "16";
}

void TestSettingsWindow::saveWritesBackWhatTheBoxesShow() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    ClinicFixture f;
    storeDistinctRow(f);
    // 黑体 from storeDistinctRow is not in this list, so the font box opens on 宋体 unless the row
    // picks 微软雅黑.
    Settings s(f, {}, FixedFonts({QStringLiteral("宋体"), QStringLiteral("微软雅黑")}));
    // A combo value is chosen by its item text; findText gives -1 for a text not in the list, and
    // the shown check just below would then fail.
    if (auto *list = s.w->findChild<QComboBox *>(box))
        list->setCurrentIndex(list->findText(typed));
    else
        ReplaceText(s.edit(box), typed);
    QCOMPARE(s.shown(box), typed);

    s.click(QStringLiteral("按钮2"));
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("修改成功")});
    QCOMPARE(f.dialogs.messages.first().title, QString());
    // Every column is written, not only the changed one, so the expected row is all the boxes
    // show, with mima unchanged.
    ColumnTexts expected = s.shownColumns();
    expected[QStringLiteral("mima")] = QStringLiteral("pw");
    QCOMPARE(storedRow(f), expected);
    QCOMPARE(s.shown(box), typed);
}

void TestSettingsWindow::refusedSaveKeepsTheRowAndTheBoxes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("rowDeleted");
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("told"); // after "修改失败："
    QTest::newRow("clinic name longer than its column")
        << QString(256, u'诊') << false << Obstacle::None
        << QStringLiteral("文字超过了255个字符的上限");
    // Nothing to change is no success: the settings row was deleted behind the window.
    QTest::newRow("settings row gone")
        << QStringLiteral("新名称") << true << Obstacle::None << QStringLiteral("设置记录不存在");
    QTest::newRow("another copy holds the file")
        << QStringLiteral("新名称") << false << Obstacle::OtherCopyHolds
        << QStringLiteral("数据库正被另一台电脑或另一个程序使用");
    QTest::newRow("disk full") << QStringLiteral("新名称") << false << Obstacle::DiskFull
                               << QStringLiteral("磁盘空间不足");
}

void TestSettingsWindow::refusedSaveKeepsTheRowAndTheBoxes() {
    QFETCH(QString, typed);
    QFETCH(bool, rowDeleted);
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, told);
    ClinicFixture f;
    storeDistinctRow(f);
    const ColumnTexts before = storedRow(f);
    Settings s(f);
    // The row is deleted after the window has opened, so the boxes are already filled from it.
    if (rowDeleted)
        QVERIFY(f.main.数据库连接1.execute(QStringLiteral("delete from shezhi")));
    // FillDisk is given the connection and the text "after update on shezhi" before the click, so
    // the save meets a full disk.
    if (obstacle == Obstacle::DiskFull)
        QVERIFY(FillDisk(f.main.数据库连接1, QStringLiteral("after update on shezhi")));
    // Set directly, so a 256-character text is not typed key by key.
    s.edit(QStringLiteral("编辑框3"))->setText(typed);
    // A short busy timeout makes a save blocked by the other copy give up within 200 ms instead of
    // waiting.
    f.main.数据库连接1.setBusyTimeout(200);
    {
        // The other copy lives only inside this block, so its lock is released before storedRow
        // reads the row below.
        std::optional<OtherCopy> other;
        if (obstacle == Obstacle::OtherCopyHolds)
            QVERIFY(other.emplace(OtherCopy::Lock::Writing).ready);
        s.click(QStringLiteral("按钮2"));
    }
    // Exactly one message, and it must begin with the prefix and the reason; text after the reason
    // is allowed.
    QCOMPARE(f.dialogs.messages.size(), 1);
    const QString message = f.dialogs.messages.first().text;
    QVERIFY2(message.startsWith(QStringLiteral("修改失败：") + told), qPrintable(message));
    // A refused save leaves the typed text in the box.
    QCOMPARE(s.edit(QStringLiteral("编辑框3"))->text(), typed);
    // With the row deleted there is no row to compare.
    if (!rowDeleted)
        QCOMPARE(storedRow(f), before);
}

void TestSettingsWindow::opensOnTheSavedFontAndSize_data() {
    QTest::addColumn<QString>("savedFont");
    QTest::addColumn<QString>("savedSize");
    QTest::addColumn<QString>("shownFont");
    QTest::addColumn<QString>("shownSize");
    QTest::newRow("both offered") << "黑体"
                                  << "16"
                                  << "黑体"
                                  << "16";
    QTest::newRow("smallest size") << "宋体"
                                   << "10"
                                   << "宋体"
                                   << "10";
    QTest::newRow("font not installed: the default face") << "楷体"
                                                          << "14"
                                                          << "宋体"
                                                          << "14";
    // 13 is not an offered size, so the box falls back to 12, and a save right after writes 12
    // over the stored 13.
    QTest::newRow("size not offered: the default size") << "黑体"
                                                        << "13"
                                                        << "黑体"
                                                        << "12";
    // Empty strings for both columns: neither matches an item, so the defaults are shown and then
    // saved.
    QTest::newRow("nothing saved: the defaults") << ""
                                                 << ""
                                                 << "宋体"
                                                 << "12";
}

void TestSettingsWindow::opensOnTheSavedFontAndSize() {
    QFETCH(QString, savedFont);
    QFETCH(QString, savedSize);
    QFETCH(QString, shownFont);
    QFETCH(QString, shownSize);
    ClinicFixture f;
    // Bound parameters carry the saved values, including the empty strings of the last row.
    QVERIFY(f.main.数据库连接1.execute(
        QStringLiteral("update shezhi set font = ?, fontsize = ? where ID = 1"),
        {savedFont, savedSize}));
    // 楷体 is left out of this list, so the "font not installed" row cannot select it.
    Settings s(f, {}, FixedFonts({QStringLiteral("宋体"), QStringLiteral("黑体")}));
    QCOMPARE(s.shown(QStringLiteral("组合框4")), shownFont);
    QCOMPARE(s.shown(QStringLiteral("组合框5")), shownSize);

    // A save right after opening keeps what is shown.
    s.click(QStringLiteral("按钮2"));
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("修改成功")});
    QCOMPARE(storedRow(f).value(QStringLiteral("font")), shownFont);
    QCOMPARE(storedRow(f).value(QStringLiteral("fontsize")), shownSize);
}

void TestSettingsWindow::anUnreadSettingsRowIsSaidAndNothingIsWritten_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("save") << "按钮2"
                          << ""
                          << "未能读取设置，不能保存";
    QTest::newRow("password change, old box empty") << "按钮1"
                                                    << ""
                                                    << "未能读取原密码，不能修改密码";
    // Even the correct old password is refused, since the window never read the stored one.
    QTest::newRow("password change, the right old password") << "按钮1"
                                                             << "pw"
                                                             << "未能读取原密码，不能修改密码";
}

// Another copy holds the database while the window opens, and lets go before the click.
void TestSettingsWindow::anUnreadSettingsRowIsSaidAndNothingIsWritten() {
    QFETCH(QString, button);
    QFETCH(QString, oldPassword);
    QFETCH(QString, refusal);
    ClinicFixture f;
    storeDistinctRow(f);
    const ColumnTexts before = storedRow(f);
    // A 100 ms busy timeout makes the window's opening read fail quickly while the other copy
    // holds the database.
    f.main.数据库连接1.setBusyTimeout(100);
    // The other copy is made in place and already holds the database before the window is
    // constructed.
    std::optional<OtherCopy> other(std::in_place);
    QVERIFY(other->ready);
    Settings s(f);
    // Releasing the lock before the click shows that the refusal comes from the failed read at
    // opening, not from a lock at save time.
    other.reset();
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("无法读取设置：") + Connection::BusyMessage});
    // Cleared so the check after the click sees only the refusal.
    f.dialogs.messages.clear();

    ReplaceText(s.edit(QStringLiteral("编辑框1")), oldPassword);
    ReplaceText(s.edit(QStringLiteral("编辑框2")), QStringLiteral("k2026"));
    s.click(button);
    // The refusal is joined to the busy message by a full-width colon.
    QCOMPARE(f.dialogs.texts(), QStringList{refusal + u'：' + Connection::BusyMessage});
    QCOMPARE(storedRow(f), before);
}

void TestSettingsWindow::passwordBoxesAreMasked_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("old password") << "编辑框1";
    QTest::newRow("new password") << "编辑框2";
}

void TestSettingsWindow::passwordBoxesAreMasked() {
    QFETCH(QString, box);
    ClinicFixture f;
    Settings s(f);
    ReplaceText(s.edit(box), QStringLiteral("k2026"));
    QCOMPARE(s.edit(box)->text(), QStringLiteral("k2026"));
    QCOMPARE(s.edit(box)->echoMode(), QLineEdit::Password);
    // The display text shows mask characters, so no typed 'k' appears in it.
    QVERIFY(!s.edit(box)->displayText().contains(u'k'));
}

void TestSettingsWindow::fontList_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("selected");
    // Names starting with an ASCII letter (Arial, zapf, Ming) or with '@' are dropped; 9号字体 starts
    // with a digit and stays, and the order of the given families is kept.
    QTest::newRow("Latin and @ names out, Chinese and digits in")
        << QStringList{"Arial", "@SimSun", "宋体", "9号字体", "@宋体", "zapf", "微软雅黑", "Ming"}
        << QStringList{"宋体", "9号字体", "微软雅黑"} << "宋体";
    // Ä is not ASCII, '_' and a blank are not letters, and the full-width Ａ is outside ASCII, so
    // all five stay; with no 宋体 nothing is selected.
    QTest::newRow("only ASCII letters count as Latin")
        << QStringList{"Ärial", "_Mono", " Sans", "ＡＢ体", "黑体"}
        << QStringList{"Ärial", "_Mono", " Sans", "ＡＢ体", "黑体"} << "";
    QTest::newRow("no 宋体: nothing selected")
        << QStringList{"黑体", "Courier"} << QStringList{"黑体"} << "";
    // No families at all gives an empty list and no selection.
    QTest::newRow("no font at all") << QStringList{} << QStringList{} << "";
}

void TestSettingsWindow::fontList() {
    QFETCH(QStringList, families);
    QFETCH(QStringList, listed);
    QFETCH(QString, selected);
    ClinicFixture f;
    Settings s(f, {}, FixedFonts(families));
    QCOMPARE(s.items(QStringLiteral("组合框4")), listed);
    QCOMPARE(s.combo(QStringLiteral("组合框4"))->currentText(), selected);
    // Nothing selected means index -1, not an empty first item.
    if (selected.isEmpty())
        QCOMPARE(s.combo(QStringLiteral("组合框4"))->currentIndex(), -1);

    // The save writes the selected font, the empty text when none is.
    s.click(QStringLiteral("按钮2"));
    // The save stores exactly the selected font text, or the empty string.
    QCOMPARE(storedRow(f).value(QStringLiteral("font")), selected);
}

void TestSettingsWindow::systemFontsOfferTheMappedWindowsFaces() {
    ClinicFixture f;
    // Opened through navigation over the system's real fonts, not a fixed list.
    auto *w = f.open<SettingsWindow>(WorkWindowKind::Settings);
    auto *fonts = w->findChild<QComboBox *>(QStringLiteral("组合框4"));
    // At least three items, so the three itemText calls below are in range.
    QVERIFY(fonts->count() >= 3);
    QCOMPARE(fonts->itemText(0), QStringLiteral("宋体"));
    QCOMPARE(fonts->itemText(1), QStringLiteral("新宋体"));
    QCOMPARE(fonts->itemText(2), QStringLiteral("微软雅黑"));
    QCOMPARE(fonts->currentText(), QStringLiteral("宋体"));
    // Every listed face must pass the same filter as fontList: no first character that is an ASCII
    // letter and none that is '@'.
    for (int i = 0; i < fonts->count(); ++i) {
        const QChar first = fonts->itemText(i).front();
        QVERIFY2(!(first.isLetter() && first.unicode() < 128) && first != u'@',
                 qPrintable(fonts->itemText(i)));
    }
}

void TestSettingsWindow::printerBoxes_data() {
    // An empty optional stands for a printer system that cannot be asked, an empty list for one
    // that has no printers.
    QTest::addColumn<std::optional<QStringList>>("printers");
    QTest::addColumn<QString>("defaultPrinter");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("messages");
    const QStringList three{"HP_LaserJet_M1005", "Brother_HL-2260", "PDF"};
    QTest::newRow("default listed") << std::optional(three) << "Brother_HL-2260"
                                    << "Brother_HL-2260" << QStringList{};
    QTest::newRow("default not listed") << std::optional(three) << "Canon_LBP2900"
                                        << "" << QStringList{};
    // "pdf" does not select "PDF": the default printer is matched case-sensitively.
    QTest::newRow("default differs in case") << std::optional(three) << "pdf"
                                             << "" << QStringList{};
    QTest::newRow("no default") << std::optional(three) << ""
                                << "" << QStringList{};
    QTest::newRow("no printer") << std::optional(QStringList{}) << ""
                                << "" << QStringList{};
    QTest::newRow("printer system cannot be asked")
        << std::optional<QStringList>() << "PDF"
        << "" << QStringList{"枚举打印机失败", "枚举打印机失败", "枚举打印机失败"};
}

void TestSettingsWindow::printerBoxes() {
    QFETCH(std::optional<QStringList>, printers);
    QFETCH(QString, defaultPrinter);
    QFETCH(QString, selected);
    QFETCH(QStringList, messages);
    ClinicFixture f;
    Settings s(f, FixedPrinters(printers, defaultPrinter));
    // All three printer boxes get the same list and the same selection.
    for (const QString box : {"组合框1", "组合框2", "组合框3"}) {
        // An unanswered printer system leaves every box empty.
        QCOMPARE(s.items(box), printers.value_or(QStringList()));
        QCOMPARE(s.combo(box)->currentText(), selected);
        if (selected.isEmpty())
            QCOMPARE(s.combo(box)->currentIndex(), -1);
    }
    QCOMPARE(f.dialogs.texts(), messages);
    // Every message shown here must be a box without icon.
    for (const ShownMessage &message : f.dialogs.messages)
        QVERIFY2(!message.withIcon, "the printer failure is a box without icon");
}

void TestSettingsWindow::passwordChange_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("oldTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("changed") << "666"
                             << "666"
                             << "k2026"
                             << "修改成功"
                             << "k2026";
    QTest::newRow("wrong old password") << "666"
                                        << "667"
                                        << "k2026"
                                        << "原密码输入错误"
                                        << "666";
    // The old password is compared case-sensitively.
    QTest::newRow("old password in another case") << "Clinic7"
                                                  << "clinic7"
                                                  << "k2026"
                                                  << "原密码输入错误"
                                                  << "Clinic7";
    QTest::newRow("old password empty") << "666"
                                        << ""
                                        << "k2026"
                                        << "原密码输入错误"
                                        << "666";
    QTest::newRow("new password empty") << "666"
                                        << "666"
                                        << ""
                                        << "请输入新密码"
                                        << "666";
    // With a wrong old password and an empty new one, only the old-password message is shown.
    QTest::newRow("both wrong: the old one is checked first") << "666"
                                                              << "1"
                                                              << ""
                                                              << "原密码输入错误"
                                                              << "666";
    // An empty stored password is matched by an empty old-password box.
    QTest::newRow("empty stored password matches an empty box") << ""
                                                                << ""
                                                                << "k2026"
                                                                << "修改成功"
                                                                << "k2026";
    // The new password is stored exactly as typed, quotes and a single blank included.
    QTest::newRow("taken as typed: a quote") << "666"
                                             << "666"
                                             << "a'b"
                                             << "修改成功"
                                             << "a'b";
    QTest::newRow("taken as typed: blanks and one character") << "666"
                                                              << "666"
                                                              << " "
                                                              << "修改成功"
                                                              << " ";
}

void TestSettingsWindow::passwordChange() {
    QFETCH(QString, stored);
    QFETCH(QString, oldTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, message);
    QFETCH(QString, storedAfter);
    ClinicFixture f;
    // The stored password goes in through a bound parameter, so an empty or quoted value needs no
    // escaping.
    QVERIFY(f.main.数据库连接1.execute(QStringLiteral("update shezhi set mima = ? where ID = 1"),
                                       {stored}));
    Settings s(f);
    s.changePassword(oldTyped, newTyped);
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    // A refused change leaves the stored password as it was.
    QCOMPARE(storedPassword(f), storedAfter);
    // The boxes keep what was typed.
    QCOMPARE(s.edit(QStringLiteral("编辑框1"))->text(), oldTyped);
    QCOMPARE(s.edit(QStringLiteral("编辑框2"))->text(), newTyped);
}

void TestSettingsWindow::secondChangeNeedsThePasswordReadAtOpening() {
    ClinicFixture f;
    {
        Settings s(f);
        // The window checks the old password against the value it read when it opened, not against
        // the one it stored itself.
        s.changePassword(QStringLiteral("666"), QStringLiteral("111"));
        // Refused although 111 is now stored, because the window still holds 666.
        s.changePassword(QStringLiteral("111"), QStringLiteral("222"));
        QCOMPARE(storedPassword(f), QStringLiteral("111"));
        // Accepted with 666, the password read at opening, so 222 replaces 111.
        s.changePassword(QStringLiteral("666"), QStringLiteral("222"));
        QCOMPARE(storedPassword(f), QStringLiteral("222"));
        QCOMPARE(f.dialogs.texts(), QStringList({"修改成功", "原密码输入错误", "修改成功"}));
    }
    f.dialogs.messages.clear();
    // Opened again through navigation: the password stored last counts.
    QWidget *reopened = f.main.switchToWorkWindow(WorkWindowKind::Settings);
    ClinicFixture::settle();
    // Only one settings window exists under 标签_父 after the switch.
    QCOMPARE(f.main.标签_父->findChildren<SettingsWindow *>().size(), 1);
    // Wraps the window navigation opened instead of building a new one.
    Settings s(f, reopened);
    s.changePassword(QStringLiteral("666"), QStringLiteral("333"));
    s.changePassword(QStringLiteral("222"), QStringLiteral("333"));
    QCOMPARE(f.dialogs.texts(), QStringList({"原密码输入错误", "修改成功"}));
    QCOMPARE(storedPassword(f), QStringLiteral("333"));
}

void TestSettingsWindow::nextLoginTakesOnlyTheNewPassword() {
    ClinicFixture f;
    // A temporary wrapper is enough: the window itself is only referenced through the QPointer,
    // which does not delete it.
    Settings(f).changePassword(QStringLiteral("666"), QStringLiteral("Neu2026"));
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("修改成功")});
    f.dialogs.messages.clear();

    // Held through a QPointer so the test can see the window disappear after a successful login.
    QPointer<LoginWindow> login = new LoginWindow(f.main);
    login->show();
    auto *box = login->findChild<QLineEdit *>(QStringLiteral("编辑框_登录"));
    // The old password and the new one in another case are both refused, and the login window
    // stays open after each.
    for (const QString &typed : {QStringLiteral("666"), QStringLiteral("neu2026")}) {
        ReplaceText(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        ClinicFixture::settle();
        QVERIFY(login);
    }
    QCOMPARE(f.dialogs.texts(), QStringList({"密码错误", "密码错误"}));
    ReplaceText(box, QStringLiteral("Neu2026"));
    QTest::keyClick(box, Qt::Key_Return);
    ClinicFixture::settle();
    // A correct password deletes the login window.
    QVERIFY(!login);
    QVERIFY(f.main.透明标签_父->isVisible());
}

void TestSettingsWindow::deskShowsTheSavedClinicAndStaff() {
    ClinicFixture f;
    Settings s(f);
    ReplaceText(s.edit(QStringLiteral("编辑框3")), QStringLiteral("O'Neil's 康宁诊所"));
    ReplaceText(s.edit(QStringLiteral("编辑框4")), QStringLiteral("周医师"));
    ReplaceText(s.edit(QStringLiteral("编辑框5")), QStringLiteral("吴药师"));
    s.click(QStringLiteral("按钮2"));
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("修改成功")});

    auto *desk =
        qobject_cast<PrescriptionWindow *>(f.main.switchToWorkWindow(WorkWindowKind::Prescription));
    ClinicFixture::settle();
    QVERIFY(!s.w);
    // The desk reads the saved clinic name with its quotes intact.
    QCOMPARE(control<QLabel>(desk, QStringLiteral("透明标签1"))->text(),
             QStringLiteral("O'Neil's 康宁诊所"));
    QCOMPARE(control<QLineEdit>(desk, QStringLiteral("编辑框6"))->text(), QStringLiteral("周医师"));
    QCOMPARE(control<QLineEdit>(desk, QStringLiteral("编辑框7"))->text(), QStringLiteral("吴药师"));
    // 编辑框7 and 编辑框8 both show the saved dispenser.
    QCOMPARE(control<QLineEdit>(desk, QStringLiteral("编辑框8"))->text(), QStringLiteral("吴药师"));
}

QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
