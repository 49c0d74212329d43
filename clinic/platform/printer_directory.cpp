// SPDX-License-Identifier: MIT
#include "clinic/platform/printer_directory.h"

#include <QPrinterInfo>

namespace {

class QtPrinterDirectory final : public PrinterDirectory {
public:
    // Qt reports no failure of the printer system: without CUPS it lists no printer.
    std::optional<QStringList> printerNames() const override {
        return QPrinterInfo::availablePrinterNames();
    }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
};

} // namespace

const PrinterDirectory &SystemPrinters() {
    static const QtPrinterDirectory printers;
    return printers;
}
