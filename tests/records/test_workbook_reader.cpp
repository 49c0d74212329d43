// SPDX-License-Identifier: MIT
// Reading workbooks written by openpyxl, LibreOffice and the clinic's own export, and the
// refusal of damaged, encrypted, foreign and oversized files.
#include "clinic/records/workbook_reader.h"
#include "clinic/util/xls_writer.h"
#include "tests/support/file_bytes.h"
#include "tests/support/fixture_path.h"
#include "tests/updater/zip_builder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <minizip/zip.h>
#include <sys/resource.h>

#include <memory>
#include <tuple>

namespace {

// Returns true only when the file opens and every byte lands; an empty array still opens and
// creates the file, which gives the "empty file" case its zero-byte workbook.
bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using Parts = QList<std::pair<QByteArray, QByteArray>>;

// A single sheet named S whose r:id is rId1, so each relationships part built for it must list the
// worksheet first.
const QByteArray kWorkbookXml =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

// Relationships of the given types and targets, numbered rId1, rId2, ...
QByteArray relationshipsXml(const QList<std::pair<QByteArray, QByteArray>> &typesAndTargets) {
    // Each pair becomes one Relationship: the short type is appended to the relationships
    // namespace, and the Id is the pair's position plus one, so the first pair is always rId1.
    QByteArray xml = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                     "relationships\">";
    for (qsizetype i = 0; i < typesAndTargets.size(); ++i)
        xml += "<Relationship Id=\"rId" + QByteArray::number(i + 1) +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
               typesAndTargets[i].first + "\" Target=\"" + typesAndTargets[i].second + "\"/>";
    return xml + "</Relationships>";
}

// No dimension or other sheet elements are written; the reader gets only the rows given.
QByteArray worksheetXml(const QByteArray &sheetData) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           sheetData + "</sheetData></worksheet>";
}

// The three parts a workbook needs, around the given sheet data.
Parts workbookParts(const QByteArray &sheetData) {
    // The order is relied on by the tests: index 1 is the relationships part and index 2 the
    // sheet, which they replace or prepend to. No package relationships part is written here;
    // resolvesTargetsInsideThePackage adds one only when a row asks for it.
    return {
        {"xl/workbook.xml", kWorkbookXml},
        {"xl/_rels/workbook.xml.rels", relationshipsXml({{"worksheet", "worksheets/sheet1.xml"}})},
        {"xl/worksheets/sheet1.xml", worksheetXml(sheetData)}};
}

bool writeParts(const QString &path, const Parts &parts) {
    // A fixed time keeps the entries' timestamps independent of when the test runs.
    const QDateTime time(QDate(2024, 1, 1), QTime(0, 0));
    QList<ZipEntry> entries;
    for (const auto &[name, data] : parts)
        entries << zipFileEntry(name, data, time);
    return writeZip(path, entries);
}

bool writeXlsx(const QString &path, const QByteArray &sheetData) {
    return writeParts(path, workbookParts(sheetData));
}

// A part written in pieces, so that a part of hundreds of MB needs no such buffer: its head,
// the filler byte repeated, and its tail.
struct LargePart {
    // Entry name inside the archive.
    QByteArray name;
    QByteArray head;
    // Byte repeated fillerBytes times between head and tail; a count of 0 writes only head and
    // tail.
    char filler;
    qsizetype fillerBytes;
    QByteArray tail;
};

