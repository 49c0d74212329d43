// SPDX-License-Identifier: MIT
// The desk's controls: kinds, positions, captions, initial texts and fonts.
#include "clinic/billing/money.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/ui/control_factory.h"
#include "clinic/ui/drawing_board.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/report_list.h"
#include "clinic/util/window_helpers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using Controls::button;
using Controls::label;
using Controls::pixelFont;
using Controls::place;

namespace {

// The face of most controls; the start-up maps the Windows faces to installed ones.
const QString kDefaultFace = QStringLiteral("宋体");
// The window's own default font, the small interface font: a date fits the 60-pixel box.
constexpr int kWindowFontPixels = 11;
// The usage labels under the card: a caption of four characters leaves a gap in 56 pixels.
constexpr int kUsagePixels = 12;

// The desk's edit boxes draw no frame of their own.
QLineEdit *fieldBox(QWidget *parent, const char16_t *name, QRect geometry,
                    const QString &text = {}) {
    auto *box = Controls::editBox(parent, name, geometry, text);
    box->setFrame(false);
    // A text the program puts into the box shows from its first character, not scrolled to
    // its end, so a long address reads from its start. Typed text marks the box modified
    // (setText clears the mark) and keeps its cursor where the typing left it.
    box->setCursorPosition(0);
    // Runs after every change, so each later setText also shows from its first character, not only
    // the text given at creation.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        if (!box->isModified())
            box->setCursorPosition(0);
    });
    return box;
}

