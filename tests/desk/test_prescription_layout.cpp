// SPDX-License-Identifier: MIT
#include "clinic/desk/prescription_layout.h"
#include "clinic/platform/recording_printer.h"
#include "tests/support/filled_print_texts.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The rule printed under the heading: 32 copies of U+2014, the em dash.
const QString kRule = QString(32, QChar(0x2014));

// The shared fixture with the texts these tests rely on. The clinic name has nine characters,
// which count as 18 bytes for centring. The prescription and card texts use CRLF line ends and end
// with one.
DeskPrintTexts filledDesk() {
    DeskPrintTexts desk = PrintFixture::filledDesk();
    desk.clinicName = QStringLiteral("康华社区卫生服务站"); // 18 bytes
    desk.complaint = QStringLiteral("发热两天");
    desk.prescription = QStringLiteral("阿莫西林 0.25g\r\n   用法：口服\r\n\r\n");
    desk.cardText = QStringLiteral("葡萄糖 250ml\r\n   用法：静脉滴注\r\n");
    return desk;
}

// A face, a size and bold off, as every row of the layouts sets them.
QStringList font(const QString &face, int size) {
    return {QStringLiteral("face ") + face, QStringLiteral("size %1").arg(size),
            QStringLiteral("bold off")};
}

// A label printed plain and its value bold.
QStringList field(const QString &label, const QString &value) {
    // An empty value still prints as a bare "print" operation, so the bold pair around it stays in
    // the log.
    return {QStringLiteral("print ") + label, QStringLiteral("bold on"),
            value.isEmpty() ? QStringLiteral("print") : QStringLiteral("print ") + value,
            QStringLiteral("bold off")};
}

const QString kYahei = QStringLiteral("微软雅黑");
const QString kSong = QStringLiteral("新宋体");
// Vertical spacing: move to x 90, then print two lines with no text.
const QStringList kTwoEmptyLines{QStringLiteral("at 90"), QStringLiteral("line"),
                                 QStringLiteral("line")};

// The x of the line printed with the text: the "at" just before it.
QString positionOf(const QStringList &operations, const QString &line) {
    // Index 0 has no operation before it, and -1 means the line was never printed. Both give an
    // empty string, which matches no expected position.
    const qsizetype index = operations.indexOf(QStringLiteral("line ") + line);
    return index > 0 ? operations[index - 1] : QString();
}

// Slides a window the length of run over the log and compares each window whole. The run must
// therefore be contiguous and in order; an empty run always matches.
bool containsRun(const QStringList &operations, const QStringList &run) {
    for (qsizetype i = 0; i + run.size() <= operations.size(); ++i) {
        if (operations.mid(i, run.size()) == run)
            return true;
    }
    return false;
}

} // namespace

