// SPDX-License-Identifier: MIT
// Medicine selection and billing of the prescription desk: category buttons, pick lists,
// prescription entries, the billing list with its totals and the injection card text.
#include "clinic/desk/prescription_window.h"

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/infusion_card_text.h"
#include "clinic/desk/item_list_box.h"
#include "clinic/desk/money.h"
#include "clinic/desk/prescription_text.h"
#include "clinic/desk/report_list.h"
#include "clinic/platform/dialogs.h"

#include <QHash>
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
    appendText(编辑框_处方, PrescriptionText::MedicineEntry(列表框_药品->itemText(row),
                                                            记录集1.text(u"yongfa")));
    超级列表框_结算->scrollToRow(
        billMedicine([this](QStringView column) { return 记录集1.text(column); }));
    // A drug fee the desk filled in from a loaded visit is not this bill's: the bill is.
    if (!编辑框9->isModified())
        编辑框9->clear();
    showBilledTotals();
    RebuildInfusionCardText();
}

int PrescriptionWindow::billMedicine(const std::function<QString(QStringView)> &field) {
    const QString price = Money::RoundedText(Money::TextToSingle(field(u"danjia")));
    const int billed = 超级列表框_结算->addRow();
    超级列表框_结算->setCell(billed, 药物名称, field(u"yaoname"));
    超级列表框_结算->setCell(billed, 数量, QStringLiteral("1"));
    超级列表框_结算->setCell(billed, 单位, field(u"danwei"));
    超级列表框_结算->setCell(billed, 单价, price);
    超级列表框_结算->setCell(billed, 金额, price);
    超级列表框_结算->setCell(billed, 斗位, field(u"douwei"));
    return billed;
}

void PrescriptionWindow::showBilledTotals() {
    const float sum = BilledTotal();
    标签_总价->setText(Money::TotalLabelText(sum));
    编辑框11->setText(Money::GrandTotalText(sum, 编辑框10->text()));
}

// Each line that is exactly a medicine's name in the catalogue is billed as a pick bills it;
// a name listed twice in the catalogue bills its first row.
bool PrescriptionWindow::RebuildBillFromPrescription() {
    QStringList names;
    for (const QString &line : 编辑框_处方->toPlainText().split(QLatin1Char('\n')))
        if (!line.isEmpty() && !line.contains(PrescriptionText::UsageMark))
            names.append(line);
    if (names.isEmpty())
        return true;
    QVariantList values;
    for (const QString &name : std::as_const(names))
        values.append(name);
    const QString marks = QStringLiteral("?,").repeated(int(values.size())).chopped(1);
    if (!记录集1.open(QStringLiteral("select * from yaopin where yaoname in (") + marks +
                          QStringLiteral(") order by ID"),
                      Recordset::SelectStatement, values)) {
        Dialogs::information(this, QStringLiteral("无法读取药品目录，未能列出这次就诊的药品：") +
                                       数据库连接1.lastError());
        return false;
    }
    const std::shared_ptr<const ResultTable> found = 记录集1.result();
    QHash<QString, int> columns;
    for (const char16_t *column : {u"yaoname", u"danwei", u"danjia", u"douwei"})
        columns.insert(QString::fromUtf16(column), 记录集1.columnIndex(column));
    记录集1.close();
    QHash<QString, int> rowOfName;
    for (int row = found->rowCount() - 1; row >= 0; --row)
        rowOfName.insert(found->textAt(row, columns.value(QStringLiteral("yaoname"))), row);
    for (const QString &name : std::as_const(names)) {
        const auto row = rowOfName.constFind(name);
        if (row != rowOfName.cend())
            billMedicine([&](QStringView column) {
                return found->textAt(*row, columns.value(column.toString()));
            });
    }
    if (超级列表框_结算->rowCount() > 0)
        showBilledTotals();
    return true;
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
    编辑框11->setText(Money::GrandTotalText(DrugFee(), 编辑框10->text()));
}

float PrescriptionWindow::DrugFee() const {
    return 编辑框9->text().isEmpty() ? BilledTotal() : Money::TextToSingle(编辑框9->text());
}

QString PrescriptionWindow::DrugFeeText() const {
    if (!编辑框9->text().isEmpty() || 超级列表框_结算->rowCount() == 0)
        return 编辑框9->text();
    return BilledTotalText();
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
    return Money::TotalText(BilledTotal());
}

QString PrescriptionWindow::PrescriptionTextWithCrLf() const {
    return PrescriptionText::FromEditorText(编辑框_处方->toPlainText());
}
