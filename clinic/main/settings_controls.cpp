// SPDX-License-Identifier: MIT
// The settings window's controls: kinds, containers, positions and captions.
#include "clinic/main/settings_window.h"

#include "clinic/ui/control_factory.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The window's face at the size of a Chinese Windows dialog font: a four-character caption
// fills its 48-pixel label.
constexpr int kFontPixels = 12;

} // namespace

using namespace Controls;

// A control placed in the window over a group box is created after that box, so that it is
// drawn over the box's frame.
void SettingsWindow::createControls() {
    // The window and every child that keeps its parent's font use this face; fillFontList also
    // preselects "宋体" in the print font list.
    setFont(pixelFont(QStringLiteral("宋体"), kFontPixels));

    分组框1 = groupBox(this, u"分组框1", {145, 64, 487, 136}, QStringLiteral("修改登录密码"));
    标签1 = label(分组框1, u"标签1", {56, 40, 48, 24}, QStringLiteral("原密码"));
    编辑框1 = editBox(分组框1, u"编辑框1", {120, 40, 120, 24});
    // Both password boxes hide what is typed; changePassword compares 编辑框1's text with the
    // password read from the settings row when the window opened.
    编辑框1->setEchoMode(QLineEdit::Password);
    按钮1 = button(分组框1, u"按钮1", {280, 56, 80, 32}, QStringLiteral("修改密码"));
    // This label is placed on the window, not in 分组框1. Its x of 201 is the box's 145 plus 56, the
    // column of 标签1. Likewise 编辑框2's 265 is 145 plus 120, lining up under 编辑框1.
    标签2 = label(this, u"标签2", {201, 144, 48, 24}, QStringLiteral("新密码"));
    编辑框2 = editBox(this, u"编辑框2", {265, 144, 120, 24});
    编辑框2->setEchoMode(QLineEdit::Password);

    分组框2 = groupBox(this, u"分组框2", {145, 241, 487, 239}, QStringLiteral("单位及人员"));
    标签3 = label(分组框2, u"标签3", {40, 48, 48, 24}, QStringLiteral("单位名称"));
    编辑框3 = editBox(分组框2, u"编辑框3", {104, 48, 350, 24});
    标签4 = label(分组框2, u"标签4", {40, 80, 48, 24}, QStringLiteral("医师"));
    编辑框4 = editBox(分组框2, u"编辑框4", {104, 83, 350, 24});
    // From here the rows sit on the window within 分组框2's area, which starts at y 241. The x of 185
    // is 145 plus 40 and 249 is 145 plus 104, the columns of 标签3 and 编辑框3.
    标签5 = label(this, u"标签5", {185, 360, 48, 24}, QStringLiteral("配药"));
    编辑框5 = editBox(this, u"编辑框5", {249, 361, 350, 24});
    标签6 = label(this, u"标签6", {185, 400, 48, 24}, QStringLiteral("默认费别"));
    编辑框6 = editBox(this, u"编辑框6", {249, 398, 350, 24});
    标签7 = label(this, u"标签7", {185, 432, 48, 24}, QStringLiteral("默认科别"));
    编辑框7 = editBox(this, u"编辑框7", {249, 432, 350, 24});

    分组框3 = groupBox(this, u"分组框3", {689, 80, 319, 464},
                       QStringLiteral("打印边距设置（单位：毫米）"));
    标签9 = label(分组框3, u"标签9", {40, 49, 100, 24}, QStringLiteral("处方打印字体"));
    // This list is left empty here; the constructor fills it through fillFontList after
    // createControls has returned.
    组合框4 = comboBox(分组框3, u"组合框4", {156, 51, 88, 20});
    标签13 = label(分组框3, u"标签13", {40, 100, 100, 24}, QStringLiteral("处方字体大小"));
    // This list sits on the window at 844, 178, which is 分组框3's 689, 80 plus 155, 98, beside 标签13.
    // showSavedFont looks the saved size up among these texts with findText, so a saved size not
    // listed, such as "13", keeps the list's default.
    组合框5 = comboBox(this, u"组合框5", {844, 178, 88, 20},
                       {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                        QStringLiteral("14"), QStringLiteral("16")},
                       2);
    标签8 = label(分组框3, u"标签8", {40, 151, 100, 24}, QStringLiteral("处方左边距"));
    // loadSettingsRow fills the six margin boxes from the columns chuleft to katop, and
    // saveSettings writes their text back as it stands.
    编辑框处方左边距 = editBox(分组框3, u"编辑框处方左边距", {156, 147, 80, 24});
    标签14 = label(分组框3, u"标签14", {40, 202, 100, 24}, QStringLiteral("处方上边距"));
    编辑框处方上边距 = editBox(分组框3, u"编辑框处方上边距", {156, 195, 80, 24});
    标签10 = label(分组框3, u"标签10", {40, 253, 100, 24}, QStringLiteral("病历左边距"));
    编辑框病历左边距 = editBox(分组框3, u"编辑框病历左边距", {156, 251, 80, 24});
    标签15 = label(分组框3, u"标签15", {40, 304, 100, 24}, QStringLiteral("病历上边距"));
    编辑框病历上边距 = editBox(分组框3, u"编辑框病历上边距", {156, 307, 80, 24});
    标签11 = label(分组框3, u"标签11", {40, 355, 100, 24}, QStringLiteral("输注卡边距"));
    编辑框输注卡边距 = editBox(分组框3, u"编辑框输注卡边距", {156, 360, 80, 24});
    标签16 = label(分组框3, u"标签16", {40, 409, 100, 24}, QStringLiteral("输液上边距"));
    编辑框输液上边距 = editBox(分组框3, u"编辑框输液上边距", {156, 408, 80, 24});

    分组框4 = groupBox(this, u"分组框4", {137, 528, 496, 176}, QStringLiteral("打印机设置"));
    标签23 = label(分组框4, u"标签23", {32, 54, 100, 24}, QStringLiteral("处方打印机"));
    // The constructor has FillPrinterCombo fill all three printer lists with the local printers
    // and select the default one; saveSettings stores none of them.
    组合框1 = comboBox(分组框4, u"组合框1", {144, 53, 320, 20});
    标签22 = label(分组框4, u"标签22", {32, 88, 100, 24}, QStringLiteral("病历打印机"));
    // This list sits on the window: 281 is 分组框4's 137 plus 144, 组合框1's column, and 621 is 528 plus
    // 93.
    组合框2 = comboBox(this, u"组合框2", {281, 621, 320, 20});
    标签20 = label(分组框4, u"标签20", {32, 129, 100, 24}, QStringLiteral("取药单打印机"));
    组合框3 = comboBox(this, u"组合框3", {281, 653, 320, 20});

    // The constructor connects only 按钮1 and 按钮2, to changePassword and saveSettings.
    按钮2 = button(this, u"按钮2", {720, 632, 80, 32}, QStringLiteral("保存"));
    按钮3 = button(this, u"按钮3", {840, 632, 80, 32}, QStringLiteral("取消"));
}