class TestPrescriptionLayout : public QObject {
    Q_OBJECT

private slots:
    // Pins every operation of a one-page prescription in order, so any reordering, extra font call
    // or moved position fails here.
    void sheetOfAFilledForm() {
        RecordingPrinter printer;
        PrintPrescriptionJob(printer, filledDesk());

        // The job opens with the page size, the title and the number. The number line sets size 8
        // and bold off but no face, and prints at 90,20.
        QStringList expected{QStringLiteral("begin 148x210 处方笺 20260370012"),
                             QStringLiteral("size 8"), QStringLiteral("bold off"),
                             QStringLiteral("at 90,20"), QStringLiteral("line 编号：20260370012")};
        expected << font(kYahei, 8) << kTwoEmptyLines;
        // The 18-byte clinic name centres at 450 at size 16. The title, with spaces between its
        // characters, goes at 550.
        expected << font(kYahei, 16) << QStringLiteral("at 450")
                 << QStringLiteral("line 康华社区卫生服务站");
        expected << font(kYahei, 16) << QStringLiteral("at 550")
                 << QStringLiteral("line 处   方   笺");
        expected << font(kSong, 11) << kTwoEmptyLines;
        // The fields of a row print one after another under a single "at 90". In this row the
        // labels after the first carry two leading spaces; in the next rows they do not.
        expected << font(kSong, 11) << QStringLiteral("at 90")
                 << field(QStringLiteral("姓名："), QStringLiteral("张三"))
                 << field(QStringLiteral("  性别："), QStringLiteral("男"))
                 << field(QStringLiteral("  年龄："), QStringLiteral("35"))
                 << field(QStringLiteral("  科别："), QStringLiteral("内科"));
        expected << font(kSong, 11) << kTwoEmptyLines;
        expected << font(kSong, 11) << QStringLiteral("at 90")
                 << field(QStringLiteral("住址："), QStringLiteral("东街1号"))
                 << field(QStringLiteral("电话："), QStringLiteral("13800000000"))
                 << kTwoEmptyLines;
        expected << font(kSong, 11) << QStringLiteral("at 90")
                 << field(QStringLiteral("诊断："), QStringLiteral("感冒"))
                 << field(QStringLiteral("过敏史："), QStringLiteral("未发现"))
                 << field(QStringLiteral("日期："), QStringLiteral("2026-03-07")) << kTwoEmptyLines;
        expected << font(kSong, 11) << QStringLiteral("at 90")
                 << field(QStringLiteral("主诉："), QStringLiteral("发热两天")) << kTwoEmptyLines;
        // The rule is printed as text, not drawn, and a bold off follows it.
        expected << font(kSong, 11) << QStringLiteral("at 90") << QStringLiteral("print ") + kRule
                 << QStringLiteral("bold off") << kTwoEmptyLines;
        // The whole prescription goes out as one print operation, CRLF line ends included.
        expected << font(kSong, 11) << QStringLiteral("at 90")
                 << QStringLiteral("print 阿莫西林 0.25g\r\n   用法：口服\r\n\r\n");
        // The footer starts at the fixed position 90,1800 with a second rule, then prints the
        // staff and fee lines at size 8.
        expected << font(kSong, 11) << QStringLiteral("at 90,1800")
                 << QStringLiteral("line ") + kRule;
        expected << font(kSong, 8) << QStringLiteral("at 90")
                 << QStringLiteral("line 医生：李医生   配药：王药师   复核：王药师");
        expected << font(kSong, 8) << QStringLiteral("at 90")
                 << QStringLiteral("line 药费：12.5   其他：3   合计：15.5")
                 << QStringLiteral("end");
        QCOMPARE(printer.operations, expected);

        // The printer keeps the footer's font after the job; the number-line test relies on this
        // state carrying into the next printout.
        QCOMPARE(printer.font().face, kSong);
        QCOMPARE(printer.font().size, 8);
        QCOMPARE(printer.font().bold, false);
    }

    // A prescription longer than the room above the footer goes on over a second page that
    // repeats the heading; each page closes with the footer and its page number; no line is
    // lost.
    void longPrescriptionContinuesOnASecondPage() {
        // Twenty entries, each a medicine line and an empty line, make 40 lines, more than the
        // first page holds.
        DeskPrintTexts desk = filledDesk();
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines << QStringLiteral("药品%1 10mg").arg(i) << QString();
        desk.prescription = lines.join(QStringLiteral("\r\n"));
        RecordingPrinter printer;
        PrintPrescriptionJob(printer, desk);
        const QStringList &ops = printer.operations;

        // One page break means two sheets, yet the job still ends only once.
        QCOMPARE(ops.count(QStringLiteral("page")), 1);
        QCOMPARE(ops.count(QStringLiteral("end")), 1);
        const qsizetype pageAt = ops.indexOf(QStringLiteral("page"));
        QStringList chunks;
        QList<qsizetype> chunkAt;
        // Each page's share of the prescription is one print operation starting with "print 药品";
        // mid(6) drops the "print " part.
        for (qsizetype i = 0; i < ops.size(); ++i) {
            if (ops[i].startsWith(QStringLiteral("print 药品"))) {
                chunks << ops[i].mid(6);
                chunkAt << i;
            }
        }
        QCOMPARE(chunks.size(), 2);
        QVERIFY(chunkAt[0] < pageAt && pageAt < chunkAt[1]);
        // Every medicine once, in order; only an empty line may fall at the page's end.
        const auto medicines = [](const QString &text) {
            return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        };
        // Empty lines are skipped on both sides, so only the medicines are compared; an empty line
        // dropped at the break does not fail the check.
        QCOMPARE(medicines(chunks.join(QStringLiteral("\r\n"))), medicines(desk.prescription));
        // The first page ends with a whole entry and is full: the next entry would not fit.
        QVERIFY(chunks[0].endsWith(QStringLiteral("10mg")) ||
                chunks[0].endsWith(QStringLiteral("10mg\r\n")));
        // Line ends plus one gives the lines on the first page; fewer than 40 shows the text
        // really was split.
        const int firstPageLines = int(chunks[0].count(QStringLiteral("\r\n"))) + 1;
        QVERIFY(firstPageLines < 40);
        // The second page begins with the heading of the first, number included.
        const qsizetype heading = chunkAt[0] - 1;
        QCOMPARE(ops.mid(pageAt + 1, heading), ops.mid(1, heading));
        // Each page closes with the rule, the staff, the fees and its number.
        const QString staff = QStringLiteral("line 医生：李医生   配药：王药师   复核：王药师");
        const QString fees = QStringLiteral("line 药费：12.5   其他：3   合计：15.5");
        const QString pageOne = QStringLiteral("line 第1页/共2页");
        const QString pageTwo = QStringLiteral("line 第2页/共2页");
        // Both pages repeat the staff and fee lines, but each page number appears only once.
        for (const QString &footerLine : {staff, fees})
            QCOMPARE(ops.count(footerLine), 2);
        QCOMPARE(ops.count(pageOne), 1);
        QCOMPARE(ops.count(pageTwo), 1);
        // The first footer comes after the first chunk, its page number after the footer, and both
        // before the break. The last footer likewise follows the second chunk and comes before
        // page two's number.
        const qsizetype firstFooter = ops.indexOf(QStringLiteral("at 90,1800"));
        QVERIFY(chunkAt[0] < firstFooter && firstFooter < ops.indexOf(pageOne) &&
                ops.indexOf(pageOne) < pageAt);
        const qsizetype lastFooter = ops.lastIndexOf(QStringLiteral("at 90,1800"));
        QVERIFY(chunkAt[1] < lastFooter && lastFooter < ops.indexOf(pageTwo));
    }

