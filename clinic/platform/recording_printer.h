// SPDX-License-Identifier: MIT
// A printer that prints nothing and writes down every operation, one line of text each.
#pragma once

#include "clinic/platform/printer.h"

#include <QStringList>

class RecordingPrinter final : public Printer {
public:
    // "begin 148x210 <kind> <number>", "face F", "size N", "bold on", "bold off", "at X,Y",
    // "at X", "print T", "line T" ("line" for an empty line), "page", "end".
    QStringList operations;

    void beginJob(const PrintJob &job) override;
    void setFontFace(const QString &face) override;
    void setFontSize(int points) override;
    void setBold(bool bold) override;
    void setPosition(int x, std::optional<int> y = std::nullopt) override;
    void print(const QString &text) override;
    void printLine(const QString &text = {}) override;
    void newPage() override;
    // It follows the position as a printer would, with lines of 1.2 times the font size.
    double positionY() const override { return m_y; }
    double lineHeight() const override;
    bool endJob() override;

private:
    double m_y = 0;
};