// Unlike writeParts, this streams each entry through minizip directly, so no part is ever held
// whole in memory.
bool writeLargeParts(const QString &path, const QList<LargePart> &parts) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const LargePart &part : parts) {
        zip_fileinfo info{};
        // Once any step fails, written stays false and the && skips every later minizip call for
        // the remaining parts. The final 1 asks for a ZIP64 entry, and the best compression level
        // keeps hundreds of MB of one repeated byte down to a small file.
        written = written &&
                  zipOpenNewFileInZip64(zip, part.name.constData(), &info, nullptr, 0, nullptr, 0,
                                        nullptr, Z_DEFLATED, Z_BEST_COMPRESSION, 1) == ZIP_OK;
        // One 1 MiB block is reused for all filler; a part of 250 MiB takes 250 writes of it.
        const QByteArray block(1 << 20, part.filler);
        const auto write = [&](const QByteArray &bytes, qsizetype size) {
            written =
                written && zipWriteInFileInZip(zip, bytes.constData(), unsigned(size)) == ZIP_OK;
        };
        write(part.head, part.head.size());
        // The last write is cut to what remains, so the filler totals exactly fillerBytes even
        // when that is not a multiple of the block.
        for (qsizetype left = part.fillerBytes; left > 0; left -= block.size())
            write(block, std::min(left, block.size()));
        write(part.tail, part.tail.size());
        written = written && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose is called first so the archive is closed even after a failed write, and only then
    // is the earlier result checked.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

// The most memory this process has held so far, in bytes.
qint64 peakMemory() {
    // ru_maxrss is a high-water mark, so a difference of two readings shows growth only beyond the
    // highest peak reached earlier in the process.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The factor of 1024 takes ru_maxrss as kilobytes, as Linux reports it.
    return qint64(usage.ru_maxrss) * 1024;
}

// One BIFF record: type, length and data.
QByteArray record(quint16 type, const QByteArray &data) {
    // Four-byte header: the record type, then the data length, both little-endian 16-bit values.
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint16>(type, bytes.data());
    qToLittleEndian<quint16>(quint16(data.size()), bytes.data() + 2);
    return bytes + data;
}

// Concatenates each value's two bytes as they lie in memory, in the order given.
QByteArray numbers16(std::initializer_list<quint16> values) {
    QByteArray bytes;
    for (quint16 value : values)
        bytes += QByteArray::fromRawData(reinterpret_cast<const char *>(&value), 2);
    return bytes;
}

// Eight bytes of a little-endian IEEE double, as BIFF number records carry them.
QByteArray float64(double value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian<double>(value, bytes.data());
    return bytes;
}

} // namespace

