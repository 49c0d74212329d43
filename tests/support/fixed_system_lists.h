// SPDX-License-Identifier: MIT
// Printers and fonts given by a test instead of the machine's.
#pragma once

#include "clinic/platform/font_directory.h"
#include "clinic/platform/printer_directory.h"

class FixedPrinters final : public PrinterDirectory {
public:
    FixedPrinters(std::optional<QStringList> names = QStringList(), QString defaultName = {})
        : names(std::move(names)), defaultName(std::move(defaultName)) {}
    std::optional<QStringList> printerNames() const override { return names; }
    QString defaultPrinterName() const override { return defaultName; }

    std::optional<QStringList> names; // nothing: the printer system cannot be asked
    QString defaultName;
};

class FixedFonts final : public FontDirectory {
public:
    explicit FixedFonts(QStringList names = {QStringLiteral("宋体")}) : names(std::move(names)) {}
    QStringList families() const override { return names; }

    QStringList names;
};