// A caption label just left of its field, as tall as the field.
QLabel *captionOf(QLineEdit *field, const char16_t *name, const QString &caption) {
    const QRect at = field->geometry();
    // Each caption character is given 16 pixels plus a 2-pixel gap: "姓名" before 编辑框_姓名 at left 80
    // gives left 80 - 32 - 2 = 46.
    const int left = std::max(0, at.left() - 16 * int(caption.size()) - 2);
    // The label spans from that left to one pixel before the field, at the field's height and top,
    // on the field's own parent, so its position is relative to the same widget.
    return label(field->parentWidget(), name,
                 QRect(left, at.top(), at.left() - left - 1, at.height()), caption,
                 Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

void PrescriptionWindow::createControls() {
    // Fonts and palette set on the window are inherited by every control that sets none of its
    // own.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColorFromBgr(0xF0F0F0));
    setPalette(colours);
    setFont(pixelFont(kDefaultFace, 16));
    // Order matters: createSheet makes 画板1, the parent createFieldsAndFooter places its fields on,
    // and setFormTabOrder runs last because it needs every field it chains to exist.
    createSheet();
    createFieldsAndFooter();
    createLeftPane();
    createRightPane();
    createTopBar();
    setFormTabOrder();
}

// Tab walks the patient form as it reads, then the prescription and the footer.
void PrescriptionWindow::setFormTabOrder() {
    const QList<QWidget *> order = {
        编辑框_姓名, 编辑框_姓别,   编辑框_年龄, 编辑框_科别, 编辑框_住址, 编辑框_电话,
        编辑框_诊断, 编辑框_过敏史, 编辑框_日期, 编辑框_主诉, 编辑框_处方, 编辑框6,
        编辑框7,     编辑框8,       编辑框9,     编辑框10,    编辑框11};
    // Chains each widget to the next one, 16 calls for the 17 widgets of the list; 编辑框11 is
    // read-only but still listed.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // A tab character has no place in a prescription; Tab moves on to the footer.
    编辑框_处方->setTabChangesFocus(true);
}

void PrescriptionWindow::createSheet() {
    // The board's own place is in window coordinates; every control made on it below is placed
    // relative to its top-left corner.
    画板1 = place(new DrawingBoard(this), u"画板1", QRect(464, 72, 456, 712));
    const QFont yahei = pixelFont(QStringLiteral("微软雅黑"), 21);
    // 透明标签1 starts with no text; only its font and centring are set here.
    透明标签1 = label(画板1, u"透明标签1", QRect(7, 8, 377, 48), QString());
    透明标签1->setFont(yahei);
    透明标签1->setAlignment(Qt::AlignCenter);
    透明标签2 = label(画板1, u"透明标签2", QRect(143, 48, 104, 24), QStringLiteral("处   方   笺"));
    透明标签2->setFont(yahei);
    透明标签2->setAlignment(Qt::AlignCenter);
    透明标签_编号 = label(画板1, u"透明标签_编号", QRect(16, 4, 128, 16), QStringLiteral("编号："));

    编辑框_处方 = place(new QPlainTextEdit(画板1), u"编辑框_处方", QRect(24, 224, 416, 392));
    编辑框_处方->setFont(pixelFont(QStringLiteral("宋体"), 16));
    // The drop-down shares the prescription box's top-left corner, is 32 pixels narrower, and,
    // created later, lies above it whenever it is shown; it starts hidden.
    列表框_弹出下拉 = place(new ItemListBox(画板1), u"列表框_弹出下拉", QRect(24, 224, 384, 392));
    列表框_弹出下拉->setFont(pixelFont(kDefaultFace, kWindowFontPixels));
    列表框_弹出下拉->hide();
}

void PrescriptionWindow::createFieldsAndFooter() {
    QWidget *sheet = 画板1;
    编辑框_姓名 = fieldBox(sheet, u"编辑框_姓名", QRect(80, 89, 64, 20));
    编辑框_姓别 = fieldBox(sheet, u"编辑框_姓别", QRect(185, 89, 24, 20));
    编辑框_年龄 = fieldBox(sheet, u"编辑框_年龄", QRect(258, 89, 34, 20));
    编辑框_科别 = fieldBox(sheet, u"编辑框_科别", QRect(336, 89, 66, 20));
    编辑框_住址 = fieldBox(sheet, u"编辑框_住址", QRect(80, 118, 176, 24));
    编辑框_电话 = fieldBox(sheet, u"编辑框_电话", QRect(306, 117, 96, 25));
    编辑框_诊断 = fieldBox(sheet, u"编辑框_诊断", QRect(80, 150, 104, 25));
    编辑框_过敏史 =
        fieldBox(sheet, u"编辑框_过敏史", QRect(246, 150, 48, 25), QStringLiteral("未发现"));
    编辑框_日期 = fieldBox(sheet, u"编辑框_日期", QRect(342, 153, 60, 20));
    编辑框_日期->setFont(pixelFont(kDefaultFace, kWindowFontPixels));
    编辑框_主诉 = fieldBox(sheet, u"编辑框_主诉", QRect(80, 183, 328, 25));
    // The captions come after their fields, since captionOf takes its position and parent from the
    // field's geometry.
    标签16 = captionOf(编辑框_姓名, u"标签16", QStringLiteral("姓名"));
    标签17 = captionOf(编辑框_姓别, u"标签17", QStringLiteral("性别"));
    标签18 = captionOf(编辑框_年龄, u"标签18", QStringLiteral("年龄"));
    标签19 = captionOf(编辑框_科别, u"标签19", QStringLiteral("科别"));
    标签8 = captionOf(编辑框_住址, u"标签8", QStringLiteral("住址"));
    标签2 = captionOf(编辑框_电话, u"标签2", QStringLiteral("电话"));
    标签21 = captionOf(编辑框_诊断, u"标签21", QStringLiteral("诊断"));
    标签22 = captionOf(编辑框_过敏史, u"标签22", QStringLiteral("过敏史"));
    标签20 = captionOf(编辑框_日期, u"标签20", QStringLiteral("日期"));
    标签1 = captionOf(编辑框_主诉, u"标签1", QStringLiteral("主诉"));

    // The footer fields sit in two rows near the sheet's bottom, at y 648 and 670, below the
    // prescription box that ends at 616.
    编辑框6 = fieldBox(sheet, u"编辑框6", QRect(48, 648, 80, 20));
    编辑框7 = fieldBox(sheet, u"编辑框7", QRect(175, 648, 89, 20));
    编辑框8 = fieldBox(sheet, u"编辑框8", QRect(303, 648, 81, 20));
    编辑框9 = fieldBox(sheet, u"编辑框9", QRect(48, 670, 80, 20));
    编辑框10 = fieldBox(sheet, u"编辑框10", QRect(175, 670, 81, 20));
    编辑框11 = fieldBox(sheet, u"编辑框11", QRect(303, 670, 81, 20));
    // The grand total is the bill's own sum, never typed.
    编辑框11->setReadOnly(true);
    // "医生：" before 编辑框6 at left 48 computes 48 - 48 - 2 = -2, which is clamped to 0, so the label
    // spans 0 to 46.
    标签10 = captionOf(编辑框6, u"标签10", QStringLiteral("医生："));
    标签11 = captionOf(编辑框7, u"标签11", QStringLiteral("配药："));
    标签12 = captionOf(编辑框8, u"标签12", QStringLiteral("复核："));
    标签13 = captionOf(编辑框9, u"标签13", QStringLiteral("药费："));
    标签14 = captionOf(编辑框10, u"标签14", QStringLiteral("其他："));
    标签15 = captionOf(编辑框11, u"标签15", QStringLiteral("合计："));
}

void PrescriptionWindow::createLeftPane() {
    // Row 1: five narrow buttons; rows 2 to 4: four wide ones each.
    const struct {
        // Each row holds a pointer to the member that receives the button, so one loop creates all
        // seventeen category buttons and stores each into its own field.
        QPushButton *PrescriptionWindow::*member;
        const char16_t *name;
        QRect geometry;
        const char *caption;
    } categories[] = {
        {&PrescriptionWindow::按钮1, u"按钮1", {13, 5, 80, 40}, "抗生素"},
        {&PrescriptionWindow::按钮2, u"按钮2", {102, 5, 80, 40}, "输液"},
        {&PrescriptionWindow::按钮4, u"按钮4", {195, 5, 80, 40}, "呼吸"},
        {&PrescriptionWindow::按钮17, u"按钮17", {280, 5, 80, 40}, "消化"},
        {&PrescriptionWindow::按钮3, u"按钮3", {366, 5, 80, 40}, "心血管"},
        {&PrescriptionWindow::按钮5, u"按钮5", {13, 55, 100, 40}, "神经"},
        {&PrescriptionWindow::按钮6, u"按钮6", {124, 57, 100, 40}, "内分泌"},
        {&PrescriptionWindow::按钮7, u"按钮7", {235, 55, 100, 40}, "解热镇痛"},
        {&PrescriptionWindow::按钮8, u"按钮8", {346, 55, 100, 40}, "维生素激素"},
        {&PrescriptionWindow::按钮9, u"按钮9", {13, 105, 100, 40}, "外用"},
        {&PrescriptionWindow::按钮10, u"按钮10", {124, 105, 100, 40}, "中成药"},
        {&PrescriptionWindow::按钮11, u"按钮11", {235, 105, 100, 40}, "其他"},
        {&PrescriptionWindow::按钮12, u"按钮12", {346, 105, 100, 40}, "收费项目"},
        {&PrescriptionWindow::按钮13, u"按钮13", {13, 157, 100, 40}, "用法"},
        {&PrescriptionWindow::按钮14, u"按钮14", {124, 157, 100, 40}, "中药"},
        {&PrescriptionWindow::按钮15, u"按钮15", {235, 157, 100, 40}, "中药方剂"},
        {&PrescriptionWindow::按钮16, u"按钮16", {346, 157, 100, 40}, "个人组套"},
    };
    for (const auto &category : categories)
        this->*category.member =
            button(this, category.name, category.geometry, QString::fromUtf8(category.caption));

    // The two lists share one rectangle: the template list starts hidden, covers the medicine list
    // once ListTemplatesByType shows and raises it, and a category button hides it again.
    列表框_药品 = place(new ItemListBox(this), u"列表框_药品", QRect(16, 216, 430, 280));
    列表框_显示组套 = place(new ItemListBox(this), u"列表框_显示组套", QRect(16, 216, 430, 280));
    列表框_显示组套->hide();

    编辑框_查姓名 = fieldBox(this, u"编辑框_查姓名", QRect(18, 508, 70, 24));
    按钮_查 = button(this, u"按钮_查", QRect(98, 508, 62, 25), QStringLiteral("查询"));
    编辑框_始 = fieldBox(this, u"编辑框_始", QRect(168, 508, 56, 24), QStringLiteral("2018-5-2"));
    标签23 = label(this, u"标签23", QRect(240, 508, 16, 24), QStringLiteral("至"));
    编辑框_终 = fieldBox(this, u"编辑框_终", QRect(256, 508, 72, 24), QStringLiteral("2018-5-3"));
    // fieldBox turns the frame off; the three search boxes get theirs back, unlike the sheet's
    // fields.
    for (QLineEdit *box : {编辑框_查姓名, 编辑框_始, 编辑框_终})
        box->setFrame(true);
    按钮22 = button(this, u"按钮22", QRect(352, 508, 96, 25), QStringLiteral("历史处方"));
    // The ID column is 0 pixels wide, so each row carries its visit's ID without showing it; 年龄 is
    // the one column marked as a number.
    超级列表框_门诊日志 = place(new ReportList({{QStringLiteral("姓名"), 50},
                                                {QStringLiteral("性别"), 50},
                                                {QStringLiteral("年龄"), 40, ReportColumn::Number},
                                                {QStringLiteral("诊断日期"), 100},
                                                {QStringLiteral("结算"), 64},
                                                {QStringLiteral("ID"), 0}},
                                               this),
                                u"超级列表框_门诊日志", QRect(10, 538, 438, 254));
    // Both calendars are created hidden, at a negative x, so part of each would lie left of the
    // window's edge.
    月历1 = place(new QCalendarWidget(this), u"月历1", QRect(-144, 776, 218, 178));
    月历2 = place(new QCalendarWidget(this), u"月历2", QRect(-120, 776, 218, 178));
    月历1->hide();
    月历2->hide();
}

void PrescriptionWindow::createRightPane() {
    // The billing list spans y 72 to 264; its last 24 pixels lie under the total label made next.
    超级列表框_结算 = place(new ReportList({{QStringLiteral("药物名称"), 100},
                                            {QStringLiteral("数量"), 50, ReportColumn::Number},
                                            {QStringLiteral("单位"), 50},
                                            {QStringLiteral("单价"), 50, ReportColumn::Number},
                                            {QStringLiteral("金额"), 50, ReportColumn::Number},
                                            {QStringLiteral("斗位"), 50}},
                                           this),
                            u"超级列表框_结算", QRect(922, 72, 350, 192));
    // The label starts with the nothing-billed caption from Money, the caption it shows until
    // something is billed.
    标签_总价 =
        label(this, u"标签_总价", QRect(926, 238, 346, 24), Money::NothingBilledLabelText());
    标签_总价->setFont(pixelFont(kDefaultFace, 14));
    // It lies over the bottom of the billing list and hides it.
    标签_总价->setAutoFillBackground(true);
    按钮32 = button(this, u"按钮32", QRect(960, 264, 80, 24), QStringLiteral("划价结算"));
    按钮_撤销结算 =
        button(this, u"按钮_撤销结算", QRect(1052, 264, 80, 24), QStringLiteral("撤销结算"));
    按钮34 = button(this, u"按钮34", QRect(1144, 264, 120, 24), QStringLiteral("按斗位排序"));

    // 编辑框4 shows the card's heading; 编辑框_注射卡 lies inside its area from y 348, below the heading
    // lines, and, created later, is drawn above it.
    编辑框4 = place(new QPlainTextEdit(this), u"编辑框4", QRect(920, 292, 350, 460));
    // A blank line, the title line, then a rule of 33 equals signs.
    编辑框4->setPlainText(QStringLiteral("\n输液注射卡\n") + QString(33, u'='));
    编辑框_注射卡 = place(new QPlainTextEdit(this), u"编辑框_注射卡", QRect(958, 348, 280, 388));
    按钮35 = button(this, u"按钮35", QRect(1208, 300, 56, 24), QStringLiteral("打印"));

    const struct {
        QLabel *PrescriptionWindow::*member;
        const char16_t *name;
        int left;
        int width;
        const char *caption;
    } usages[] = {
        {&PrescriptionWindow::标签3, u"标签3", 929, 64, "静脉滴注"},
        {&PrescriptionWindow::标签4, u"标签4", 993, 56, "静脉推注"},
        {&PrescriptionWindow::标签5, u"标签5", 1049, 64, "肌肉注射"},
        {&PrescriptionWindow::标签7, u"标签7", 1113, 32, "皮试"},
        {&PrescriptionWindow::标签6, u"标签6", 1145, 56, "入小壶"},
        {&PrescriptionWindow::标签9, u"标签9", 1201, 64, "零化吸入"},
    };
    // At the default 16 pixels a caption of four characters fills its label, or overflows
    // the 56-pixel ones, and the six captions read as one word.
    const QFont usageFont = pixelFont(kDefaultFace, kUsagePixels);
    // Lefts and widths abut: 929 + 64 is 993, the next left, and so on to 1201 + 64 = 1265, so the
    // six labels form one row at y 754, just below 编辑框4, which ends at 752.
    for (const auto &usage : usages) {
        this->*usage.member = label(this, usage.name, QRect(usage.left, 754, usage.width, 20),
                                    QString::fromUtf8(usage.caption));
        (this->*usage.member)->setFont(usageFont);
    }
    // Raised last so that it stays above the billing list it overlaps (its y 238 to 262 against
    // the list's 72 to 264) and above every sibling created before it.
    标签_总价->raise();
}

void PrescriptionWindow::createTopBar() {
    按钮23 = button(this, u"按钮23", QRect(531, 16, 120, 40), QStringLiteral("新建"));
    按钮24 = button(this, u"按钮24", QRect(664, 16, 120, 40), QStringLiteral("续开"));
    按钮_保存日志 = button(this, u"按钮_保存日志", QRect(797, 16, 120, 40), QStringLiteral("保存"));
    按钮_打印 = button(this, u"按钮_打印", QRect(930, 16, 120, 40), QStringLiteral("打印"));
    按钮29 = button(this, u"按钮29", QRect(1073, 16, 120, 40), QStringLiteral("存为组套"));
    // The separator runs from x 527 to 1277 at y 62, just below the top bar's buttons, which end
    // at y 56.
    分隔条1 = place(new QFrame(this), u"分隔条1", QRect(527, 62, 750, 5));
    分隔条1->setFrameShape(QFrame::HLine);
    分隔条1->setFrameShadow(QFrame::Sunken);
}