    // One sheet carries no page number.
    void oneSheetHasNoPageNumber() {
        // A single sheet prints no "页/共" page marker at all.
        RecordingPrinter printer;
        PrintPrescriptionJob(printer, filledDesk());
        for (const QString &operation : printer.operations)
            QVERIFY2(!operation.contains(QStringLiteral("页/共")), qPrintable(operation));
    }

    // Empty lines after the last entry never open a page: a prescription that exactly fills
    // its page prints one sheet, and every sheet carries medicines and the footer.
    void trailingEmptyLinesOpenNoPage_data() {
        QTest::addColumn<bool>("withUsage");
        QTest::newRow("entries without usage") << false;
        QTest::newRow("entries with usage") << true;
    }
    void trailingEmptyLinesOpenNoPage() {
        QFETCH(bool, withUsage);
        // For 1 to 30 entries, with and without a usage line, one extra trailing CRLF must leave
        // the page count unchanged.
        for (int count = 1; count <= 30; ++count) {
            QStringList lines;
            for (int i = 1; i <= count; ++i) {
                lines << QStringLiteral("药品%1 10mg").arg(i);
                if (withUsage)
                    lines << QStringLiteral("   用法：口服");
                lines << QString();
            }
            DeskPrintTexts desk = filledDesk();
            desk.prescription = lines.join(QStringLiteral("\r\n"));
            RecordingPrinter bare;
            PrintPrescriptionJob(bare, desk);
            desk.prescription += QStringLiteral("\r\n");
            RecordingPrinter ended;
            PrintPrescriptionJob(ended, desk);
            // There is one more sheet than there are page operations.
            const qsizetype pages = ended.operations.count(QStringLiteral("page")) + 1;
            QVERIFY2(pages == bare.operations.count(QStringLiteral("page")) + 1,
                     qPrintable(QStringLiteral("%1 entries").arg(count)));
            // Joining with newlines and splitting on the page operation gives one string per
            // sheet. Each sheet must hold medicine text and both footer lines, so no sheet holds
            // only blank lines.
            const QStringList sheets =
                ended.operations.join(QLatin1Char('\n')).split(QStringLiteral("\npage\n"));
            for (const QString &sheet : sheets) {
                QVERIFY2(sheet.contains(QStringLiteral("print 药品")),
                         qPrintable(QStringLiteral("%1 entries").arg(count)));
                QVERIFY(sheet.contains(QStringLiteral("line 医生：")));
                QVERIFY(sheet.contains(QStringLiteral("line 药费：")));
            }
        }
    }

