// SPDX-License-Identifier: MIT
// Reading workbooks written by openpyxl, LibreOffice and the clinic's own export, and the
// refusal of damaged, encrypted, foreign and oversized files.
#include "clinic/records/workbook_reader.h"
#include "clinic/util/xls_writer.h"
#include "tests/updater/zip_builder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <tuple>

namespace {

QString fixture(const QString &name) {
    return qEnvironmentVariable("KORVAN_TEST_SOURCE_DIR") +
           QStringLiteral("/tests/records/fixtures/") + name;
}

QByteArray readBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A package of the three parts a workbook needs, around the given sheet data.
bool writeXlsx(const QString &path, const QByteArray &sheetData) {
    const QDateTime time(QDate(2024, 1, 1), QTime(0, 0));
    return writeZip(
        path,
        {zipFileEntry(
             "xl/workbook.xml",
             "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
             time),
         zipFileEntry("xl/_rels/workbook.xml.rels",
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                      "openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                      "Target=\"worksheets/sheet1.xml\"/></Relationships>",
                      time),
         zipFileEntry("xl/worksheets/sheet1.xml",
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                      "main\"><sheetData>" +
                          sheetData + "</sheetData></worksheet>",
                      time)});
}

// One BIFF record: type, length and data.
QByteArray record(quint16 type, const QByteArray &data) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint16>(type, bytes.data());
    qToLittleEndian<quint16>(quint16(data.size()), bytes.data() + 2);
    return bytes + data;
}

QByteArray numbers16(std::initializer_list<quint16> values) {
    QByteArray bytes;
    for (quint16 value : values)
        bytes += QByteArray::fromRawData(reinterpret_cast<const char *>(&value), 2);
    return bytes;
}

QByteArray float64(double value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian<double>(value, bytes.data());
    return bytes;
}

} // namespace

