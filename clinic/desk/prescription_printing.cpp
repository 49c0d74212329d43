// SPDX-License-Identifier: MIT
// Printing of the prescription desk: the sheet and the card with what the desk shows.
#include "clinic/billing/prescription_text.h"
#include "clinic/desk/desk_printing.h"
#include "clinic/desk/prescription_layout.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/platform/dialogs.h"
#include "clinic/platform/qt_printer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

void PrescriptionWindow::setupPrinting() {
    打印机1 = std::make_unique<QtPrinter>(this);
    m_printing = std::make_unique<DeskPrinting>(this, 打印机1);
    connect(按钮_打印, &QPushButton::clicked, this, &PrescriptionWindow::PrintPrescription);
    connect(按钮35, &QPushButton::clicked, this, &PrescriptionWindow::PrintInfusionCard);
}

DeskPrintTexts PrescriptionWindow::printTexts() const {
    DeskPrintTexts texts;
    texts.number = 透明标签_编号->text();
    texts.clinicName = 透明标签1->text();
    texts.title = 透明标签2->text();
    texts.name = 编辑框_姓名->text();
    texts.sex = 编辑框_姓别->text();
    texts.age = 编辑框_年龄->text();
    texts.department = 编辑框_科别->text();
    texts.address = 编辑框_住址->text();
    texts.phone = 编辑框_电话->text();
    texts.diagnosis = 编辑框_诊断->text();
    texts.allergy = 编辑框_过敏史->text();
    texts.date = 编辑框_日期->text();
    texts.complaint = 编辑框_主诉->text();
    texts.prescription = PrescriptionTextWithCrLf();
    texts.cardText = PrescriptionText::FromEditorText(编辑框_注射卡->toPlainText());
    texts.doctor = 编辑框6->text();
    texts.dispenser = 编辑框7->text();
    texts.checker = 编辑框8->text();
    texts.drugFee = DrugFeeText();
    texts.otherFees = 编辑框10->text();
    texts.total = 编辑框11->text();
    return texts;
}

void PrescriptionWindow::PrintPrescription() {
    if (!requireNameAndSex())
        return;
    // The sheet prints the fees as the desk took them, with 合计 their sum.
    if (const QString refusal = m_bill->takeFees(); !refusal.isEmpty()) {
        Dialogs::information(this, refusal);
        return;
    }
    // A number stands for a sheet that was handed out: a failed printout keeps it.
    if (m_printing->printPrescription(printTexts()))
        AdvancePrescriptionNumber();
}

void PrescriptionWindow::PrintInfusionCard() {
    m_printing->printInfusionCard(printTexts());
}