    void pagesKeepEntriesTogether_data() {
        // PrescriptionPages splits the text on CRLF, so a trailing line end yields a final empty
        // line. It then groups the lines into pages of at most linesPerPage.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("linesPerPage");
        QTest::addColumn<QList<QStringList>>("pages");
        // Four lines fit one page, and the empty element after the final CRLF is kept.
        QTest::newRow("fits one page") << "甲\r\n   用法：口服\r\n\r\n"
                                       << 10 << QList<QStringList>{{"甲", "   用法：口服", "", ""}};
        // With 3 lines per page, 甲 and its empty line take two places. 乙's three-line entry would
        // not fit the one left, so it opens page two, where the final empty line no longer fits
        // and is dropped.
        QTest::newRow("entry moves to the next page")
            << "甲\r\n\r\n乙\r\n   用法：口服\r\n\r\n"
            << 3 << QList<QStringList>{{"甲", ""}, {"乙", "   用法：口服", ""}};
        // A four-line entry fits no 3-line page, so it is cut at the page size and the rest
        // continues on the next page.
        QTest::newRow("entry longer than a page is split")
            << "甲\r\n一\r\n二\r\n三\r\n\r\n"
            << 3 << QList<QStringList>{{"甲", "一", "二"}, {"三", "", ""}};
        // Empty text still gives one page holding one empty line.
        QTest::newRow("empty text") << "" << 5 << QList<QStringList>{{""}};
        // 乙 and its usage line take the last two places of a 5-line page; the empty lines after
        // them are left out instead of opening a page.
        QTest::newRow("an entry's parting line need not fit")
            << "甲\r\n用\r\n\r\n乙\r\n用\r\n\r\n"
            << 5 << QList<QStringList>{{"甲", "用", "", "乙", "用"}};
        // The page is full at 4 lines; the final empty line is dropped, not moved to a new page.
        QTest::newRow("trailing empty lines of a full page are dropped")
            << "甲\r\n\r\n乙\r\n\r\n"
            << 4 << QList<QStringList>{{"甲", "", "乙", ""}};
        // Empty lines after the last entry fill the page up to 3 but never start a second one.
        QTest::newRow("trailing empty lines fill the rest of the page")
            << "甲\r\n\r\n\r\n\r\n\r\n"
            << 3 << QList<QStringList>{{"甲", "", ""}};
    }
    void pagesKeepEntriesTogether() {
        QFETCH(QString, text);
        QFETCH(int, linesPerPage);
        QFETCH(QList<QStringList>, pages);
        QCOMPARE(PrescriptionPages(text, linesPerPage), pages);
    }

    // Pins every operation of a one-page card; unlike the prescription, it has no clinic name and
    // no footer.
    void cardOfAFilledForm() {
        RecordingPrinter printer;
        PrintInfusionCardJob(printer, filledDesk());

        QStringList expected{QStringLiteral("begin 148x210 输液注射卡 20260370012"),
                             QStringLiteral("size 8"), QStringLiteral("bold off"),
                             QStringLiteral("at 90,20"), QStringLiteral("line 编号：20260370012")};
        // Right after the number, the card again sets size and bold but no face before its
        // spacing.
        expected << QStringLiteral("size 8") << QStringLiteral("bold off") << kTwoEmptyLines;
        // The card title has its own position with y at 100; its x of 580 matches CentredX for
        // this title at size 16.
        expected << font(kYahei, 16) << QStringLiteral("at 580,100")
                 << QStringLiteral("line 输液注射卡");
        expected << font(kSong, 11) << kTwoEmptyLines;
        // Each field row of the card ends with an extra bold off before its spacing.
        expected << font(kSong, 11) << QStringLiteral("at 90")
                 << field(QStringLiteral("姓名："), QStringLiteral("张三"))
                 << field(QStringLiteral("  性别："), QStringLiteral("男"))
                 << field(QStringLiteral("  年龄："), QStringLiteral("35"))
                 << field(QStringLiteral("  科别："), QStringLiteral("内科"))
                 << QStringLiteral("bold off") << kTwoEmptyLines;
        expected << font(kSong, 11) << QStringLiteral("at 90")
                 << field(QStringLiteral("住址："), QStringLiteral("东街1号"))
                 << field(QStringLiteral("  日期："), QStringLiteral("2026-03-07"))
                 << QStringLiteral("bold off") << kTwoEmptyLines;
        expected << font(kSong, 11) << QStringLiteral("at 90")
                 << field(QStringLiteral("诊断："), QStringLiteral("感冒"))
                 << field(QStringLiteral("  过敏史："), QStringLiteral("未发现"))
                 << QStringLiteral("bold off") << kTwoEmptyLines;
        // The card's rule has no bold off after it, and the font is set again before the spacing.
        expected << font(kSong, 11) << QStringLiteral("at 90") << QStringLiteral("print ") + kRule;
        expected << font(kSong, 11) << kTwoEmptyLines;
        expected << font(kSong, 11) << QStringLiteral("at 90")
                 << QStringLiteral("print 葡萄糖 250ml\r\n   用法：静脉滴注\r\n")
                 << QStringLiteral("end");
        QCOMPARE(printer.operations, expected);

        // The card leaves the printer at size 11, not the prescription's 8.
        QCOMPARE(printer.font().face, kSong);
        QCOMPARE(printer.font().size, 11);
        QCOMPARE(printer.font().bold, false);
    }