class TestWorkbookReader : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void readsValuesAsText_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        const QList<std::pair<const char *, QString>> openpyxl = {
            {"integer", "3"},
            {"million", "1000000"},
            {"decimal", "12.5"},
            {"quarter", "0.25"},
            {"sum", "0.3"},
            {"large", "1E+20"},
            {"negative", "-7"},
            {"small", "1E-05"},
            {"date", "2024/3/5"},
            {"date time", "2024/3/5 9:05:00"},
            {"time", "9:05:00"},
            {"true", "TRUE"},
            {"false", "FALSE"},
            {"text", QStringLiteral("  前后有空格  ")},
            {"phonetic", QStringLiteral("生姜")},
            {"text number", "007"},
        };
        for (int i = 0; i < openpyxl.size(); ++i)
            QTest::addRow("openpyxl %s", openpyxl[i].first)
                << "values.xlsx" << i + 1 << openpyxl[i].first << openpyxl[i].second;
        const QList<std::pair<const char *, QString>> libreOffice = {
            {"rich", QStringLiteral("阿莫西林胶囊")},
            {"shared", QStringLiteral("盒")},
            {"integer", "3"},
            {"decimal", "12.5"},
            {"million", "1000000"},
            {"quarter", "0.25"},
            {"date", "2024/3/5"},
            {"date time", "2024/3/5 9:05:00"},
            {"true", "TRUE"},
            {"formula", "6"},
            {"formula text", QStringLiteral("板蓝根颗粒")},
            {"formula error", "#DIV/0!"},
            {"formula boolean", "TRUE"},
            {"long", QString(5000, QChar(0x836F))},
        };
        for (const char *file : {"lo_values.xlsx", "lo_values.xls"})
            for (int i = 0; i < libreOffice.size(); ++i)
                QTest::addRow("%s %s", file, libreOffice[i].first)
                    << file << i + 1 << libreOffice[i].first << libreOffice[i].second;
    }
    void readsValuesAsText() {
        QFETCH(QString, file);
        QFETCH(int, row);
        QFETCH(QString, label);
        QFETCH(QString, text);
        const WorkbookRead read = readWorkbook(fixture(file));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.text(row, 1), label);
        QCOMPARE(read.cells.text(row, 2), text);
    }

    void readsTheActiveSheet_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("a1");
        QTest::addColumn<int>("lastRow");
        QTest::newRow("openpyxl") << "active_second.xlsx" << QStringLiteral("甘草片") << 1;
        QTest::newRow("LibreOffice xlsx") << "lo_values.xlsx"
                                          << "rich" << 15;
        QTest::newRow("LibreOffice xls") << "lo_values.xls"
                                         << "rich" << 15;
    }
    void readsTheActiveSheet() {
        QFETCH(QString, file);
        QFETCH(QString, a1);
        QFETCH(int, lastRow);
        const WorkbookRead read = readWorkbook(fixture(file));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.text(1, 1), a1);
        QCOMPARE(read.cells.lastRow(), lastRow);
    }

    // Numbers side by side (one MULRK record in the .xls).
    void readsRowsOfNumbers_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << "lo_values.xlsx";
        QTest::newRow("xls") << "lo_values.xls";
    }
    void readsRowsOfNumbers() {
        QFETCH(QString, file);
        const WorkbookRead read = readWorkbook(fixture(file));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.text(15, 1), QStringLiteral("numbers"));
        QCOMPARE(
            QStringList({read.cells.text(15, 2), read.cells.text(15, 3), read.cells.text(15, 4)}),
            QStringList({"1", "2.5", "300"}));
    }

    void usedRangeBelowRowOne() {
        const WorkbookRead read = readWorkbook(fixture(QStringLiteral("from_row3.xlsx")));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.lastRow(), 5);
        QCOMPARE(read.cells.lastColumn(), 3);
        QCOMPARE(read.cells.text(1, 1), QString());
        QCOMPARE(read.cells.text(3, 1), QStringLiteral("头孢克肟片"));
        QCOMPARE(read.cells.text(5, 1), QStringLiteral("奥美拉唑肠溶胶囊"));
    }

    // The clinic's export: a bare BIFF stream of GBK LABEL and BLANK records, under any name.
    void readsOwnExport() {
        const TextTable table = {
            {QStringLiteral("药物名称"), QStringLiteral("用法用量"), QStringLiteral("单位")},
            {QStringLiteral("阿莫西林胶囊 0.25g"), QString(), QStringLiteral("盒")},
            {QStringLiteral("x"), QStringLiteral("一日3次")}};
        const QString path = m_dir.filePath(QStringLiteral("数据共2条.xls"));
        XlsWriter writer;
        QCOMPARE(writer.XlsSave(table, path), XlsSaveResult::Saved);
        const WorkbookRead read = readWorkbook(path);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.lastRow(), 3);
        QCOMPARE(read.cells.lastColumn(), 3);
        for (int r = 0; r < table.size(); ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(read.cells.text(r + 1, c + 1), table[r].value(c));
    }

    // Bare worksheet streams of older versions, as other programs' exports write them; no
    // writer of them is at hand, so the records are laid out here.
    void readsOlderBareStreams_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("texts"); // A1, B1, A2, B2
        const QByteArray attributes(3, '\0');
        QTest::newRow("BIFF2")
            << record(0x0009, numbers16({0, 0x0010})) +
                   record(0x0004, numbers16({0, 0}) + attributes + "\x07" + "Aspirin") +
                   record(0x0003, numbers16({0, 1}) + attributes + float64(12.5)) +
                   record(0x0002, numbers16({1, 1}) + attributes + numbers16({7})) +
                   record(0x0005, numbers16({1, 0}) + attributes + QByteArray("\x01\x00", 2)) +
                   record(0x000A, {})
            << QStringList{"Aspirin", "12.5", "TRUE", "7"};
        QTest::newRow("BIFF5 in code page 1252")
            << record(0x0809, numbers16({0x0500, 0x0010, 0, 0})) +
                   record(0x0042, numbers16({1252})) +
                   record(0x0204, numbers16({0, 0, 0, 4}) + "Caf\xE9") +
                   record(0x0203, numbers16({1, 1, 0}) + float64(1e15)) + record(0x000A, {})
            << QStringList{QStringLiteral("Café"), "", "", "1E+15"};
    }
    void readsOlderBareStreams() {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, texts);
        const QString path = m_dir.filePath(QStringLiteral("old.xls"));
        QVERIFY(writeBytes(path, stream));
        const WorkbookRead read = readWorkbook(path);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(QStringList({read.cells.text(1, 1), read.cells.text(1, 2), read.cells.text(2, 1),
                              read.cells.text(2, 2)}),
                 texts);
    }

    void keepsOnlyTheColumnsAsked() {
        WorkbookLimits limits;
        limits.columns = 1;
        const WorkbookRead read = readWorkbook(fixture(QStringLiteral("lo_values.xls")), limits);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.lastColumn(), 1);
        QCOMPARE(read.cells.text(1, 2), QString());
    }

    void refusesWhatItCannotRead_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        const QString damaged = QStringLiteral("文件已损坏");
        const QString foreign = QStringLiteral("文件不是 Excel 工作簿");
        const QByteArray xlsx = readBytes(fixture(QStringLiteral("lo_values.xlsx")));
        const QByteArray xls = readBytes(fixture(QStringLiteral("lo_values.xls")));
        QVERIFY(!xlsx.isEmpty() && !xls.isEmpty());

        const auto add = [this](const char *name, const QString &file, const QByteArray &bytes,
                                const QString &error) {
            const QString path = m_dir.filePath(file);
            QVERIFY(writeBytes(path, bytes));
            QTest::newRow(name) << path << error;
        };
        add("text named .xlsx", QStringLiteral("text.xlsx"), "name,price\nA,1\n", foreign);
        add("empty file", QStringLiteral("empty.xls"), QByteArray(), foreign);
        add("xlsx cut in half", QStringLiteral("half.xlsx"), xlsx.left(xlsx.size() / 2), damaged);
        QByteArray flipped = xlsx;
        // Inside the deflated data of the first part, before the central directory.
        for (qsizetype i = 200; i < 1200; ++i)
            flipped[i] = char(flipped[i] ^ 0x5A);
        add("xlsx with damaged data", QStringLiteral("flipped.xlsx"), flipped, damaged);
        add("xls cut short", QStringLiteral("short.xls"), xls.left(3000), damaged);
        QByteArray huge = xls;
        const qsizetype entry = huge.indexOf(QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
        QVERIFY(entry > 0);
        qToLittleEndian<quint32>(0xFFFFFF00u, huge.data() + entry + 0x78);
        add("xls stream claiming 4 GB", QStringLiteral("huge.xls"), huge, damaged);
        // The workbook stream's first sector made to point at itself.
        QByteArray looped = xls;
        const quint32 fatSector = qFromLittleEndian<quint32>(xls.constData() + 0x4C);
        const quint32 start = qFromLittleEndian<quint32>(xls.constData() + entry + 0x74);
        qToLittleEndian<quint32>(start, looped.data() + (fatSector + 1) * 512 + 4 * start);
        add("xls whose sector chain loops", QStringLiteral("looped.xls"), looped, damaged);
        XlsWriter writer;
        writer.XlsWriteBof();
        writer.XlsWriteLabelCell(QStringLiteral("a"));
        add("bare BIFF without EOF", QStringLiteral("cut.xls"), writer.output(), damaged);

        QTest::newRow("encrypted xls")
            << fixture(QStringLiteral("encrypted.xls")) << QStringLiteral("工作簿有密码保护");
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("none.xlsx"))
                                      << QStringLiteral("文件不存在或无法打开");
        const QString row = m_dir.filePath(QStringLiteral("row.xlsx"));
        QVERIFY(writeXlsx(row, "<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"));
        QTest::newRow("row beyond a sheet") << row << damaged;
        const QString xml = m_dir.filePath(QStringLiteral("xml.xlsx"));
        QVERIFY(writeXlsx(xml, "<row r=\"1\"><c r=\"A1\"><v>1</v></row>"));
        QTest::newRow("malformed XML") << xml << damaged;
    }
    void refusesWhatItCannotRead() {
        QFETCH(QString, path);
        QFETCH(QString, error);
        const WorkbookRead read = readWorkbook(path);
        QCOMPARE(read.error, error);
        QCOMPARE(read.cells.lastRow(), 0);
    }

    // A sheet whose entry claims 4 GB is read by its real data, without taking that memory.
    void trustsNoClaimedSize() {
        QByteArray bytes = readBytes(fixture(QStringLiteral("lo_values.xlsx")));
        const QByteArray name = "xl/worksheets/sheet2.xml";
        // The uncompressed size in the entry's local header and in the central directory.
        for (const auto &[signature, sizeAt, nameAt] :
             {std::tuple{QByteArray("PK\x03\x04"), 22, 30},
              std::tuple{QByteArray("PK\x01\x02"), 24, 46}}) {
            qsizetype at = bytes.indexOf(signature);
            while (at >= 0 && bytes.mid(at + nameAt, name.size()) != name)
                at = bytes.indexOf(signature, at + 1);
            QVERIFY(at >= 0);
            qToLittleEndian<quint32>(0xFFFFFFF0u, bytes.data() + at + sizeAt);
        }
        const QString path = m_dir.filePath(QStringLiteral("claims.xlsx"));
        QVERIFY(writeBytes(path, bytes));
        const WorkbookRead read = readWorkbook(path);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.text(1, 2), QStringLiteral("阿莫西林胶囊"));
        QCOMPARE(read.cells.lastRow(), 15);
    }

    // A part larger than the limit, whatever its entry claims, and too many cells stop the
    // read with an error instead of taking memory without bound.
    void boundsWhatItReads() {
        const QString path = m_dir.filePath(QStringLiteral("big.xlsx"));
        QByteArray rows;
        for (int r = 1; r <= 20000; ++r)
            rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                    "\"><v>" + QByteArray::number(r) + "</v></c></row>";
        QVERIFY(writeXlsx(path, rows));
        const WorkbookRead whole = readWorkbook(path);
        QVERIFY2(whole.ok(), qPrintable(whole.error));
        WorkbookLimits small;
        small.fileBytes = 64 * 1024;
        QCOMPARE(readWorkbook(path, small).error, QStringLiteral("工作簿过大"));
        WorkbookLimits few;
        few.cells = 19999;
        QCOMPARE(readWorkbook(path, few).error, QStringLiteral("工作簿过大"));
        few.cells = 20000;
        QCOMPARE(readWorkbook(path, few).cells.lastRow(), 20000);
    }

    // A large sheet is parsed in runs of rows on several threads; rows without their number
    // can only be read in order.
    void readsLargeSheetsWhole_data() {
        QTest::addColumn<bool>("numbered");
        QTest::newRow("numbered rows") << true;
        QTest::newRow("rows without numbers") << false;
    }
    void readsLargeSheetsWhole() {
        QFETCH(bool, numbered);
        const int rows = 60000;
        QByteArray xml;
        for (int r = 1; r <= rows; ++r) {
            const QByteArray n = QByteArray::number(r);
            xml += numbered ? "<row r=\"" + n + "\"><c r=\"A" + n + "\">" : QByteArray("<row><c>");
            xml += "<v>" + n + "</v></c><c t=\"inlineStr\"><is><t>行" + n + "</t></is></c></row>";
        }
        const QString path = m_dir.filePath(QStringLiteral("large.xlsx"));
        QVERIFY(xml.size() > 3 * 1024 * 1024);
        QVERIFY(writeXlsx(path, xml));
        const WorkbookRead read = readWorkbook(path);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.lastRow(), rows);
        QCOMPARE(read.cells.cellCount(), 2 * rows);
        for (int r = 1; r <= rows; ++r) {
            if (read.cells.text(r, 1) != QString::number(r) ||
                read.cells.text(r, 2) != QStringLiteral("行%1").arg(r))
                QFAIL(qPrintable(QStringLiteral("row %1: %2 %3")
                                     .arg(r)
                                     .arg(read.cells.text(r, 1), read.cells.text(r, 2))));
        }
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "test_workbook_reader.moc"
