// SPDX-License-Identifier: MIT
#include "clinic/desk/desk_printing.h"

#include "clinic/desk/prescription_layout.h"
#include "clinic/platform/dialogs.h"

namespace {

const QString kTip = QStringLiteral("提示");

} // namespace

DeskPrinting::DeskPrinting(QWidget *parent, const std::unique_ptr<Printer> &printer)
    : m_parent(parent), m_printer(printer) {}

// An empty prescription shows a prompt and returns false. Otherwise the paper prompt is shown and
// true is returned.
bool DeskPrinting::readyToPrint(const DeskPrintTexts &texts) {
    if (texts.prescription.isEmpty()) {
        Dialogs::information(m_parent, QStringLiteral("请先录入处方"), kTip);
        return false;
    }
    Dialogs::information(m_parent, QStringLiteral("请准备好一张A5纸放入打印机（A4纸一半）"), kTip);
    return true;
}

bool DeskPrinting::printPrescription(const DeskPrintTexts &texts) {
    // The && means the job runs only after readyToPrint() succeeds. The printer pointer is
    // dereferenced at this call, so a replaced printer is used.
    return readyToPrint(texts) && PrintPrescriptionJob(*m_printer, texts);
}

void DeskPrinting::printInfusionCard(const DeskPrintTexts &texts) {
    if (readyToPrint(texts))
        PrintInfusionCardJob(*m_printer, texts);
}
