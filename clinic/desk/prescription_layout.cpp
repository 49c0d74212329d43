// SPDX-License-Identifier: MIT
#include "clinic/desk/prescription_layout.h"

#include "clinic/platform/printer.h"
#include "clinic/util/gbk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

const QSizeF kA5Mm(148, 210);
constexpr int kLeft = 90;
constexpr int kFooterRuleY = 1800;
// The card has no footer: its text may run down to 196 mm, a page number below it.
constexpr int kCardBottomY = 1960;
constexpr int kCardPageNumberY = 2000;
const QString kYahei = QStringLiteral("微软雅黑");
const QString kSong = QStringLiteral("新宋体");
const QString kRule = QString(32, QChar(0x2014));

// Estimated printed width of one byte per point of font size, in millimetres.
constexpr double kMmPerBytePoint = 0.1963889;
constexpr double kHalfPageMm = 74.0;

struct Field {
    QString label;
    QString value;
};

void useFont(Printer &printer, const QString &face, int size) {
    printer.setFontFace(face);
    printer.setFontSize(size);
    printer.setBold(false);
}

// Keeps the current face.
void useSize(Printer &printer, int size) {
    printer.setFontSize(size);
    printer.setBold(false);
}

void emptyLines(Printer &printer, int count) {
    for (int i = 0; i < count; ++i)
        printer.printLine();
}

// Labels plain, values bold, on one line from the left margin.
void printFields(Printer &printer, std::initializer_list<Field> fields) {
    printer.setPosition(kLeft);
    for (const Field &field : fields) {
        printer.print(field.label);
        printer.setBold(true);
        printer.print(field.value);
        printer.setBold(false);
    }
}

// The patient's line that heads both printouts.
void printPatientFields(Printer &printer, const DeskPrintTexts &desk) {
    printFields(printer, {{QStringLiteral("姓名："), desk.name},
                          {QStringLiteral("  性别："), desk.sex},
                          {QStringLiteral("  年龄："), desk.age},
                          {QStringLiteral("  科别："), desk.department}});
}

// Ends the line of fields and leaves one empty line below it.
void endFieldLine(Printer &printer) {
    printer.setPosition(kLeft);
    emptyLines(printer, 2);
}

// The heading common to both printouts: the number, then two empty lines.
void printNumber(Printer &printer, const QString &number) {
    useSize(printer, 8);
    printer.setPosition(kLeft, 20);
    printer.printLine(number);
}

void beginA5(Printer &printer, const DeskPrintTexts &desk, const QString &kind) {
    QString number = desk.number;
    number.remove(QStringLiteral("编号："));
    printer.beginJob({kA5Mm, number.trimmed(), kind});
}

// The sheet down to the rule above the prescription and the empty line below it: the
// number, the clinic, the title and the patient's particulars.
void printSheetHeading(Printer &printer, const DeskPrintTexts &desk) {
    printNumber(printer, desk.number);

    useFont(printer, kYahei, 8);
    printer.setPosition(kLeft);
    emptyLines(printer, 2);

    useFont(printer, kYahei, 16);
    printer.setPosition(CentredX(printer, desk.clinicName));
    printer.printLine(desk.clinicName);
    useFont(printer, kYahei, 16);
    printer.setPosition(CentredX(printer, desk.title));
    printer.printLine(desk.title);

    useFont(printer, kSong, 11);
    printer.setPosition(kLeft);
    emptyLines(printer, 2);

    useFont(printer, kSong, 11);
    printPatientFields(printer, desk);
    useFont(printer, kSong, 11);
    endFieldLine(printer);

    useFont(printer, kSong, 11);
    printFields(printer,
                {{QStringLiteral("住址："), desk.address}, {QStringLiteral("电话："), desk.phone}});
    endFieldLine(printer);

    useFont(printer, kSong, 11);
    printFields(printer, {{QStringLiteral("诊断："), desk.diagnosis},
                          {QStringLiteral("过敏史："), desk.allergy},
                          {QStringLiteral("日期："), desk.date}});
    endFieldLine(printer);

    useFont(printer, kSong, 11);
    printFields(printer, {{QStringLiteral("主诉："), desk.complaint}});
    endFieldLine(printer);

    useFont(printer, kSong, 11);
    printer.setPosition(kLeft);
    printer.print(kRule);
    printer.setBold(false);
    endFieldLine(printer);
}

// The card down to the rule below the particulars and the empty line under it.
void printCardHeading(Printer &printer, const DeskPrintTexts &desk) {
    printNumber(printer, desk.number);

    useSize(printer, 8);
    printer.setPosition(kLeft);
    emptyLines(printer, 2);

    const QString title = QStringLiteral("输液注射卡");
    useFont(printer, kYahei, 16);
    printer.setPosition(CentredX(printer, title), 100);
    printer.printLine(title);

    useFont(printer, kSong, 11);
    printer.setPosition(kLeft);
    emptyLines(printer, 2);

    useFont(printer, kSong, 11);
    printPatientFields(printer, desk);
    printer.setBold(false);
    endFieldLine(printer);

    useFont(printer, kSong, 11);
    printFields(printer, {{QStringLiteral("住址："), desk.address},
                          {QStringLiteral("  日期："), desk.date}});
    printer.setBold(false);
    endFieldLine(printer);

    useFont(printer, kSong, 11);
    printFields(printer, {{QStringLiteral("诊断："), desk.diagnosis},
                          {QStringLiteral("  过敏史："), desk.allergy}});
    printer.setBold(false);
    endFieldLine(printer);

    useFont(printer, kSong, 11);
    printer.setPosition(kLeft);
    printer.print(kRule);
    useFont(printer, kSong, 11);
    endFieldLine(printer);
}

