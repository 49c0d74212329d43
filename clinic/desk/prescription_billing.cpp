// SPDX-License-Identifier: MIT
// Medicine selection and billing of the prescription desk: category buttons, pick lists,
// prescription entries, the billing list with its totals and the injection card text.
#include "clinic/desk/prescription_window.h"

#include "clinic/billing/infusion_card_text.h"
#include "clinic/billing/money.h"
#include "clinic/billing/prescription_text.h"
#include "clinic/data/recordset.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/report_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

// Columns of the billing list 超级列表框_结算.
enum BillingColumn { 药物名称, 数量, 单位, 单价, 金额, 斗位 };

// Appends at the very end of the text; a CR LF in the entry ends a line of the box.
void appendText(QPlainTextEdit *box, const QString &entry) {
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(entry);
}

} // namespace

void PrescriptionWindow::setupBilling() {
    for (QPushButton *button : {按钮1, 按钮2, 按钮4, 按钮17, 按钮3, 按钮5, 按钮6, 按钮7, 按钮8,
                                按钮9, 按钮10, 按钮11, 按钮12, 按钮13, 按钮14}) {
        connect(button, &QPushButton::clicked, this, [this, button] {
            列表框_显示组套->hide();
            LoadDrugListByCategory(button->text());
        });
    }
    connect(按钮15, &QPushButton::clicked, this,
            [this] { ListTemplatesByType(QStringLiteral("中药方剂")); });
    connect(按钮16, &QPushButton::clicked, this,
            [this] { ListTemplatesByType(QStringLiteral("个人组套")); });
    connect(列表框_药品, &ItemListBox::itemDoubleClicked, this,
            &PrescriptionWindow::AddMedicineToPrescription);
    connect(列表框_显示组套, &ItemListBox::itemDoubleClicked, this,
            &PrescriptionWindow::InsertTemplateIntoPrescription);
    connect(编辑框10, &QLineEdit::textChanged, this, &PrescriptionWindow::UpdateGrandTotalFromFees);
}

void PrescriptionWindow::LoadDrugListByCategory(const QString &category) {
    列表框_药品->clear();
    记录集1.open(QStringLiteral("select * from yaopin where fenlei like ?"),
                 Recordset::SelectStatement,
                 {QStringLiteral("%") + category + QStringLiteral("%")});
    QStringList texts;
    QList<qint64> values;
    for (记录集1.first(); !记录集1.endReached(); 记录集1.next()) {
        texts.append(记录集1.text(u"yaoname"));
        values.append(记录集1.text(u"ID").toLongLong());
    }
    记录集1.close();
    列表框_药品->setItems(std::move(texts), std::move(values));
}

void PrescriptionWindow::ListTemplatesByType(const QString &type) {
    列表框_显示组套->show();
    列表框_显示组套->raise();
    列表框_显示组套->clear();
    记录集1.open(QStringLiteral("select * from 个人组套 where 类型 = ?"),
                 Recordset::SelectStatement, {type});
    记录集1.first();
    for (int i = 0, count = 记录集1.recordCount(); i < count; ++i) {
        列表框_显示组套->addItem(记录集1.text(u"名称"), 记录集1.integer(u"ID"));
        记录集1.next();
    }
    记录集1.close();
}

void PrescriptionWindow::AddMedicineToPrescription() {
    const int row = 列表框_药品->selectedRow();
    if (row < 0)
        return;
    记录集1.open(QStringLiteral("select * from yaopin where ID = ?"), Recordset::SelectStatement,
                 {列表框_药品->itemValue(row)});
    记录集1.first();
    if (记录集1.endReached())
        return;
    const QString name = 记录集1.text(u"yaoname");
    const QString price = Money::RoundedText(Money::TextToSingle(记录集1.text(u"danjia")));

    appendText(编辑框_处方, PrescriptionText::MedicineEntry(列表框_药品->itemText(row),
                                                            记录集1.text(u"yongfa")));

    const int billed = 超级列表框_结算->addRow();
    超级列表框_结算->setCell(billed, 药物名称, name);
    超级列表框_结算->setCell(billed, 数量, QStringLiteral("1"));
    超级列表框_结算->setCell(billed, 单位, 记录集1.text(u"danwei"));
    超级列表框_结算->setCell(billed, 单价, price);
    超级列表框_结算->setCell(billed, 金额, price);
    超级列表框_结算->setCell(billed, 斗位, 记录集1.text(u"douwei"));
    超级列表框_结算->scrollToRow(billed);

    const float sum = BilledTotal();
    标签_总价->setText(Money::TotalLabelText(sum));
    编辑框11->setText(Money::GrandTotalText(sum, 编辑框10->text()));
    RebuildInfusionCardText();
}

void PrescriptionWindow::InsertTemplateIntoPrescription() {
    const int row = 列表框_显示组套->selectedRow();
    if (row < 0)
        return;
    记录集1.open(QStringLiteral("select * from 个人组套 where ID = ?"), Recordset::SelectStatement,
                 {列表框_显示组套->itemValue(row)});
    记录集1.first();
    if (记录集1.endReached())
        return;
    appendText(编辑框_处方, PrescriptionText::TemplateEntry(列表框_显示组套->itemText(row),
                                                            记录集1.text(u"内容")));
}

void PrescriptionWindow::ClearBill() {
    超级列表框_结算->clearRows();
    标签_总价->setText(Money::NothingBilledLabelText());
    // The grand total last: emptying the other fees computes it again.
    for (QLineEdit *fee : {编辑框9, 编辑框10, 编辑框11})
        fee->clear();
}

void PrescriptionWindow::UpdateGrandTotalFromFees() {
    编辑框11->setText(
        Money::GrandTotalText(Money::TextToSingle(编辑框9->text()), 编辑框10->text()));
}

void PrescriptionWindow::RebuildInfusionCardText() {
    编辑框_注射卡->setPlainText(InfusionCardText::FromPrescription(PrescriptionTextWithCrLf()));
}

float PrescriptionWindow::BilledTotal() const {
    float sum = 0.0f;
    for (int row = 0, rows = 超级列表框_结算->rowCount(); row < rows; ++row)
        sum += Money::TextToSingle(超级列表框_结算->cell(row, 金额));
    return sum;
}

QString PrescriptionWindow::BilledTotalText() const {
    return Money::SingleToText(BilledTotal());
}

QString PrescriptionWindow::PrescriptionTextWithCrLf() const {
    return PrescriptionText::FromEditorText(编辑框_处方->toPlainText());
}