// One temporary directory serves every test function; tests reuse file names such as old.xls or
// targets.xlsx, so each data row overwrites the previous row's file.
class TestWorkbookReader : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so every test that writes into m_dir first fails if the
    // directory could not be created.
    void init() { QVERIFY(m_dir.isValid()); }

    void readsValuesAsText_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // The fixture's row i+1 holds the label in column 1 and the expected text in column 2, so
        // this list must follow the fixture's row order.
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
        // Row numbers are 1-based: the first pair, "integer", is checked at row 1.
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
        // Both LibreOffice fixtures share one list, so the .xlsx and the .xls must hold the same
        // rows in the same order.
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
        // Every value is compared as the text the reader gives back, whatever its type in the
        // file.
        const WorkbookRead read = readWorkbook(fixturePath(file));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.text(row, 1), label);
        QCOMPARE(read.cells.text(row, 2), text);
    }

    void readsTheActiveSheet_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("a1");
        QTest::addColumn<int>("lastRow");
        // For LibreOffice the 14 labelled rows above plus the "numbers" row give a last row of 15.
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
        const WorkbookRead read = readWorkbook(fixturePath(file));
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
        const WorkbookRead read = readWorkbook(fixturePath(file));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.text(15, 1), QStringLiteral("numbers"));
        QCOMPARE(
            QStringList({read.cells.text(15, 2), read.cells.text(15, 3), read.cells.text(15, 4)}),
            QStringList({"1", "2.5", "300"}));
    }

    void usedRangeBelowRowOne() {
        // Rows above the used range keep their numbers: the sheet starts at row 3, yet lastRow is
        // 5, not 3, and row 1 reads as empty.
        const WorkbookRead read = readWorkbook(fixturePath(QStringLiteral("from_row3.xlsx")));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.lastRow(), 5);
        QCOMPARE(read.cells.lastColumn(), 3);
        QCOMPARE(read.cells.text(1, 1), QString());
        QCOMPARE(read.cells.text(3, 1), QStringLiteral("头孢克肟片"));
        QCOMPARE(read.cells.text(5, 1), QStringLiteral("奥美拉唑肠溶胶囊"));
    }

    // The clinic's export: a bare BIFF stream of GBK LABEL and BLANK records, under any name.
    void readsOwnExport() {
        // The third row has only two cells; value(c) gives an empty string for its missing third
        // cell, which is what the reader must return, while lastColumn still comes from the widest
        // rows.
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
        // Table indices are 0-based and cell positions 1-based, hence the +1 on both.
        for (int r = 0; r < table.size(); ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(read.cells.text(r + 1, c + 1), table[r].value(c));
    }

    // Bare worksheet streams of older versions, as other programs' exports write them; no
    // writer of them is at hand, so the records are laid out here.
    void readsOlderBareStreams_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("texts"); // A1, B1, A2, B2
        // Three zero bytes of cell attributes follow the row and column in each BIFF2 cell record.
        const QByteArray attributes(3, '\0');
        // The first two 16-bit words of each cell record are the zero-based row and column, as the
        // expected texts show: {1, 0} lands at A2 as TRUE and {1, 1} at B2 as 7. The byte 7 before
        // "Aspirin" is the string's length.
        QTest::newRow("BIFF2")
            << record(0x0009, numbers16({0, 0x0010})) +
                   record(0x0004, numbers16({0, 0}) + attributes + "\x07" + "Aspirin") +
                   record(0x0003, numbers16({0, 1}) + attributes + float64(12.5)) +
                   record(0x0002, numbers16({1, 1}) + attributes + numbers16({7})) +
                   record(0x0005, numbers16({1, 0}) + attributes + QByteArray("\x01\x00", 2)) +
                   record(0x000A, {})
            << QStringList{"Aspirin", "12.5", "TRUE", "7"};
        // The label's last byte is read through the code page given by the record just before it,
        // which yields "Café"; only A1 and B2 are written, so B1 and A2 read as empty.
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
        // The fixture has text in column 2 of row 1, so an empty column 2 shows the limit dropped
        // it rather than the file lacking it.
        limits.columns = 1;
        const WorkbookRead read =
            readWorkbook(fixturePath(QStringLiteral("lo_values.xls")), limits);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.lastColumn(), 1);
        QCOMPARE(read.cells.text(1, 2), QString());
    }

    void refusesWhatItCannotRead_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        const QString damaged = QStringLiteral("文件已损坏");
        const QString foreign = QStringLiteral("文件不是 Excel 工作簿");
        // These fixtures are read here, in the data function, so the damaged copies below are
        // derived from the real files.
        const QByteArray xlsx = readFile(fixturePath(QStringLiteral("lo_values.xlsx")));
        const QByteArray xls = readFile(fixturePath(QStringLiteral("lo_values.xls")));
        QVERIFY(!xlsx.isEmpty() && !xls.isEmpty());

        // Each damaged copy is written into m_dir while the data table is built, and the row
        // carries only its path.
        const auto add = [this](const char *name, const QString &file, const QByteArray &bytes,
                                const QString &error) {
            const QString path = m_dir.filePath(file);
            QVERIFY(writeBytes(path, bytes));
            QTest::newRow(name) << path << error;
        };
        // Content decides, not the extension: comma-separated text named .xlsx is foreign, not
        // damaged.
        add("text named .xlsx", QStringLiteral("text.xlsx"), "name,price\nA,1\n", foreign);
        add("empty file", QStringLiteral("empty.xls"), QByteArray(), foreign);
        // Cutting the file in half loses the archive's central directory, which sits at its end.
        add("xlsx cut in half", QStringLiteral("half.xlsx"), xlsx.left(xlsx.size() / 2), damaged);
        QByteArray flipped = xlsx;
        // Inside the deflated data of the first part, before the central directory.
        for (qsizetype i = 200; i < 1200; ++i)
            flipped[i] = char(flipped[i] ^ 0x5A);
        add("xlsx with damaged data", QStringLiteral("flipped.xlsx"), flipped, damaged);
        add("xls cut short", QStringLiteral("short.xls"), xls.left(3000), damaged);
        QByteArray huge = xls;
        // The directory entry is found by its name in UTF-16LE, 16 bytes for eight characters; the
        // offsets below are counted from its start.
        const qsizetype entry = huge.indexOf(QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
        QVERIFY(entry > 0);
        // The stream size at entry + 0x78 is set to 0xFFFFFF00, just under 4 GiB, far beyond the
        // file's real length.
        qToLittleEndian<quint32>(0xFFFFFF00u, huge.data() + entry + 0x78);
        add("xls stream claiming 4 GB", QStringLiteral("huge.xls"), huge, damaged);
        // The workbook stream's first sector made to point at itself.
        QByteArray looped = xls;
        // The header word at 0x4C gives the FAT sector, and entry + 0x74 the workbook stream's
        // first sector.
        const quint32 fatSector = qFromLittleEndian<quint32>(xls.constData() + 0x4C);
        const quint32 start = qFromLittleEndian<quint32>(xls.constData() + entry + 0x74);
        // With a 512-byte header and 512-byte sectors, FAT sector n begins at (n + 1) * 512 and
        // each sector has a 4-byte slot in it; writing start into its own slot makes the chain
        // point back at itself. For instance, FAT sector 0 and start 3 put the slot at byte 524.
        qToLittleEndian<quint32>(start, looped.data() + (fatSector + 1) * 512 + 4 * start);
        add("xls whose sector chain loops", QStringLiteral("looped.xls"), looped, damaged);
        XlsWriter writer;
        // A BOF and one label with no closing EOF record; output() gives the bytes without saving
        // a file.
        writer.XlsWriteBof();
        writer.XlsWriteLabelCell(QStringLiteral("a"));
        add("bare BIFF without EOF", QStringLiteral("cut.xls"), writer.output(), damaged);

        QTest::newRow("encrypted xls")
            << fixturePath(QStringLiteral("encrypted.xls")) << QStringLiteral("工作簿有密码保护");
        // The path is never created, so opening it fails.
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("none.xlsx"))
                                      << QStringLiteral("文件不存在或无法打开");
        const QString row = m_dir.filePath(QStringLiteral("row.xlsx"));
        // Row 1048577 is one past the last row, 1048576, that an .xlsx sheet can hold.
        QVERIFY(writeXlsx(row, "<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"));
        QTest::newRow("row beyond a sheet") << row << damaged;
        const QString xml = m_dir.filePath(QStringLiteral("xml.xlsx"));
        // The <c> element is never closed before </row>.
        QVERIFY(writeXlsx(xml, "<row r=\"1\"><c r=\"A1\"><v>1</v></row>"));
        QTest::newRow("malformed XML") << xml << damaged;
        // A part carries no document type; one declared here would expand each reference
        // into a row of a thousand characters: 20 MB of text from 60 KB.
        const QString entities = m_dir.filePath(QStringLiteral("entities.xlsx"));
        // 20000 three-byte references make a part of about 60 KB, while each expansion is over a
        // thousand bytes, some 20 MB in all.
        Parts parts = workbookParts(QByteArray("&e;").repeated(20000));
        // parts[2] is the sheet, so the document type goes before its root element.
        parts[2].second.prepend("<!DOCTYPE worksheet [<!ENTITY e \"<row><c t='str'><v>" +
                                QByteArray(1000, 'x') + "</v></c></row>\">]>");
        QVERIFY(writeParts(entities, parts));
        QTest::newRow("document type expanding entities") << entities << damaged;
    }
    void refusesWhatItCannotRead() {
        QFETCH(QString, path);
        QFETCH(QString, error);
        const WorkbookRead read = readWorkbook(path);
        // Each refusal comes with a specific message and leaves no cells behind, so lastRow is 0.
        QCOMPARE(read.error, error);
        QCOMPARE(read.cells.lastRow(), 0);
    }

    // A relationship's target is resolved inside the package: one that climbs above its root
    // makes a damaged file, one that climbs back into it is read.
    void resolvesTargetsInsideThePackage_data() {
        QTest::addColumn<QByteArray>("packageRelationships"); // none when empty
        QTest::addColumn<QByteArray>("sheetTarget");
        QTest::addColumn<QString>("error");
        const QString damaged = QStringLiteral("文件已损坏");
        // The package relationships point the office document at "..", above the package root.
        QTest::newRow("workbook above the root") << relationshipsXml({{"officeDocument", ".."}})
                                                 << QByteArray("worksheets/sheet1.xml") << damaged;
        // The sheet target is resolved against xl/, so four ".." segments climb past the root.
        QTest::newRow("sheet above the root")
            << QByteArray() << QByteArray("../../../../worksheets/sheet1.xml") << damaged;
        // A leading slash names the part from the package root.
        QTest::newRow("workbook by its absolute name")
            << relationshipsXml({{"officeDocument", "/xl/workbook.xml"}})
            << QByteArray("worksheets/sheet1.xml") << QString();
        // From xl/, ".." reaches the root and "xl/./worksheets" leads back in, so this resolves to
        // the same sheet.
        QTest::newRow("sheet through the root")
            << QByteArray() << QByteArray("../xl/./worksheets/sheet1.xml") << QString();
    }
    void resolvesTargetsInsideThePackage() {
        QFETCH(QByteArray, packageRelationships);
        QFETCH(QByteArray, sheetTarget);
        QFETCH(QString, error);
        Parts parts = workbookParts(
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>甘草片</t></is></c></row>");
        // The workbook's relationships are replaced by one worksheet relationship carrying the
        // row's target.
        parts[1].second = relationshipsXml({{"worksheet", sheetTarget}});
        // Rows with no package relationships leave the reader to find xl/workbook.xml without
        // them.
        if (!packageRelationships.isEmpty())
            parts.append({QByteArray("_rels/.rels"), packageRelationships});
        const QString path = m_dir.filePath(QStringLiteral("targets.xlsx"));
        QVERIFY(writeParts(path, parts));
        const WorkbookRead read = readWorkbook(path);
        QCOMPARE(read.error, error);
        // An empty expected error means a successful read, and only then is the cell's text
        // expected.
        QCOMPARE(read.cells.text(1, 1), error.isEmpty() ? QStringLiteral("甘草片") : QString());
    }

    // The XML reader checks each attribute of an element against those before it: an element
    // with hundreds of thousands of them, in any part and whatever their values hold, is
    // refused at once instead of keeping the window busy for minutes; the few attributes
    // real writers give are read.
    void refusesElementsWithManyAttributes_data() {
        QTest::addColumn<QByteArray>("element"); // the element given the attributes
        QTest::addColumn<int>("attributes");
        QTest::addColumn<QByteArray>("value"); // of each attribute
        QTest::addColumn<QString>("error");
        const QString damaged = QStringLiteral("文件已损坏");
        // 300000 attributes, named x0 upward, are given to the chosen element while every other
        // element gets none.
        QTest::newRow("row") << QByteArray("row") << 300000 << QByteArray() << damaged;
        QTest::newRow("cell") << QByteArray("c") << 300000 << QByteArray("1") << damaged;
        QTest::newRow("sheet root") << QByteArray("worksheet") << 300000 << QByteArray() << damaged;
        QTest::newRow("shared strings") << QByteArray("sst") << 300000 << QByteArray() << damaged;
        QTest::newRow("relationships")
            << QByteArray("Relationships") << 300000 << QByteArray() << damaged;
        // The values hold '>', '=' and a quote mark, so the count alone, not what the values look
        // like, must decide the refusal.
        QTest::newRow("values holding '>' and '='")
            << QByteArray("row") << 300000 << QByteArray("=>a'=") << damaged;
        // 20 attributes, about what real writers produce, must still read normally.
        QTest::newRow("as many as a real row")
            << QByteArray("row") << 20 << QByteArray("1") << QString();
        // A root element's attributes, here values shaped like namespace names, are accepted at
        // this count.
        QTest::newRow("as many as a real root")
            << QByteArray("worksheet") << 20 << QByteArray("urn:x") << QString();
    }
    void refusesElementsWithManyAttributes() {
        QFETCH(QByteArray, element);
        QFETCH(int, attributes);
        QFETCH(QByteArray, value);
        QFETCH(QString, error);
        QByteArray many;
        // Each attribute is written as x<i>="<value>"; a row built with an empty value gets x0=""
        // and so on.
        for (int i = 0; i < attributes; ++i)
            many += " x" + QByteArray::number(i) + "=\"" + value + "\"";
        // The attributes of the given element, at the place marked "@".
        const auto give = [&](const char *name, QByteArray xml) {
            // Every fragment has one "@"; it becomes the attributes for the chosen element and is
            // removed from all others.
            return xml.replace("@", name == element ? many : QByteArray());
        };
        // A1 is shared string 0 and B1 the plain number 2. This sheet root carries no namespace,
        // and the success rows expect it to be read.
        const Parts parts = {
            {"xl/workbook.xml", kWorkbookXml},
            {"xl/_rels/workbook.xml.rels",
             give("Relationships", relationshipsXml({{"worksheet", "worksheets/sheet1.xml"},
                                                     {"sharedStrings", "sharedStrings.xml"}})
                                       .replace("<Relationships", "<Relationships@"))},
            {"xl/worksheets/sheet1.xml",
             give("worksheet", "<worksheet@><sheetData>") + give("row", "<row r=\"1\"@>") +
                 give("c", "<c r=\"A1\" t=\"s\"@>") +
                 "<v>0</v></c><c r=\"B1\"><v>2</v></c></row></sheetData></worksheet>"},
            {"xl/sharedStrings.xml", give("sst", "<sst@><si><t>甘草片</t></si></sst>")}};
        const QString path = m_dir.filePath(QStringLiteral("attributes.xlsx"));
        QVERIFY(writeParts(path, parts));
        QElapsedTimer timer;
        timer.start();
        const WorkbookRead read = readWorkbook(path);
        // Loose: the real figures come from the benchmark.
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QCOMPARE(read.error, error);
        QCOMPARE(read.cells.text(1, 1), error.isEmpty() ? QStringLiteral("甘草片") : QString());
        QCOMPARE(read.cells.text(1, 2), error.isEmpty() ? QStringLiteral("2") : QString());
    }

    // Elements nested deep inside a string's text cost no stack: the file is read on a thread
    // with a small stack, and the text inside the nesting is the cell's.
    void readsDeeplyNestedText_data() {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared string") << true;
        QTest::newRow("inline string") << false;
    }
    void readsDeeplyNestedText() {
        QFETCH(bool, shared);
        // 200000 levels on a 256 KB stack leave under two bytes per level, so any stack use per
        // level would overflow it.
        const int depth = 200000;
        QByteArray text = "<t>";
        for (int i = 0; i < depth; ++i)
            text += "<b>";
        text += "深";
        for (int i = 0; i < depth; ++i)
            text += "</b>";
        text += "</t>";
        Parts parts;
        if (shared) {
            parts = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
            // A shared-string sheet needs the sharedStrings relationship added; the string itself
            // is index 0.
            parts[1].second = relationshipsXml(
                {{"worksheet", "worksheets/sheet1.xml"}, {"sharedStrings", "sharedStrings.xml"}});
            parts.append({QByteArray("xl/sharedStrings.xml"), "<sst><si>" + text + "</si></sst>"});
        } else {
            parts = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" + text +
                                  "</is></c></row>");
        }
        const QString path = m_dir.filePath(QStringLiteral("nested.xlsx"));
        QVERIFY(writeParts(path, parts));
        WorkbookRead read;
        // read is written by the thread and read here only after wait returns, which orders the
        // two.
        std::unique_ptr<QThread> thread(QThread::create([&] { read = readWorkbook(path); }));
        thread->setStackSize(256 * 1024);
        thread->start();
        QVERIFY(thread->wait(QDeadlineTimer(60000)));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.text(1, 1), QStringLiteral("深"));
    }

    // The bound holds for all parts together: a sheet and its shared strings, each within it
    // but beyond it together, are refused.
    void boundsAllPartsTogether() {
        // Each part holds about 40 KB of filler, under 64 KB alone but about 80 KB together.
        const QByteArray filler(40 * 1024, 'x');
        Parts parts = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                    "<c r=\"B1\" t=\"str\"><v>" +
                                    filler + "</v></c></row>");
        parts[1].second = relationshipsXml(
            {{"worksheet", "worksheets/sheet1.xml"}, {"sharedStrings", "sharedStrings.xml"}});
        parts.append(
            {QByteArray("xl/sharedStrings.xml"), "<sst><si><t>" + filler + "</t></si></sst>"});
        const QString path = m_dir.filePath(QStringLiteral("together.xlsx"));
        QVERIFY(writeParts(path, parts));
        WorkbookLimits limits;
        limits.bytes = 100 * 1024;
        // At 100 KB both parts fit together, so the same file reads when the bound is wide enough.
        QVERIFY2(readWorkbook(path, limits).ok(), "within the bound");
        limits.bytes = 64 * 1024;
        const WorkbookRead read = readWorkbook(path, limits);
        // At 64 KB each part alone would pass, yet their sum is refused with the size error and no
        // cells.
        QCOMPARE(read.error, QStringLiteral("工作簿过大"));
        QCOMPARE(read.cells.lastRow(), 0);
    }

    // A file of half a megabyte whose sheet and shared strings inflate to 250 MB each is
    // refused without taking that memory.
    void refusesAWorkbookInflatingFar() {
        // 250 MiB of filler in each of the sheet and the shared strings, 500 MiB between them.
        const qsizetype filler = qsizetype(250) << 20;
        const QString path = m_dir.filePath(QStringLiteral("inflating.xlsx"));
        // Each brace is a LargePart in field order: name, head, filler byte, filler count and
        // tail.
        QVERIFY(writeLargeParts(
            path, {{"xl/workbook.xml", kWorkbookXml, ' ', 0, {}},
                   {"xl/_rels/workbook.xml.rels",
                    relationshipsXml({{"worksheet", "worksheets/sheet1.xml"},
                                      {"sharedStrings", "sharedStrings.xml"}}),
                    ' ',
                    0,
                    {}},
                   {"xl/worksheets/sheet1.xml",
                    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                    "<c r=\"B1\" t=\"str\"><v>",
                    'a', filler, "</v></c></row></sheetData></worksheet>"},
                   {"xl/sharedStrings.xml", "<sst><si><t>", 'b', filler, "</t></si></sst>"}}));
        // The repeated bytes compress to under a megabyte on disk.
        QVERIFY(QFileInfo(path).size() < 1024 * 1024);
        const qint64 before = peakMemory();
        // No limits are passed, so the reader's own defaults must refuse this file.
        const WorkbookRead read = readWorkbook(path);
        QCOMPARE(read.error, QStringLiteral("工作簿过大"));
        // The growth allowed, 300 MiB, is below the 500 MiB the two parts inflate to; the shift
        // binds tighter than the comparison.
        QVERIFY2(
            peakMemory() - before < qint64(300) << 20,
            qPrintable(QStringLiteral("peak grew by %1 MB").arg((peakMemory() - before) >> 20)));
    }

    // A sheet whose entry claims 4 GB is read by its real data, without taking that memory.
    void trustsNoClaimedSize() {
        QByteArray bytes = readFile(fixturePath(QStringLiteral("lo_values.xlsx")));
        const QByteArray name = "xl/worksheets/sheet2.xml";
        // The uncompressed size in the entry's local header and in the central directory.
        for (const auto &[signature, sizeAt, nameAt] :
             {std::tuple{QByteArray("PK\x03\x04"), 22, 30},
              std::tuple{QByteArray("PK\x01\x02"), 24, 46}}) {
            qsizetype at = bytes.indexOf(signature);
            // A signature that belongs to another entry, or that merely appears in compressed
            // data, is skipped by searching again one byte on.
            while (at >= 0 && bytes.mid(at + nameAt, name.size()) != name)
                at = bytes.indexOf(signature, at + 1);
            QVERIFY(at >= 0);
            // Only the claimed uncompressed size is changed, to 0xFFFFFFF0; the compressed data
            // and its size are left intact.
            qToLittleEndian<quint32>(0xFFFFFFF0u, bytes.data() + at + sizeAt);
        }
        const QString path = m_dir.filePath(QStringLiteral("claims.xlsx"));
        QVERIFY(writeBytes(path, bytes));
        const WorkbookRead read = readWorkbook(path);
        QVERIFY2(read.ok(), qPrintable(read.error));
        // This is the active sheet of the fixture, whose row 1 holds the same text in column 2
        // that readsValuesAsText expects.
        QCOMPARE(read.cells.text(1, 2), QStringLiteral("阿莫西林胶囊"));
        QCOMPARE(read.cells.lastRow(), 15);
    }

    // A part larger than the limit, whatever its entry claims, and too many cells stop the
    // read with an error instead of taking memory without bound.
    void boundsWhatItReads() {
        const QString path = m_dir.filePath(QStringLiteral("big.xlsx"));
        QByteArray rows;
        // Each row is over 40 bytes of markup, so 20000 rows make a sheet of hundreds of KB, well
        // past the 64 KB bound below.
        for (int r = 1; r <= 20000; ++r)
            rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                    "\"><v>" + QByteArray::number(r) + "</v></c></row>";
        QVERIFY(writeXlsx(path, rows));
        const WorkbookRead whole = readWorkbook(path);
        QVERIFY2(whole.ok(), qPrintable(whole.error));
        WorkbookLimits small;
        small.bytes = 64 * 1024;
        QCOMPARE(readWorkbook(path, small).error, QStringLiteral("工作簿过大"));
        WorkbookLimits few;
        // One cell short of the sheet's 20000 is refused with the same size error.
        few.cells = 19999;
        QCOMPARE(readWorkbook(path, few).error, QStringLiteral("工作簿过大"));
        // A limit equal to the cell count is accepted, so the bound is inclusive.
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
            // Rows without numbers get no r on the row or the first cell. The second cell never
            // has an r, so its column always follows from position, B after A.
            xml += numbered ? "<row r=\"" + n + "\"><c r=\"A" + n + "\">" : QByteArray("<row><c>");
            xml += "<v>" + n + "</v></c><c t=\"inlineStr\"><is><t>行" + n + "</t></is></c></row>";
        }
        const QString path = m_dir.filePath(QStringLiteral("large.xlsx"));
        // The check makes sure the sheet really is large, over 3 MB of XML.
        QVERIFY(xml.size() > 3 * 1024 * 1024);
        QVERIFY(writeXlsx(path, xml));
        const WorkbookRead read = readWorkbook(path);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.cells.lastRow(), rows);
        // Two cells per row, 120000 in all.
        QCOMPARE(read.cells.cellCount(), 2 * rows);
        for (int r = 1; r <= rows; ++r) {
            // The whole sheet is checked row by row, and the first row out of place fails with its
            // number and what was read there.
            if (read.cells.text(r, 1) != QString::number(r) ||
                read.cells.text(r, 2) != QStringLiteral("行%1").arg(r))
                QFAIL(qPrintable(QStringLiteral("row %1: %2 %3")
                                     .arg(r)
                                     .arg(read.cells.text(r, 1), read.cells.text(r, 2))));
        }
    }

private:
    // Created with the test object and removed with it, so all files written by the tests go away
    // afterwards.
    QTemporaryDir m_dir;
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "test_workbook_reader.moc"
