// SPDX-License-Identifier: MIT
#include "clinic/data/connection.h"
#include "clinic/desk/item_list_box.h"
#include "clinic/desk/prescription_layout.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/platform/recording_printer.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/item_list_clicks.h"
#include "tests/support/pdf_folder.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/window_controls.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kReadyA5 = QStringLiteral("请准备好一张A5纸放入打印机（A4纸一半）");

// A desk with its printer replaced by a recording one and a visit typed in.
class PrintingDesk {
public:
    // Opens the prescription window through the fixture and swaps its 打印机1 for a RecordingPrinter,
    // keeping a raw pointer so each test can read what the window's printing sends to it.
    PrintingDesk() {
        window = fixture.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        printer = new RecordingPrinter;
        window->打印机1.reset(printer);
    }

    // findChild returns null when no child has that name, so a misspelt widget name crashes at the
    // caller instead of failing a check.
    QLineEdit *edit(const char *name) {
        return window->findChild<QLineEdit *>(QString::fromUtf8(name));
    }
    QPlainTextEdit *text(const char *name) {
        return window->findChild<QPlainTextEdit *>(QString::fromUtf8(name));
    }
    // text() is called on the lookup result directly, so the name must belong to an existing
    // QLabel.
    QString label(const char *name) {
        return window->findChild<QLabel *>(QString::fromUtf8(name))->text();
    }
    // Double-clicks the item with the given text, as a user picks it.
    bool pick(const char *list, const QString &text) {
        return doubleClickItem(window->findChild<ItemListBox *>(QString::fromUtf8(list)), text);
    }
    void click(const char *button) { clickButton(window, QString::fromUtf8(button)); }

    // The texts typed by fillVisit(), with the captions the desk shows.
    DeskPrintTexts fillVisit() {
        // Each field name is paired with the DeskPrintTexts member that should hold what is typed
        // into it; the sixteen values below are in the same order, and the loop runs over values,
        // so both lists must keep the same length and order.
        DeskPrintTexts typed;
        const std::pair<const char *, QString *> fields[] = {
            {"编辑框_姓名", &typed.name},      {"编辑框_姓别", &typed.sex},
            {"编辑框_年龄", &typed.age},       {"编辑框_科别", &typed.department},
            {"编辑框_住址", &typed.address},   {"编辑框_电话", &typed.phone},
            {"编辑框_诊断", &typed.diagnosis}, {"编辑框_过敏史", &typed.allergy},
            {"编辑框_日期", &typed.date},      {"编辑框_主诉", &typed.complaint},
            {"编辑框6", &typed.doctor},        {"编辑框7", &typed.dispenser},
            {"编辑框8", &typed.checker},       {"编辑框9", &typed.drugFee},
            {"编辑框10", &typed.otherFees},    {"编辑框11", &typed.total},
        };
        const QStringList values{
            QStringLiteral("张三"),     QStringLiteral("男"),      QStringLiteral("35"),
            QStringLiteral("内科"),     QStringLiteral("东街1号"), QStringLiteral("13800000000"),
            QStringLiteral("感冒"),     QStringLiteral("无"),      QStringLiteral("2026-03-07"),
            QStringLiteral("发热两天"), QStringLiteral("李医生"),  QStringLiteral("王药师"),
            QStringLiteral("赵药师"),   QStringLiteral("12.5"),    QStringLiteral("3"),
            QStringLiteral("15.5")};
        // Each value goes into the edit box and into the returned texts, so the expectation holds
        // exactly what the desk will read.
        for (qsizetype i = 0; i < values.size(); ++i) {
            edit(fields[i].first)->setText(values[i]);
            *fields[i].second = values[i];
        }
        // The boxes hold their lines apart by LF; the printouts get them with CR LF.
        typed.prescription = QStringLiteral("阿莫西林 0.25g\r\n   用法：口服\r\n\r\n");
        typed.cardText = QStringLiteral("葡萄糖 250ml\r\n   用法：静脉滴注\r\n");
        text("编辑框_处方")->setPlainText(typed.prescription);
        text("编辑框_注射卡")->setPlainText(typed.cardText);
        // The number and clinic name are read back from the desk's own labels, not typed, so the
        // expectation follows whatever the desk shows.
        typed.number = label("透明标签_编号");
        typed.clinicName = label("透明标签1");
        typed.title = QStringLiteral("处   方   笺");
        return typed;
    }

