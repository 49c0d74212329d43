// SPDX-License-Identifier: MIT
#include "clinic/desk/prescription_layout.h"
#include "clinic/platform/qt_printer.h"
#include "tests/support/filled_print_texts.h"
#include "tests/support/pdf_reader.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PrintFixture::filledDesk;

} // namespace

class TestPrintoutPdf : public QObject {
    Q_OBJECT

private slots:
    void init() { qputenv("KORVAN_PRINT_PDF", m_folder.path().toUtf8()); }
    void cleanup() { qunsetenv("KORVAN_PRINT_PDF"); }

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
    void printoutIsOneA5PageWithItsHeading() {
        QFETCH(bool, card);
        QFETCH(QString, fileName);
        QFETCH(QStringList, heading);
        QtPrinter printer;
        if (card)
            PrintInfusionCardJob(printer, filledDesk());
        else
            PrintPrescriptionJob(printer, filledDesk());

        const QString pdf = m_folder.filePath(fileName);
        QCOMPARE(printer.lastPdfFile(), pdf);
        QVERIFY(QFileInfo::exists(pdf));
        QCOMPARE(PdfReader::info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString size = PdfReader::info(pdf, QStringLiteral("Page size"));
        QVERIFY2(size.contains(QStringLiteral("(A5)")), qPrintable(size));
        QCOMPARE(PdfReader::info(pdf, QStringLiteral("Page rot")), QStringLiteral("0"));

        // pdftotext drops some glyphs of the CJK faces: look for most of each heading.
        const QString text = PdfReader::squeezed(PdfReader::text(pdf));
        for (const QString &expected : heading) {
            qsizetype found = 0;
            for (const QChar ch : expected)
                found += text.contains(ch) ? 1 : 0;
            QVERIFY2(found * 4 >= expected.size() * 3,
                     qPrintable(expected + QStringLiteral(" in ") + text));
        }
        QVERIFY(text.contains(QStringLiteral("姓名")));
        QVERIFY(text.contains(QStringLiteral("张三")));
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(TestPrintoutPdf)
#include "test_printout_pdf.moc"
