// SPDX-License-Identifier: MIT
// The desk's two printouts, the prescription sheet and the infusion card, each on A5 paper.
#pragma once

#include <memory>

class Printer;
class QWidget;
struct DeskPrintTexts;

class DeskPrinting final {
public:
    // Messages go over the parent. The printer is the desk's, read at each printout, so that
    // it may be replaced meanwhile.
    DeskPrinting(QWidget *parent, const std::unique_ptr<Printer> &printer);

    // Both refuse an empty prescription, then ask for the paper. True when the sheet was
    // printed.
    bool printPrescription(const DeskPrintTexts &texts);
    void printInfusionCard(const DeskPrintTexts &texts);

private:
    bool readyToPrint(const DeskPrintTexts &texts);

    QWidget *m_parent;
    const std::unique_ptr<Printer> &m_printer;
};