    // A card longer than its page goes on over further pages, each under the card's whole
    // heading and with its number; no line of the card text is lost.
    void longCardContinuesOnFurtherPages_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("afterOralEntry"); // the card text then opens with an empty line
        QTest::addColumn<int>("pages");
        // 14 entries take two sheets and 20 take three; a leading empty line does not add a sheet.
        QTest::newRow("14 entries") << 14 << false << 2;
        QTest::newRow("14 entries after an oral one") << 14 << true << 2;
        QTest::newRow("20 entries") << 20 << false << 3;
    }
    void longCardContinuesOnFurtherPages() {
        QFETCH(int, entries);
        QFETCH(bool, afterOralEntry);
        QFETCH(int, pages);
        QStringList lines;
        if (afterOralEntry)
            lines << QString();
        for (int i = 1; i <= entries; ++i)
            lines << QStringLiteral("注射液%1 250ml").arg(i)
                  << QStringLiteral("   用法：静脉滴注 每日一次") << QString();
        // Each entry is three lines: medicine, usage and an empty line. removeLast drops the final
        // empty line, and the CRLF added below ends the text with a line end instead.
        lines.removeLast();
        DeskPrintTexts desk = filledDesk();
        desk.cardText = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        RecordingPrinter printer;
        PrintInfusionCardJob(printer, desk);
        const QStringList &ops = printer.operations;

        QCOMPARE(ops.count(QStringLiteral("end")), 1);
        QCOMPARE(ops.last(), QStringLiteral("end"));
        QVERIFY(ops.first().startsWith(QStringLiteral("begin 148x210 输液注射卡")));
        // The operations after begin are cut into sheets at each page operation; the page
        // operation itself belongs to no sheet.
        QList<QStringList> sheets{{}};
        for (const QString &operation : ops.mid(1)) {
            if (operation == QStringLiteral("page"))
                sheets.append(QStringList());
            else
                sheets.last().append(operation);
        }
        QCOMPARE(sheets.size(), pages);

        // A page's card text is the first text printed after the rule under the heading.
        const auto bodyAt = [](const QStringList &sheet) {
            // Returns -1 when the sheet has no rule, because the loop then starts past the end; a
            // sheet's body must come after its rule.
            const qsizetype rule = sheet.indexOf(QStringLiteral("print ") + kRule);
            for (qsizetype i = rule < 0 ? sheet.size() : rule + 1; i < sheet.size(); ++i) {
                if (sheet[i].startsWith(QStringLiteral("print")))
                    return i;
            }
            return qsizetype(-1);
        };
        // The first sheet's heading is everything before its body. Every further sheet must repeat
        // it exactly, patient fields and number included.
        const QStringList heading = sheets[0].mid(0, bodyAt(sheets[0]));
        QVERIFY(heading.contains(QStringLiteral("line 编号：20260370012")));
        QVERIFY(heading.contains(QStringLiteral("line 输液注射卡")));
        QVERIFY(heading.contains(QStringLiteral("print 张三")));

        QStringList printed;
        for (qsizetype page = 0; page < sheets.size(); ++page) {
            const QStringList &sheet = sheets[page];
            const qsizetype body = bodyAt(sheet);
            QVERIFY(body > 0);
            QCOMPARE(sheet.mid(0, body), heading);
            // Each sheet carries exactly one page marker, naming that sheet's number and the
            // total, for example 第2页/共3页.
            QCOMPARE(sheet.filter(QStringLiteral("页/共")),
                     QStringList{QStringLiteral("line 第%1页/共%2页").arg(page + 1).arg(pages)});
            const QStringList pageLines = sheet[body].mid(6).split(QStringLiteral("\r\n"));
            // Entries stay whole: a page's text ends with a usage line, not a medicine.
            const QStringList filled = pageLines.filter(QRegularExpression(QStringLiteral(".")));
            QVERIFY2(!filled.isEmpty() && filled.last().contains(QStringLiteral("用法：")),
                     qPrintable(sheet[body]));
            printed << filled;
        }
        // Every line of the card once, in its order.
        QCOMPARE(printed, lines.filter(QRegularExpression(QStringLiteral("."))));
    }

    // A card that fits its page carries no page number.
    void shortCardHasNoPageNumber() {
        RecordingPrinter printer;
        PrintInfusionCardJob(printer, filledDesk());
        for (const QString &operation : printer.operations)
            QVERIFY2(!operation.contains(QStringLiteral("页/共")), qPrintable(operation));
        // A short card also has no page operation.
        QCOMPARE(printer.operations.count(QStringLiteral("page")), 0);
    }

    // The number line sets no face: it prints in whatever face the last printout left.
    void numberLineKeepsTheFaceOfThePreviousPrintout() {
        RecordingPrinter printer;
        // A fresh recorder starts with no face set.
        QVERIFY(printer.font().face.isEmpty());
        PrintInfusionCardJob(printer, filledDesk());
        // Clearing the log keeps the printer's font state, so the prescription starts in the face
        // the card left.
        printer.operations.clear();
        PrintPrescriptionJob(printer, filledDesk());
        const qsizetype numberLine =
            printer.operations.indexOf(QStringLiteral("line 编号：20260370012"));
        QVERIFY(numberLine > 0);
        // No face call may come before the number line, so it prints in the face left over from
        // the card.
        for (qsizetype i = 0; i < numberLine; ++i)
            QVERIFY(!printer.operations[i].startsWith(QStringLiteral("face")));
        QCOMPARE(printer.font().face, kSong);
    }

    void emptyFieldsPrintTheirLabelsAlone() {
        DeskPrintTexts desk = filledDesk();
        desk.age.clear();
        desk.phone.clear();
        RecordingPrinter printer;
        PrintPrescriptionJob(printer, desk);
        // An empty age prints as a bare print, and the next label follows it directly.
        QVERIFY(containsRun(printer.operations, field(QStringLiteral("  年龄："), QString())
                                                    << QStringLiteral("print   科别：")));
        // An empty phone, the last field of its row, is followed straight away by the row's
        // spacing.
        QVERIFY(containsRun(printer.operations, field(QStringLiteral("电话："), QString())
                                                    << QStringLiteral("at 90")));
    }

    // Clinic names are measured in bytes: two per CJK character and one per ASCII letter. A
    // 20-byte name goes at 420 whatever it is made of, 18 bytes go at 450, and 48 bytes push the
    // name to -10, below zero.
    void centring_data() {
        QTest::addColumn<QString>("clinicName");
        QTest::addColumn<QString>("position");
        QTest::newRow("20 bytes") << QStringLiteral("康华社区卫生服务中心")
                                  << QStringLiteral("at 420");
        QTest::newRow("47 bytes") << QString(23, QChar(0x7530)) + QLatin1Char('A')
                                  << QStringLiteral("at 0");
        QTest::newRow("48 bytes") << QString(24, QChar(0x7530)) << QStringLiteral("at -10");
        QTest::newRow("ascii counts one byte")
            << QStringLiteral("ABCDEFGHIJKLMNOPQRST") << QStringLiteral("at 420");
    }
    void centring() {
        QFETCH(QString, clinicName);
        QFETCH(QString, position);
        DeskPrintTexts desk = filledDesk();
        desk.clinicName = clinicName;
        RecordingPrinter printer;
        PrintPrescriptionJob(printer, desk);
        QCOMPARE(positionOf(printer.operations, clinicName), position);
        // The title's position does not depend on the length of the clinic name.
        QCOMPARE(positionOf(printer.operations, desk.title), QStringLiteral("at 550"));
    }

    void centredXReadsTheCurrentSize() {
        RecordingPrinter printer;
        // CentredX reads the font size already set on the printer, so callers must set the size
        // first. The same 10-byte title gives 580 at size 16 and 660 at size 8.
        printer.setFontSize(16);
        QCOMPARE(CentredX(printer, QStringLiteral("输液注射卡")), 580);
        printer.setFontSize(8);
        QCOMPARE(CentredX(printer, QStringLiteral("输液注射卡")), 660);
    }
};

// A full test application, unlike the GUI-less one used by the counter tests.
QTEST_MAIN(TestPrescriptionLayout)
#include "test_prescription_layout.moc"
