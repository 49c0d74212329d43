// SPDX-License-Identifier: MIT
// Medicine selection and billing of the prescription desk: category buttons, pick lists,
// prescription entries, the billing list with its totals and the injection card text.
#include "clinic/desk/prescription_window.h"

#include "clinic/billing/prescription_text.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/item_list_box.h"
#include "clinic/ui/report_list.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

// Appends at the very end of the text; a CR LF in the entry ends a line of the box.
void appendText(QPlainTextEdit *box, const QString &entry) {
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(entry);
}

} // namespace

void PrescriptionWindow::setupBilling() {
    m_bill = std::make_unique<DeskBill>(
        DeskBill::Controls{超级列表框_结算, 标签_总价, 编辑框9, 编辑框10, 编辑框11, 编辑框_注射卡});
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
    // 合计 follows both fees as they are typed; a fee is taken, or refused, once its editing
    // is done.
    for (QLineEdit *fee : {编辑框9, 编辑框10}) {
        connect(fee, &QLineEdit::textChanged, this, &PrescriptionWindow::UpdateGrandTotalFromFees);
        connect(fee, &QLineEdit::editingFinished, this, [this, fee] {
            const QString refusal = m_bill->takeFee(fee);
            if (!refusal.isEmpty())
                Dialogs::information(this, refusal);
        });
    }
}

void PrescriptionWindow::LoadDrugListByCategory(const QString &category) {
    列表框_药品->clear();
    CatalogueItems medicines = m_catalogue.medicinesInCategory(category);
    列表框_药品->setItems(std::move(medicines.names), std::move(medicines.ids));
}

void PrescriptionWindow::ListTemplatesByType(const QString &type) {
    列表框_显示组套->show();
    列表框_显示组套->raise();
    列表框_显示组套->clear();
    const CatalogueItems templates = m_catalogue.templatesOfType(type);
    for (int i = 0; i < templates.names.size(); ++i)
        列表框_显示组套->addItem(templates.names.at(i), templates.ids.at(i));
}

void PrescriptionWindow::AddMedicineToPrescription() {
    const int row = 列表框_药品->selectedRow();
    if (row < 0)
        return;
    const std::optional<CatalogueMedicine> medicine =
        m_catalogue.medicine(列表框_药品->itemValue(row));
    if (!medicine)
        return;
    // A medicine the bill cannot take is not prescribed either: the sheet and the bill agree.
    if (const QString refusal = m_bill->refusalFor(*medicine); !refusal.isEmpty()) {
        Dialogs::information(this, medicine->name + QStringLiteral(" 未能计费：") + refusal +
                                       QStringLiteral("，请先在药品目录中改正"));
        return;
    }
    appendText(编辑框_处方,
               PrescriptionText::MedicineEntry(列表框_药品->itemText(row), medicine->usage));
    超级列表框_结算->scrollToRow(m_bill->addMedicine(*medicine));
    // A drug fee the desk filled in from a loaded visit is not this bill's: the bill is.
    if (!编辑框9->isModified())
        编辑框9->clear();
    m_bill->showTotals();
    RebuildInfusionCardText();
}

// Each line that is exactly a medicine's name in the catalogue is billed as a pick bills it;
// a name listed twice in the catalogue bills its first row.
bool PrescriptionWindow::RebuildBillFromPrescription() {
    QStringList names;
    for (const QString &line : 编辑框_处方->toPlainText().split(QLatin1Char('\n')))
        if (!line.isEmpty() && !line.contains(PrescriptionText::UsageMark))
            names.append(line);
    const std::optional<QList<CatalogueMedicine>> medicines = m_catalogue.medicinesNamed(names);
    if (!medicines) {
        Dialogs::information(this, QStringLiteral("无法读取药品目录，未能列出这次就诊的药品：") +
                                       m_catalogue.readError());
        return false;
    }
    QStringList unbilled;
    for (const CatalogueMedicine &medicine : *medicines) {
        if (const QString refusal = m_bill->refusalFor(medicine); !refusal.isEmpty())
            unbilled << medicine.name + QStringLiteral("：") + refusal;
        else
            m_bill->addMedicine(medicine);
    }
    if (m_bill->rowCount() > 0)
        m_bill->showTotals();
    if (!unbilled.isEmpty())
        Dialogs::information(this, QStringLiteral("以下药品未列入账单：\n") +
                                       unbilled.join(QLatin1Char('\n')));
    return true;
}

void PrescriptionWindow::InsertTemplateIntoPrescription() {
    const int row = 列表框_显示组套->selectedRow();
    if (row < 0)
        return;
    const std::optional<QString> content =
        m_catalogue.templateContent(列表框_显示组套->itemValue(row));
    if (!content)
        return;
    appendText(编辑框_处方,
               PrescriptionText::TemplateEntry(列表框_显示组套->itemText(row), *content));
}

void PrescriptionWindow::ClearBill() {
    m_bill->clear();
}

void PrescriptionWindow::UpdateGrandTotalFromFees() {
    m_bill->updateGrandTotal();
}

QString PrescriptionWindow::DrugFeeText() const {
    return m_bill->drugFeeText();
}

void PrescriptionWindow::RebuildInfusionCardText() {
    m_bill->showCardOf(PrescriptionTextWithCrLf());
}

Money::Cents PrescriptionWindow::BilledTotal() const {
    return m_bill->billedTotal();
}

QString PrescriptionWindow::BilledTotalText() const {
    return m_bill->billedTotalText();
}

QString PrescriptionWindow::PrescriptionTextWithCrLf() const {
    return PrescriptionText::FromEditorText(编辑框_处方->toPlainText());
}