// "第N页/共M页" centred on the line at the position, on a printout of several pages only.
void printPageNumber(Printer &printer, qsizetype page, qsizetype pages,
                     std::optional<int> y = std::nullopt) {
    if (pages < 2)
        return;
    const QString pageNumber = QStringLiteral("第%1页/共%2页").arg(page + 1).arg(pages);
    useFont(printer, kSong, 8);
    printer.setPosition(CentredX(printer, pageNumber), y);
    printer.printLine(pageNumber);
}

// The rule closing the page, the staff, the fees and, on a printout of several pages, the
// page's number.
void printFooter(Printer &printer, const DeskPrintTexts &desk, qsizetype page, qsizetype pages) {
    useFont(printer, kSong, 11);
    printer.setPosition(kLeft, kFooterRuleY);
    printer.printLine(kRule);

    useFont(printer, kSong, 8);
    printer.setPosition(kLeft);
    printer.printLine(QStringLiteral("医生：") + desk.doctor + QStringLiteral("   配药：") +
                      desk.dispenser + QStringLiteral("   复核：") + desk.checker);
    useFont(printer, kSong, 8);
    printer.setPosition(kLeft);
    printer.printLine(QStringLiteral("药费：") + desk.drugFee + QStringLiteral("   其他：") +
                      desk.otherFees + QStringLiteral("   合计：") + desk.total);
    printPageNumber(printer, page, pages);
}

// What tells a printout's pages apart: the heading above the text, repeated on every page,
// the lowest y its text may reach and what closes each page.
struct PagedLayout {
    QString kind;
    std::function<void()> heading;
    int textBottomY = 0;
    std::function<void(qsizetype page, qsizetype pages)> footer;
};

// One job: the text under the heading in the sheet's face, continued on further pages of
// the same heading as long as it takes.
bool printPaged(Printer &printer, const DeskPrintTexts &desk, const QString &text,
                const PagedLayout &layout) {
    beginA5(printer, desk, layout.kind);
    layout.heading();
    // Every page has the room the first one has between its heading and the text's bottom.
    const int linesPerPage =
        std::max(1, int((layout.textBottomY - printer.positionY()) / printer.lineHeight()));
    const QList<QStringList> pages = PrescriptionPages(text, linesPerPage);
    for (qsizetype page = 0; page < pages.size(); ++page) {
        if (page > 0) {
            printer.newPage();
            layout.heading();
        }
        useFont(printer, kSong, 11);
        printer.setPosition(kLeft);
        printer.print(pages[page].join(QStringLiteral("\r\n")));
        layout.footer(page, pages.size());
    }
    return printer.endJob();
}

} // namespace

int CentredX(const Printer &printer, const QString &text) {
    const double bytes = double(Gbk::byteLength(text));
    const double halfWidth = bytes * printer.font().size * kMmPerBytePoint / 2.0;
    return 10 * int(std::trunc(kHalfPageMm - halfWidth));
}

bool PrintPrescriptionJob(Printer &printer, const DeskPrintTexts &desk) {
    return printPaged(
        printer, desk, desk.prescription,
        {QStringLiteral("处方笺"), [&] { printSheetHeading(printer, desk); }, kFooterRuleY,
         [&](qsizetype page, qsizetype pages) { printFooter(printer, desk, page, pages); }});
}

QList<QStringList> PrescriptionPages(const QString &prescription, int linesPerPage) {
    // An entry is a run of lines ended by an empty line, which only parts it from the next.
    QList<QStringList> entries;
    bool entryEnded = true;
    for (const QString &line : prescription.split(QStringLiteral("\r\n"))) {
        if (entryEnded)
            entries.append(QStringList());
        entries.last().append(line);
        entryEnded = line.isEmpty();
    }

    QList<QStringList> pages{{}};
    for (const QStringList &entry : entries) {
        const qsizetype printed = entry.size() - (entry.last().isEmpty() ? 1 : 0);
        if (!pages.last().isEmpty() && pages.last().size() + printed > linesPerPage)
            pages.append(QStringList());
        for (const QString &line : entry) {
            if (pages.last().size() == linesPerPage) {
                // The end of the page parts the entries already: an empty line opens no page.
                if (line.isEmpty())
                    continue;
                pages.append(QStringList());
            }
            pages.last().append(line);
        }
    }
    return pages;
}

bool PrintInfusionCardJob(Printer &printer, const DeskPrintTexts &desk) {
    return printPaged(printer, desk, desk.cardText,
                      {QStringLiteral("输液注射卡"), [&] { printCardHeading(printer, desk); },
                       kCardBottomY,
                       [&](qsizetype page, qsizetype pages) {
                           printPageNumber(printer, page, pages, kCardPageNumberY);
                       }});
}
