// SPDX-License-Identifier: MIT
// The layouts of the prescription sheet and of the infusion and injection card on A5 paper.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Printer;

// What the two printouts read from the desk.
struct DeskPrintTexts {
    QString number;     // caption of 透明标签_编号, "编号：" + prefix + count
    QString clinicName; // 透明标签1
    QString title;      // 透明标签2
    QString name;
    QString sex;
    QString age;
    QString department;
    QString address;
    QString phone;
    QString diagnosis;
    QString allergy;
    QString date;
    QString complaint;
    QString prescription; // 编辑框_处方
    QString cardText;     // 编辑框_注射卡
    QString doctor;       // 编辑框6
    QString dispenser;    // 编辑框7
    QString checker;      // 编辑框8
    QString drugFee;      // 编辑框9
    QString otherFees;    // 编辑框10
    QString total;        // 编辑框11
};

// x that centres the text on the page at the printer's current font size: from its GBK
// byte count, in tenths of a millimetre (may be negative for a long text).
int CentredX(const Printer &printer, const QString &text);

// One job each: begin on A5 portrait, print the layout, end. False when no sheet came out.
// A text longer than its page continues on further A5 pages, each under the same heading
// and, when there are several, numbered "第N页/共M页".
// The sheet: the prescription above the footer of staff and fees, which closes every page.
bool PrintPrescriptionJob(Printer &printer, const DeskPrintTexts &desk);
// The card: the card text down to the foot of the page.
bool PrintInfusionCardJob(Printer &printer, const DeskPrintTexts &desk);
// The lines of a prescription or card text (CR LF between lines) in pages of at most
// linesPerPage: an entry (lines up to an empty one) that does not fit the rest of a page
// starts the next, only an entry longer than a page is split, and an empty line that would
// open a page is left out.
QList<QStringList> PrescriptionPages(const QString &prescription, int linesPerPage);
