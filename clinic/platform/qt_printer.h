// SPDX-License-Identifier: MIT
// The printer object on Qt PrintSupport: the system's default printer through CUPS, or a PDF
// file when $KORVAN_PRINT_PDF names a folder or no printer is installed. A job that gives no
// sheet or file is reported to the user with where it should have gone.
#pragma once

#include "clinic/platform/printer.h"

#include <memory>

class QWidget;

class QtPrinter final : public Printer {
public:
    // The parent of the box that says where a PDF went when no printer is installed.
    explicit QtPrinter(QWidget *dialogParent = nullptr);
    ~QtPrinter() override;

    void beginJob(const PrintJob &job) override;
    void setPosition(int x, std::optional<int> y = std::nullopt) override;
    void print(const QString &text) override;
    void printLine(const QString &text = {}) override;
    void newPage() override;
    double positionY() const override;
    double lineHeight() const override;
    bool endJob() override;

    // The PDF file written by the last job; empty when it went to a printer or failed.
    QString lastPdfFile() const { return m_lastPdfFile; }

private:
    class Page;
    std::unique_ptr<Page> m_page;
    QWidget *m_dialogParent;
    QString m_lastPdfFile;
    QString m_destination; // the printer's name or the PDF file, for the failure message
    bool m_tellUser = false;
};