    ClinicFixture fixture;
    PrescriptionWindow *window = nullptr;
    RecordingPrinter *printer = nullptr;
};

// The number after the shown one: the four-digit count advanced by one.
QString nextNumber(const QString &shown) {
    // Only the last four characters are counted. For example, a count of 0042 becomes 0043. The %
    // 10000 wraps 9999 to 0000, and chopped(4) keeps the prefix unchanged.
    const int count = shown.right(4).toInt() + 1;
    return shown.chopped(4) + QStringLiteral("%1").arg(count % 10000, 4, 10, QLatin1Char('0'));
}

// Builds the expectation by running the same job function on a fresh RecordingPrinter primed with
// the start font. Operations are cleared after priming so that anything the font setters record is
// not compared. The job's bool result is ignored.
QStringList expectedOperations(bool (*job)(Printer &, const DeskPrintTexts &),
                               const DeskPrintTexts &texts, const PrintFont &startFont) {
    RecordingPrinter expected;
    expected.setFontFace(startFont.face);
    expected.setFontSize(startFont.size);
    expected.setBold(startFont.bold);
    expected.operations.clear();
    job(expected, texts);
    return expected.operations;
}

// A desk with a patient and a one-line prescription, ready to print.
PrescriptionWindow *openFilledDesk(ClinicFixture &fixture) {
    // Fills only name, sex and prescription, the three boxes whose emptiness the refusals rows
    // show the sheet button checks; the window keeps its own printer.
    auto *window = fixture.open<PrescriptionWindow>(WorkWindowKind::Prescription);
    window->findChild<QLineEdit *>(QStringLiteral("编辑框_姓名"))->setText(QStringLiteral("张三"));
    window->findChild<QLineEdit *>(QStringLiteral("编辑框_姓别"))->setText(QStringLiteral("男"));
    window->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_处方"))
        ->setPlainText(QStringLiteral("阿莫西林 0.25g"));
    return window;
}

} // namespace

class TestPrescriptionPrinting : public QObject {
    Q_OBJECT

private slots:
    void sheetPrintsTheFormAndAdvancesTheNumber() {
        PrintingDesk desk;
        const DeskPrintTexts typed = desk.fillVisit();
        QVERIFY(typed.number.startsWith(QStringLiteral("编号：")));
        // The desk's printer starts with no font face, which is the state the expectation below is
        // rebuilt from with PrintFont{}.
        QVERIFY(desk.printer->font().face.isEmpty());

        desk.click("按钮_打印");
        // One click shows exactly one dialog, the A5 prompt, before printing.
        QCOMPARE(desk.fixture.dialogs.messages.size(), 1);
        QCOMPARE(desk.fixture.dialogs.messages[0].text, kReadyA5);
        QCOMPARE(desk.fixture.dialogs.messages[0].title, QStringLiteral("提示"));
        QCOMPARE(desk.printer->operations,
                 expectedOperations(PrintPrescriptionJob, typed, PrintFont{}));
        QCOMPARE(desk.label("透明标签_编号"), nextNumber(typed.number));

        // The second sheet carries the number the first one advanced to.
        desk.printer->operations.clear();
        desk.click("按钮_打印");
        const QString second = nextNumber(typed.number);
        QVERIFY(desk.printer->operations.contains(QStringLiteral("line ") + second));
        // The first operation opens a 148x210 page, the A5 size in millimetres. mid(3) drops the
        // three-character "编号：" prefix, so only the number itself is passed to begin.
        QCOMPARE(desk.printer->operations.constFirst(),
                 QStringLiteral("begin 148x210 处方笺 ") + second.mid(3));
        QCOMPARE(desk.label("透明标签_编号"), nextNumber(second));
    }

