// SPDX-License-Identifier: MIT
#include "clinic/desk/prescription_layout.h"
#include "clinic/platform/qt_printer.h"
#include "tests/support/filled_print_texts.h"
#include "tests/support/pdf_reader.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PrintFixture::filledDesk;

} // namespace

// Each test prints through QtPrinter with KORVAN_PRINT_PDF pointing at the object's temporary
// folder. It then reads the written PDF back through PdfReader: page count, page size, rotation
// and extracted text.
class TestPrintoutPdf : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before every test function and every data row, and cleanup after each.
    // Every printout therefore sees the variable set to the one folder m_folder holds for the
    // object's lifetime, and the variable is gone between tests.
    void init() { qputenv("KORVAN_PRINT_PDF", m_folder.path().toUtf8()); }
    void cleanup() { qunsetenv("KORVAN_PRINT_PDF"); }

    // The sheet row must show two heading strings and the card row one. The file name is the one
    // the printer must report inside the temporary folder.
    void printoutIsOneA5PageWithItsHeading_data() {
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("heading");
        QTest::newRow("sheet") << false << QStringLiteral("20260370012-处方笺.pdf")
                               << QStringList{QStringLiteral("康华社区卫生服务中心"),
                                              QStringLiteral("处方笺")};
        QTest::newRow("card") << true << QStringLiteral("20260370012-输液注射卡.pdf")
                              << QStringList{QStringLiteral("输液注射卡")};
    }
    // Both jobs print the same filledDesk() data; only the chosen job decides which file and
    // heading come out.
    void printoutIsOneA5PageWithItsHeading() {
        QFETCH(bool, card);
        QFETCH(QString, fileName);
        QFETCH(QStringList, heading);
        QtPrinter printer;
        if (card)
            PrintInfusionCardJob(printer, filledDesk());
        else
            PrintPrescriptionJob(printer, filledDesk());

        // The expected path is the init folder joined with the row's file name. The printer must
        // report exactly that path, and the file must exist there.
        const QString pdf = m_folder.filePath(fileName);
        QCOMPARE(printer.lastPdfFile(), pdf);
        QVERIFY(QFileInfo::exists(pdf));
        // PdfReader::info gives a field's value as text. One page, "(A5)" in the size text and
        // rotation "0" fix the layout of a short printout.
        QCOMPARE(PdfReader::info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString size = PdfReader::info(pdf, QStringLiteral("Page size"));
        // The size text is printed on failure so a wrong page size shows what was written.
        QVERIFY2(size.contains(QStringLiteral("(A5)")), qPrintable(size));
        QCOMPARE(PdfReader::info(pdf, QStringLiteral("Page rot")), QStringLiteral("0"));

        // pdftotext drops some glyphs of the CJK faces: look for most of each heading.
        const QString text = PdfReader::squeezed(PdfReader::text(pdf));
        // Each heading character is looked for anywhere in the squeezed text, not in sequence, and
        // three in four must be found. For 处方笺, found*4 >= 9 needs all 3 characters. For the
        // 10-character clinic name, found*4 >= 30 needs 8. For 输液注射卡, found*4 >= 15 needs 4 of 5.
        for (const QString &expected : heading) {
            qsizetype found = 0;
            for (const QChar ch : expected)
                found += text.contains(ch) ? 1 : 0;
            QVERIFY2(found * 4 >= expected.size() * 3,
                     qPrintable(expected + QStringLiteral(" in ") + text));
        }
        // The patient label and name are checked whole, with no allowance for dropped glyphs.
        QVERIFY(text.contains(QStringLiteral("姓名")));
        QVERIFY(text.contains(QStringLiteral("张三")));
    }

    // A long prescription runs past the footer of one A5 page and a long card past the
    // bottom of its page: they go on over further pages, each under the heading with the
    // patient and with the page's number, the sheet's above the footer.
    void longPrintoutContinuesOnFurtherPages_data() {
        // entries is how many numbered medicines are printed. onEveryPage is a text each page must
        // carry besides the patient name and the page number.
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("onEveryPage");
        QTest::addColumn<int>("entries");
        QTest::newRow("sheet, 20 medicines") << false << QStringLiteral("医生") << 20;
        QTest::newRow("card, 14 infusions") << true << QStringLiteral("过敏史") << 14;
    }
    void longPrintoutContinuesOnFurtherPages() {
        QFETCH(bool, card);
        QFETCH(QString, onEveryPage);
        QFETCH(int, entries);
        DeskPrintTexts desk = filledDesk();
        QStringList lines;
        // Each entry carries its number between 编 and 号 for the pattern below, then a 用法 line on
        // the card only, then a blank line. 20 sheet entries make 40 lines and 14 card entries
        // make 42.
        for (int i = 1; i <= entries; ++i) {
            lines << QStringLiteral("维生素C注射液 编%1号 100mg").arg(i);
            if (card)
                lines << QStringLiteral("   用法：静脉滴注");
            lines << QString();
        }
        QtPrinter printer;
        if (card) {
            // The text goes into the field the chosen job prints, with CRLF separators; the rest
            // of the desk stays as filledDesk() gave it.
            desk.cardText = lines.join(QStringLiteral("\r\n"));
            PrintInfusionCardJob(printer, desk);
        } else {
            desk.prescription = lines.join(QStringLiteral("\r\n"));
            PrintPrescriptionJob(printer, desk);
        }
        const QString pdf = printer.lastPdfFile();
        // toInt yields 0 on text that is not a number, so a failed read also fails the check for
        // at least two pages.
        const int pages = PdfReader::info(pdf, QStringLiteral("Pages")).toInt();
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QList<int> medicines;
        for (int page = 1; page <= pages; ++page) {
            const QString number = QString::number(page);
            // pdftotext with -f and -l both set to the page's number extracts that page alone, and
            // "-" sends the text to standard output for run to return.
            QString text = PdfReader::squeezed(PdfReader::run(
                QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"),
                                              number, pdf, QStringLiteral("-")}));
            QVERIFY2(text.contains(QStringLiteral("张三")), qPrintable(text));
            // The CJK face's 页 comes out of the PDF as its radical form.
            text.replace(QChar(0x2EDA), QChar(0x9875));
            QVERIFY2(text.contains(onEveryPage), qPrintable(text));
            // Both the page's own number and the total must appear. For page 2 of 3, that is
            // 第2页/共3页.
            QVERIFY2(text.contains(QStringLiteral("第%1页/共%2页").arg(page).arg(pages)),
                     qPrintable(text));
            // The pattern is static, so it is built once for all pages and rows. Numbers are
            // appended page by page, in the order they appear on each page.
            static const QRegularExpression medicine(QStringLiteral("编(\\d+)号"));
            for (const QRegularExpressionMatch &found : medicine.globalMatch(text))
                medicines << found.captured(1).toInt();
        }
        // Every medicine once, in its order.
        QList<int> expected;
        for (int i = 1; i <= entries; ++i)
            expected << i;
        // Comparing with 1..entries fails on a medicine lost at a page break, printed on two pages
        // or out of order.
        QCOMPARE(medicines, expected);
    }

private:
    // QTemporaryDir removes the folder and every printout in it when the test object is destroyed.
    QTemporaryDir m_folder;
};

// QTEST_MAIN creates the application and runs every private slot. The moc include supplies the
// Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(TestPrintoutPdf)
#include "test_printout_pdf.moc"
