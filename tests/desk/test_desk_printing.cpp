// SPDX-License-Identifier: MIT
// The desk's printouts without the desk: an empty prescription refused, the paper asked for,
// the printer of the moment used, a printout that failed reported as not printed.
#include "clinic/desk/desk_printing.h"
#include "clinic/desk/prescription_layout.h"
#include "clinic/platform/recording_printer.h"
#include "tests/support/filled_print_texts.h"
#include "tests/support/recording_dialogs.h"

#include <QTest>
#include <QWidget>

namespace {

// Title expected on every message box shown by the printing in these cases.
const QString tip = QStringLiteral("提示");
// Paper prompt that a print that goes ahead shows first.
const QString paper = QStringLiteral("请准备好一张A5纸放入打印机（A4纸一半）");

// A printer whose job does not go out.
class FailingPrinter final : public Printer {
public:
    // All output calls are ignored and endJob reports failure, so any job sent here counts as not
    // gone out.
    void beginJob(const PrintJob &) override {}
    void setFontFace(const QString &) override {}
    void setFontSize(int) override {}
    void setBold(bool) override {}
    void setPosition(int, std::optional<int>) override {}
    void print(const QString &) override {}
    void printLine(const QString &) override {}
    void newPage() override {}
    double positionY() const override { return 0; }
    double lineHeight() const override { return 12; }
    bool endJob() override { return false; }
};

// Joins each message as "title|text", so one comparison checks both the title and the text.
QStringList shown(const RecordingDialogs &dialogs) {
    QStringList texts;
    for (const ShownMessage &m : dialogs.messages)
        texts << m.title + QLatin1Char('|') + m.text;
    return texts;
}

} // namespace

class TestDeskPrinting : public QObject {
    Q_OBJECT

private slots:
    void emptyPrescriptionIsRefused_data() {
        // Selects whether the case prints the infusion card or the prescription sheet.
        QTest::addColumn<bool>("card");
        QTest::newRow("sheet") << false;
        QTest::newRow("card") << true;
    }
    void emptyPrescriptionIsRefused() {
        QFETCH(bool, card);
        RecordingDialogs dialogs;
        QWidget desk;
        // The raw pointer is kept to read operations later. Ownership stays with held.
        auto *printer = new RecordingPrinter;
        std::unique_ptr<Printer> held(printer);
        // held is an lvalue unique_ptr, which cannot be copied, so DeskPrinting is handed this
        // holder itself and not its printer.
        DeskPrinting printing(&desk, held);
        DeskPrintTexts texts = PrintFixture::filledDesk();
        // Clearing the prescription is what makes the desk's texts count as empty.
        texts.prescription.clear();
        // The card call returns nothing to check. The sheet call must return false when refused.
        if (card)
            printing.printInfusionCard(texts);
        else
            QVERIFY(!printing.printPrescription(texts));
        // Only the refusal is shown, with no paper prompt before it.
        QCOMPARE(shown(dialogs), QStringList{tip + QStringLiteral("|请先录入处方")});
        // The refusal comes before the job begins, so the printer records no operation at all.
        QCOMPARE(printer->operations, QStringList());
    }

    // The printer put in after the printing was made is the one that prints.
    void printsOnTheDesksPrinterOfTheMoment_data() {
        QTest::addColumn<bool>("card");
        QTest::newRow("sheet") << false;
        QTest::newRow("card") << true;
    }
    void printsOnTheDesksPrinterOfTheMoment() {
        QFETCH(bool, card);
        RecordingDialogs dialogs;
        QWidget desk;
        // held starts with a failing printer and is replaced after DeskPrinting is built. reset()
        // destroys the failing one.
        std::unique_ptr<Printer> held = std::make_unique<FailingPrinter>();
        DeskPrinting printing(&desk, held);
        auto *printer = new RecordingPrinter;
        held.reset(printer);
        if (card)
            printing.printInfusionCard(PrintFixture::filledDesk());
        else
            QVERIFY(printing.printPrescription(PrintFixture::filledDesk()));
        QCOMPARE(shown(dialogs), QStringList{tip + QLatin1Char('|') + paper});
        QVERIFY(!printer->operations.isEmpty());
        // 148x210 is A5 in millimetres, the half of A4 that the paper prompt asks for.
        QVERIFY2(printer->operations.first().startsWith(QStringLiteral("begin 148x210")),
                 qPrintable(printer->operations.first()));
        // The job is closed as the printer's last operation.
        QCOMPARE(printer->operations.last(), QStringLiteral("end"));
    }

    // A sheet that did not go out is not counted as handed out.
    void failedPrintoutIsNotPrinted() {
        RecordingDialogs dialogs;
        QWidget desk;
        std::unique_ptr<Printer> held = std::make_unique<FailingPrinter>();
        DeskPrinting printing(&desk, held);
        // endJob returning false makes the sheet count as not printed.
        QVERIFY(!printing.printPrescription(PrintFixture::filledDesk()));
    }
};

QTEST_MAIN(TestDeskPrinting)
#include "test_desk_printing.moc"