    void cardPrintsTheFormAndKeepsTheNumber() {
        PrintingDesk desk;
        DeskPrintTexts typed = desk.fillVisit();
        desk.click("按钮35");
        QCOMPARE(desk.fixture.dialogs.texts(), QStringList{kReadyA5});
        QCOMPARE(desk.printer->operations,
                 expectedOperations(PrintInfusionCardJob, typed, PrintFont{}));
        // Unlike the sheet, a card print leaves the shown number as it was.
        QCOMPARE(desk.label("透明标签_编号"), typed.number);

        // Name and sex are not needed for a card.
        desk.edit("编辑框_姓名")->clear();
        desk.edit("编辑框_姓别")->clear();
        desk.printer->operations.clear();
        desk.click("按钮35");
        // An "end" operation shows the card still printed through to the end with name and sex
        // empty.
        QVERIFY(desk.printer->operations.contains(QStringLiteral("end")));
        QCOMPARE(desk.label("透明标签_编号"), typed.number);
    }

    // The card prints the text the last medicine pick built; a template inserted after it
    // is on the sheet only.
    void cardCarriesTheTextOfTheLastMedicinePick() {
        PrintingDesk desk;
        Connection &db = desk.fixture.main.数据库连接1;
        // One medicine and one personal group are stored so the desk's lists have entries with
        // known texts to pick.
        QVERIFY(db.execute(QStringLiteral("insert into yaopin (yaoname, yongfa, danjia, fenlei) "
                                          "values (?, ?, ?, ?)"),
                           {QStringLiteral("葡萄糖 250ml"), QStringLiteral("静脉滴注"),
                            QStringLiteral("5"), QStringLiteral("西成药·输液")}));
        QVERIFY(db.execute(
            QStringLiteral("insert into 个人组套 (名称, 内容, 类型) values (?, ?, ?)"),
            {QStringLiteral("退热组"), QStringLiteral("静脉推注"), QStringLiteral("个人组套")}));
        desk.click("按钮2");
        QVERIFY(desk.pick("列表框_药品", QStringLiteral("葡萄糖 250ml")));
        desk.click("按钮16");
        QVERIFY(desk.pick("列表框_显示组套", QStringLiteral("退热组")));

        desk.click("按钮35");
        const QStringList &printed = desk.printer->operations;
        // The print of the card text is the next-to-last operation. The size guard yields an empty
        // string when fewer than two operations were recorded, so the compare fails instead of
        // indexing out of range.
        QCOMPARE(printed.size() >= 2 ? printed[printed.size() - 2] : QString(),
                 QStringLiteral("print 葡萄糖 250ml\r\n   用法：静脉滴注\r\n"));

        // The sheet, unlike the card, needs name and sex before it prints.
        desk.edit("编辑框_姓名")->setText(QStringLiteral("张三"));
        desk.edit("编辑框_姓别")->setText(QStringLiteral("男"));
        // printed is a reference to the printer's list, so after this clear it sees only the
        // sheet's operations.
        desk.printer->operations.clear();
        desk.click("按钮_打印");
        // The sheet holds the medicine entry followed by the inserted group, each ending in an
        // empty line.
        QVERIFY(printed.contains(QStringLiteral("print 葡萄糖 250ml\r\n   用法：静脉滴注\r\n\r\n"
                                                "退热组\r\n   用法：静脉推注\r\n\r\n")));
    }

