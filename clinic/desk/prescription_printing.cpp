// SPDX-License-Identifier: MIT
// Printing of the prescription desk: the prescription sheet and the infusion card.
#include "clinic/desk/prescription_layout.h"
#include "clinic/desk/prescription_text.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/platform/dialogs.h"
#include "clinic/platform/qt_printer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kTip = QStringLiteral("提示");

DeskPrintTexts deskPrintTexts(const PrescriptionWindow &desk) {
    DeskPrintTexts texts;
    texts.number = desk.透明标签_编号->text();
    texts.clinicName = desk.透明标签1->text();
    texts.title = desk.透明标签2->text();
    texts.name = desk.编辑框_姓名->text();
    texts.sex = desk.编辑框_姓别->text();
    texts.age = desk.编辑框_年龄->text();
    texts.department = desk.编辑框_科别->text();
    texts.address = desk.编辑框_住址->text();
    texts.phone = desk.编辑框_电话->text();
    texts.diagnosis = desk.编辑框_诊断->text();
    texts.allergy = desk.编辑框_过敏史->text();
    texts.date = desk.编辑框_日期->text();
    texts.complaint = desk.编辑框_主诉->text();
    texts.prescription = desk.PrescriptionTextWithCrLf();
    texts.cardText = PrescriptionText::FromEditorText(desk.编辑框_注射卡->toPlainText());
    texts.doctor = desk.编辑框6->text();
    texts.dispenser = desk.编辑框7->text();
    texts.checker = desk.编辑框8->text();
    texts.drugFee = desk.DrugFeeText();
    texts.otherFees = desk.编辑框10->text();
    texts.total = desk.编辑框11->text();
    return texts;
}

// Both printouts refuse an empty prescription.
bool prescriptionEntered(PrescriptionWindow &desk) {
    return desk.requireEntered(desk.编辑框_处方->toPlainText(), QStringLiteral("请先录入处方"),
                               kTip);
}

void askForA5Paper(PrescriptionWindow &desk) {
    Dialogs::information(&desk, QStringLiteral("请准备好一张A5纸放入打印机（A4纸一半）"), kTip);
}

} // namespace

void PrescriptionWindow::setupPrinting() {
    打印机1 = std::make_unique<QtPrinter>(this);
    connect(按钮_打印, &QPushButton::clicked, this, &PrescriptionWindow::PrintPrescription);
    connect(按钮35, &QPushButton::clicked, this, &PrescriptionWindow::PrintInfusionCard);
}

void PrescriptionWindow::PrintPrescription() {
    if (!requireNameAndSex() || !prescriptionEntered(*this))
        return;
    askForA5Paper(*this);
    // A number stands for a sheet that was handed out: a failed printout keeps it.
    if (PrintPrescriptionJob(*打印机1, deskPrintTexts(*this)))
        AdvancePrescriptionNumber();
}

void PrescriptionWindow::PrintInfusionCard() {
    if (!prescriptionEntered(*this))
        return;
    askForA5Paper(*this);
    PrintInfusionCardJob(*打印机1, deskPrintTexts(*this));
}
