// SPDX-License-Identifier: MIT
#include "clinic/platform/qt_printer.h"
#include "clinic/util/paths.h"
#include "tests/support/pdf_folder.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_root.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QTest>

namespace {

// A5 in millimetres, width before height, so each job using it is portrait.
const QSizeF kA5(148, 210);
// Converts the printer's tenths of a millimetre to PDF points: 72 points per inch over 254 tenths
// per inch, so 200 tenths is about 56.7 points.
constexpr double kPointsPerTenth = 72.0 / 254.0;

// Returns the first word whose text matches exactly, or null when none does; the pointer points
// into the list, so it is usable only while that list lives.
const PdfReader::Word *findWord(const QList<PdfReader::Word> &words, const QString &text) {
    for (const auto &word : words) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

} // namespace

// Each test prints through a QtPrinter into the folder a PdfFolder gives, then reads the written
// PDF back with PdfReader to check its pages, text placement and fonts.
class TestPrinters : public QObject {
    Q_OBJECT

private slots:
    void pdfJobIsOneA5PortraitPageNamedByNumberAndKind() {
        PdfFolder folder;
        QVERIFY(folder.ready);
        RecordingDialogs dialogs;
        QtPrinter printer;
        printer.beginJob({kA5, QStringLiteral("20260370012"), QStringLiteral("处方笺")});
        printer.setFontFace(QStringLiteral("DejaVu Sans"));
        printer.setPosition(90, 20);
        printer.printLine(QStringLiteral("Sheet"));
        printer.endJob();

        // The expected file name is the job's number and kind joined by a hyphen, with a .pdf
        // extension, directly in the folder's path.
        const QString pdf = folder.path() + QStringLiteral("/20260370012-处方笺.pdf");
        QCOMPARE(printer.lastPdfFile(), pdf);
        QVERIFY(QFileInfo::exists(pdf));
        QCOMPARE(PdfReader::info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QVERIFY2(PdfReader::info(pdf, QStringLiteral("Page size")).contains(QStringLiteral("(A5)")),
                 qPrintable(PdfReader::info(pdf, QStringLiteral("Page size"))));
        QCOMPARE(PdfReader::info(pdf, QStringLiteral("Page rot")), QStringLiteral("0"));
        QVERIFY(PdfReader::text(pdf).contains(QStringLiteral("Sheet")));
        QVERIFY2(dialogs.messages.isEmpty(), "a chosen PDF folder is not announced");
    }

    // Two jobs with the same number and kind: the second is written with "-2" before the extension
    // instead of over the first, and lastPdfFile names the second.
    void aSecondPrintoutOfTheSameNameKeepsTheFirst() {
        PdfFolder folder;
        QVERIFY(folder.ready);
        QtPrinter printer;
        for (const QString &word : {QStringLiteral("First"), QStringLiteral("Second")}) {
            printer.beginJob({kA5, QStringLiteral("20260370001"), QStringLiteral("输液注射卡")});
            printer.setFontFace(QStringLiteral("DejaVu Sans"));
            printer.printLine(word);
            printer.endJob();
        }
        const QString first = folder.path() + QStringLiteral("/20260370001-输液注射卡.pdf");
        const QString second = folder.path() + QStringLiteral("/20260370001-输液注射卡-2.pdf");
        QCOMPARE(printer.lastPdfFile(), second);
        QVERIFY(PdfReader::text(first).contains(QStringLiteral("First")));
        QVERIFY(PdfReader::text(second).contains(QStringLiteral("Second")));
    }

    // Positions in tenths of a millimetre; line breaks and line ends return to the x last set.
    void textLandsWhereTheModelPutsIt() {
        PdfFolder folder;
        QVERIFY(folder.ready);
        QtPrinter printer;
        printer.beginJob({kA5, QStringLiteral("1"), QStringLiteral("layout")});
        printer.setFontFace(QStringLiteral("DejaVu Sans"));
        printer.setFontSize(12);
        // Both coordinates are in tenths of a millimetre: x 200, y 300.
        printer.setPosition(200, 300);
        printer.print(QStringLiteral("Alpha"));
        // The "\r\n" inside a single print call breaks the line, and Gamma starts again at the x
        // last set, 200.
        printer.print(QStringLiteral(" Beta\r\nGamma"));
        printer.printLine(QStringLiteral(" Delta"));
        printer.print(QStringLiteral("Epsilon"));
        // With one argument only x changes, so Zeta is expected on Epsilon's line at x 800.
        printer.setPosition(800);
        printer.printLine(QStringLiteral("Zeta"));
        printer.setPosition(-50, 1800);
        printer.print(QStringLiteral("Eta"));
        printer.endJob();

        const auto words = PdfReader::words(printer.lastPdfFile());
        const auto *alpha = findWord(words, QStringLiteral("Alpha"));
        const auto *beta = findWord(words, QStringLiteral("Beta"));
        const auto *gamma = findWord(words, QStringLiteral("Gamma"));
        const auto *delta = findWord(words, QStringLiteral("Delta"));
        const auto *epsilon = findWord(words, QStringLiteral("Epsilon"));
        const auto *zeta = findWord(words, QStringLiteral("Zeta"));
        QVERIFY(alpha && beta && gamma && delta && epsilon && zeta);

        // Across, positions are checked to within 1.5 points; down, Alpha's top is allowed 3
        // points from the y that was set.
        const double left = 200 * kPointsPerTenth;
        QVERIFY2(qAbs(alpha->xMin - left) < 1.5, qPrintable(QString::number(alpha->xMin)));
        QVERIFY(qAbs(alpha->yMin - 300 * kPointsPerTenth) < 3.0);
        QVERIFY(qAbs(beta->yMin - alpha->yMin) < 0.5);
        // Beta stays on Alpha's line and starts more than 20 points to its right, so consecutive
        // print calls continue the line rather than start a new one.
        QVERIFY(beta->xMin > alpha->xMin + 20);
        QVERIFY(qAbs(gamma->xMin - left) < 1.5);
        // The gap between the first two lines at 12-point size must fall between 12 and 18 points;
        // Epsilon is then checked to lie exactly one such gap below Gamma, after printLine ended
        // Delta's line.
        const double lineHeight = gamma->yMin - alpha->yMin;
        QVERIFY2(lineHeight > 12 && lineHeight < 18, qPrintable(QString::number(lineHeight)));
        QVERIFY(qAbs(delta->yMin - gamma->yMin) < 0.5);
        QVERIFY(qAbs(epsilon->xMin - left) < 1.5);
        QVERIFY(qAbs(epsilon->yMin - gamma->yMin - lineHeight) < 0.5);
        // 800 tenths is about 226.8 points.
        QVERIFY(qAbs(zeta->xMin - 800 * kPointsPerTenth) < 1.5);
        QVERIFY(qAbs(zeta->yMin - epsilon->yMin) < 0.5);
    }

    void aFolderThatCannotBeWrittenGivesNoFileAndSaysWhere() {
        // A folder in Unwritable mode: endJob must return false, record no file, and show exactly
        // one message.
        const PdfFolder unwritable(PdfFolder::Unwritable);
        QVERIFY(unwritable.ready);
        const QString folder = unwritable.path();
        RecordingDialogs dialogs;
        QtPrinter printer;
        printer.beginJob({kA5, QStringLiteral("1"), QStringLiteral("处方笺")});
        printer.printLine(QStringLiteral("x"));
        QVERIFY(!printer.endJob());
        QVERIFY(printer.lastPdfFile().isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        // The message is a fixed prefix, a newline, then the full path the file would have had.
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("打印失败，没有输出到：\n") + folder +
                                               QStringLiteral("/1-处方笺.pdf"));
    }

    // Asks for two Windows face names and expects the written PDF to use Noto Sans CJK SC and Noto
    // Serif CJK SC, as listed by pdffonts.
    void windowsFacesPrintInNotoCjk() {
        PdfFolder folder;
        QVERIFY(folder.ready);
        QtPrinter printer;
        printer.beginJob({kA5, QStringLiteral("1"), QStringLiteral("faces")});
        printer.setFontFace(QStringLiteral("微软雅黑"));
        printer.printLine(QStringLiteral("处方笺"));
        printer.setFontFace(QStringLiteral("新宋体"));
        printer.printLine(QStringLiteral("姓名"));
        printer.endJob();

        // Runs pdffonts on the file and checks its printed output for the font names.
        const QString fonts = PdfReader::run(QStringLiteral("pdffonts"), {printer.lastPdfFile()});
        QVERIFY2(fonts.contains(QStringLiteral("NotoSansCJKsc")), qPrintable(fonts));
        QVERIFY2(fonts.contains(QStringLiteral("NotoSerifCJKsc")), qPrintable(fonts));
    }

    // A job that sets no font prints in the font the previous job left behind.
    void theFontOutlivesTheJob() {
        PdfFolder folder;
        QVERIFY(folder.ready);
        QtPrinter printer;
        printer.beginJob({kA5, QStringLiteral("1"), QStringLiteral("first")});
        printer.setFontFace(QStringLiteral("微软雅黑"));
        printer.setFontSize(16);
        printer.setBold(true);
        printer.printLine(QStringLiteral("处方笺"));
        printer.endJob();

        printer.beginJob({kA5, QStringLiteral("2"), QStringLiteral("second")});
        // beginJob keeps the face, size and bold setting from the previous job instead of
        // resetting them.
        QCOMPARE(printer.font().face, QStringLiteral("微软雅黑"));
        QCOMPARE(printer.font().size, 16);
        QVERIFY(printer.font().bold);
        printer.printLine(QStringLiteral("编号"));
        printer.endJob();

        const QString fonts = PdfReader::run(QStringLiteral("pdffonts"), {printer.lastPdfFile()});
        // The second file must use the bold Noto Sans CJK SC and contain no serif face at all.
        QVERIFY2(fonts.contains(QStringLiteral("NotoSansCJKsc-Bold")), qPrintable(fonts));
        QVERIFY2(!fonts.contains(QStringLiteral("Serif")), qPrintable(fonts));
    }

    void withoutAPrinterTheJobGoesToThePrintFolderAndTheUserIsTold() {
        // Only meaningful on a machine without printers; with any printer installed the job would
        // really print, so the test is skipped.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed: this job would be printed");
        TempRoot root;
        RecordingDialogs dialogs;
        QtPrinter printer;
        printer.beginJob({kA5, QStringLiteral("20260370002"), QStringLiteral("处方笺")});
        printer.printLine(QStringLiteral("x"));
        printer.endJob();

        // Without a printer the job is written to Paths::printFolder() under the usual name, and
        // one message titled 提示 tells the user that path.
        const QString pdf = Paths::printFolder() + QStringLiteral("/20260370002-处方笺.pdf");
        QCOMPARE(printer.lastPdfFile(), pdf);
        QVERIFY(QFileInfo::exists(pdf));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("提示"));
        QVERIFY(dialogs.messages[0].text.contains(pdf));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot in order.
QTEST_MAIN(TestPrinters)
#include "test_printers.moc"