    // Each row names the button to click, the boxes to empty after a full visit, and the one
    // message and title expected; the name and sex rows expect an empty title.
    void refusals_data() {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QByteArray sheet("按钮_打印");
        QTest::newRow("sheet without name") << sheet << QStringList{QStringLiteral("编辑框_姓名")}
                                            << QStringLiteral("请输入人名") << QString();
        QTest::newRow("sheet without sex") << sheet << QStringList{QStringLiteral("编辑框_姓别")}
                                           << QStringLiteral("请输入姓别") << QString();
        QTest::newRow("sheet without prescription")
            << sheet << QStringList{QStringLiteral("编辑框_处方")} << QStringLiteral("请先录入处方")
            << QStringLiteral("提示");
        // With both name and prescription empty, only the name message is expected, so the name
        // check comes first and stops the print.
        QTest::newRow("sheet without name nor prescription")
            << sheet << QStringList{QStringLiteral("编辑框_姓名"), QStringLiteral("编辑框_处方")}
            << QStringLiteral("请输入人名") << QString();
        QTest::newRow("card without prescription")
            << QByteArray("按钮35") << QStringList{QStringLiteral("编辑框_处方")}
            << QStringLiteral("请先录入处方") << QStringLiteral("提示");
    }
    void refusals() {
        QFETCH(QByteArray, button);
        QFETCH(QStringList, emptied);
        QFETCH(QString, message);
        QFETCH(QString, title);
        PrintingDesk desk;
        const DeskPrintTexts typed = desk.fillVisit();
        for (const QString &name : emptied) {
            // Boxes are looked up as QLineEdit first; a name that is not one, such as 编辑框_处方, is
            // taken as a QPlainTextEdit.
            if (auto *line = desk.window->findChild<QLineEdit *>(name))
                line->clear();
            else
                desk.window->findChild<QPlainTextEdit *>(name)->clear();
        }
        desk.click(button.constData());
        QCOMPARE(desk.fixture.dialogs.messages.size(), 1);
        QCOMPARE(desk.fixture.dialogs.messages[0].text, message);
        QCOMPARE(desk.fixture.dialogs.messages[0].title, title);
        // A refused click records no printer operation and leaves the number as it was.
        QVERIFY(desk.printer->operations.isEmpty());
        QCOMPARE(desk.label("透明标签_编号"), typed.number);
    }

    // The desk's own printer writes a real PDF named by the number.
    void deskPrintsToPdf() {
        const PdfFolder folder;
        QVERIFY(folder.ready);
        ClinicFixture fixture;
        PrescriptionWindow *window = openFilledDesk(fixture);
        // The file name uses the number without its three-character prefix, read before the click
        // advances it.
        const QString number =
            window->findChild<QLabel *>(QStringLiteral("透明标签_编号"))->text().mid(3);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("按钮_打印")),
                          Qt::LeftButton);

        const QString pdf = folder.filePath(number + QStringLiteral("-处方笺.pdf"));
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf));
        // The sheet is a single page, and the patient's name appears in its text once
        // PdfReader::squeezed has been applied.
        QCOMPARE(PdfReader::info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QVERIFY(PdfReader::squeezed(PdfReader::text(pdf)).contains(QStringLiteral("张三")));
    }

    // A printout that cannot be written is told, with where it should have gone, and the
    // number stays for the sheet that is printed next.
    void failedPrintoutIsToldAndKeepsTheNumber() {
        const PdfFolder unwritable(PdfFolder::Unwritable);
        QVERIFY(unwritable.ready);
        const QString folder = unwritable.path();
        ClinicFixture fixture;
        PrescriptionWindow *window = openFilledDesk(fixture);
        auto *number = window->findChild<QLabel *>(QStringLiteral("透明标签_编号"));
        const QString before = number->text();
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("按钮_打印")),
                          Qt::LeftButton);

        // The A5 prompt still comes first; the failure is a second dialog whose text starts with
        // the fixed notice followed by the folder path.
        QCOMPARE(fixture.dialogs.messages.size(), 2);
        QCOMPARE(fixture.dialogs.messages[0].text, kReadyA5);
        const QString told = fixture.dialogs.messages[1].text;
        QVERIFY2(told.startsWith(QStringLiteral("打印失败，没有输出到：\n") + folder),
                 qPrintable(told));
        // The number is not advanced when the printout fails, so the next sheet reuses it.
        QCOMPARE(number->text(), before);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestPrescriptionPrinting)
#include "test_prescription_printing.moc"
