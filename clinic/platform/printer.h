// SPDX-License-Identifier: MIT
// The printer object: one page per job, a current font and a print position in tenths of a mm.
#pragma once

#include <QSizeF>
#include <QString>
#include <optional>

struct PrintFont {
    QString face; // empty: the printer's default face
    int size = 9; // points
    bool bold = false;
};

struct PrintJob {
    QSizeF paperMm; // width x height in millimetres, portrait
    QString number; // the prescription number the printout carries
    QString kind;   // what is printed, e.g. "处方笺"
};

class Printer {
public:
    virtual ~Printer() = default;

    virtual void beginJob(const PrintJob &job) = 0;

    // The font applies to every text printed afterwards and outlives the job.
    virtual void setFontFace(const QString &face) { m_font.face = face; }
    virtual void setFontSize(int points) { m_font.size = points; }
    virtual void setBold(bool bold) { m_font.bold = bold; }
    const PrintFont &font() const { return m_font; }

    // Tenths of a millimetre from the page's top left corner; without y the line stays.
    virtual void setPosition(int x, std::optional<int> y = std::nullopt) = 0;
    // Prints at the position and moves to the text's end; a line break inside the text
    // starts the next line at the x last set.
    virtual void print(const QString &text) = 0;
    // Prints the text, then moves one line of the current font down to the x last set.
    virtual void printLine(const QString &text = {}) = 0;

    // Continues the job on a new page of the same paper; font and x stay, y is to be set.
    virtual void newPage() = 0;
    // Where the next line would start, and the height of one line of the current font, both
    // in tenths of a millimetre: what a layout needs to know whether its text still fits.
    virtual double positionY() const = 0;
    virtual double lineHeight() const = 0;

    // Sends the page; false when no sheet came out (the printer layer says why).
    virtual bool endJob() = 0;

private:
    PrintFont m_font;
};
