// SPDX-License-Identifier: MIT
// A printer that prints nothing and writes down every operation, one line of text each.
#pragma once

#include "clinic/platform/printer.h"

#include <QStringList>

class RecordingPrinter final : public Printer {
public:
    // "begin 148x210 <kind> <number>", "face F", "size N", "bold on", "bold off", "at X,Y",
    // "at X", "print T", "line T" ("line" for an empty line), "end".
    QStringList operations;

    void beginJob(const PrintJob &job) override;
    void setFontFace(const QString &face) override;
    void setFontSize(int points) override;
    void setBold(bool bold) override;
    void setPosition(int x, std::optional<int> y = std::nullopt) override;
    void print(const QString &text) override;
    void printLine(const QString &text = {}) override;
    bool endJob() override;
};
