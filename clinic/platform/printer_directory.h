// SPDX-License-Identifier: MIT
// The printers of this computer and the user's default printer, as the settings list them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class PrinterDirectory {
public:
    virtual ~PrinterDirectory() = default;
    // The names of the local printers; nothing when the printer system cannot be asked.
    virtual std::optional<QStringList> printerNames() const = 0;
    // The current user's default printer; empty when none is set.
    virtual QString defaultPrinterName() const = 0;
};

// The CUPS queues Qt reports.
const PrinterDirectory &SystemPrinters();
