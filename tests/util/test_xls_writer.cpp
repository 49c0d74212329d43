// SPDX-License-Identifier: MIT
// XlsWriter: the exact BIFF bytes, the size limits, file replacement and a LibreOffice read-back.
#include "clinic/util/xls_writer.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <locale.h>

namespace {

// The BOF record that opens XlsSave's files and the output of the single record calls; only
// XlsSave follows it with kCodePage, so recordOperationsAppendToTheOutput compares against kBof
// alone.
const QByteArray kBof = QByteArray::fromHex("090808000000100000000000");
// The EOF record closes every file; with no cells the whole file is kHead + kEof, as
// existingFileIsReplaced checks.
const QByteArray kEof = QByteArray::fromHex("0A000000");
// The code page record after BOF: GBK, 936.
const QByteArray kCodePage = QByteArray::fromHex("42000200A803");
// What every file starts with.
const QByteArray kHead = kBof + kCodePage;

// Reads a little-endian 16-bit field. Each byte goes through quint8 first because QByteArray's
// char may be signed and would otherwise sign-extend, turning 0xFF into a value with every high
// bit set before the OR.
quint16 numberAt(const QByteArray &bytes, qsizetype at) {
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

// "type row column" per cell record, read back from the file's bytes.
QStringList cellRecords(const QByteArray &bytes) {
    QStringList cells;
    // Walks record by record: a header holds a 16-bit type and a 16-bit length, and the next
    // record starts 4 + length bytes later. The loop ends once fewer than 4 bytes remain for a
    // header.
    for (qsizetype at = 0; at + 4 <= bytes.size();) {
        const quint16 type = numberAt(bytes, at);
        const quint16 length = numberAt(bytes, at + 2);
        // Only label and blank records are listed; BOF, code page and EOF are stepped over by
        // their length. Row and column are the first two fields after the header.
        if (type == 0x0204 || type == 0x0201) {
            cells << QStringLiteral("%1 %2 %3")
                         .arg(type == 0x0204 ? "label" : "blank")
                         .arg(numberAt(bytes, at + 4))
                         .arg(numberAt(bytes, at + 6));
        }
        at += 4 + length;
    }
    return cells;
}

} // namespace

class TestXlsWriter : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before every test function and every data row; m_dir is made once with the
    // test object, so all tests share one folder and reusing a name overwrites the earlier output.
    void init() { QVERIFY(m_dir.isValid()); }

    void writesExactBytes_data() {
        QTest::addColumn<TextTable>("table");
        QTest::addColumn<QByteArray>("cells");
        // An empty string is written as a blank record, not as a label without text.
        QTest::newRow("label and blank") << TextTable{{"a", ""}}
                                         << QByteArray::fromHex("040209000000000000000100"
                                                                "61"
                                                                "01020600000001001700");
        QTest::newRow("chinese text in gbk") << TextTable{{QStringLiteral("单位")}}
                                             << QByteArray::fromHex("04020C000000000000000400"
                                                                    "B5A5CEBB");
        // A table without cells, or with rows that hold none, still yields a complete file: head
        // and EOF with nothing between.
        QTest::newRow("empty table") << TextTable{} << QByteArray();
        QTest::newRow("empty rows") << TextTable{{}, {}} << QByteArray();
        // Characters outside GBK are written as "?", and the Chinese character after them keeps
        // its own GBK bytes.
        QTest::newRow("characters gbk cannot hold as ?")
            << TextTable{{QStringLiteral("한😀参")}}
            << QByteArray::fromHex("04020C000000000000000400"
                                   "3F3FB2CE");
    }
    void writesExactBytes() {
        QFETCH(TextTable, table);
        QFETCH(QByteArray, cells);
        const QString path = m_dir.filePath(QStringLiteral("exact.xls"));
        XlsWriter writer;
        QCOMPARE(writer.XlsSave(table, path), XlsSaveResult::Saved);
        // Comparing hex strings with spaces makes a failing run print a readable byte-by-byte
        // difference.
        QCOMPARE(readFile(path).toHex(' '), (kHead + cells + kEof).toHex(' '));
    }

    // Every cell whose text lost a character counts once, however many it lost.
    void countsTheCellsThatLostCharacters_data() {
        QTest::addColumn<TextTable>("table");
        QTest::addColumn<qsizetype>("lost");
        QTest::newRow("all held") << TextTable{{QStringLiteral("人参"), "", "a×5"}} << qsizetype(0);
        // Three characters are lost, the two Korean ones in one cell and the emoji in another, but
        // only two cells hold them, so the count is 2; the empty cell and the Chinese one lose
        // nothing.
        QTest::newRow("two cells, three characters")
            << TextTable{{QStringLiteral("한국"), QStringLiteral("黄芪")},
                         {"", QStringLiteral("😀")}}
            << qsizetype(2);
    }
    void countsTheCellsThatLostCharacters() {
        QFETCH(TextTable, table);
        QFETCH(qsizetype, lost);
        XlsWriter writer;
        QCOMPARE(writer.XlsSave(table, m_dir.filePath(QStringLiteral("lost.xls"))),
                 XlsSaveResult::Saved);
        QCOMPARE(writer.lostCells(), lost);
        // A second table counts afresh.
        QCOMPARE(writer.XlsSave({{"a"}}, m_dir.filePath(QStringLiteral("lost.xls"))),
                 XlsSaveResult::Saved);
        QCOMPARE(writer.lostCells(), qsizetype(0));
    }

    void cellsCarryTheirRowAndColumn() {
        const QString path = m_dir.filePath(QStringLiteral("ragged.xls"));
        XlsWriter writer;
        // Empty rows emit no records but still take a row number: {} is skipped, so "z" lands in
        // row 3, not 2. Each "" in the second row becomes a blank cell at its own column.
        QCOMPARE(writer.XlsSave({{"x"}, {"", "y", ""}, {}, {"z"}}, path), XlsSaveResult::Saved);
        QCOMPARE(cellRecords(readFile(path)),
                 (QStringList{"label 0 0", "blank 1 0", "label 1 1", "blank 1 2", "label 3 0"}));
    }

    void recordOperationsAppendToTheOutput() {
        XlsWriter writer;
        // The single record calls build output() in memory, without a file and without the code
        // page record that XlsSave inserts.
        writer.XlsWriteBof();
        QVERIFY(writer.XlsWriteLabelCell(u"b"));
        writer.XlsWriteBlankCell();
        writer.XlsWriteEof();
        QCOMPARE(writer.output().toHex(' '), (kBof +
                                              QByteArray::fromHex("040209000000000000000100"
                                                                  "62") +
                                              QByteArray::fromHex("01020600000000001700") + kEof)
                                                 .toHex(' '));
    }

    void existingFileIsReplaced() {
        const QString path = m_dir.filePath(QStringLiteral("old.xls"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 5000 bytes is far more than the new file, so the exact compare proves the old content is
        // truncated, not partly overwritten.
        old.write(QByteArray(5000, 'x'));
        old.close();
        XlsWriter writer;
        QCOMPARE(writer.XlsSave({}, path), XlsSaveResult::Saved);
        QCOMPARE(readFile(path), kHead + kEof);
    }

    void longestTextFits() {
        const QString path = m_dir.filePath(QStringLiteral("long.xls"));
        XlsWriter writer;
        // The label record's 16-bit length covers 8 bytes of fields plus the text, so the longest
        // text is 65535 - 8 = 65527 bytes, the value kMaxTextBytes must have for this test to
        // pass.
        QCOMPARE(writer.XlsSave({{QString(XlsWriter::kMaxTextBytes, u'a')}}, path),
                 XlsSaveResult::Saved);
        const QByteArray bytes = readFile(path);
        // The first cell's record length, 2 bytes into it, is exactly 0xFFFF, and its text length,
        // 10 bytes in, is 65527; the file size adds the 4-byte header and 8 field bytes to the
        // text.
        QCOMPARE(numberAt(bytes, kHead.size() + 2), quint16(0xFFFF));
        QCOMPARE(numberAt(bytes, kHead.size() + 10), quint16(65527));
        QCOMPARE(bytes.size(), kHead.size() + 12 + 65527 + kEof.size());
    }

    void tableAtTheRowLimitKeepsItsRowNumbers() {
        const QString path = m_dir.filePath(QStringLiteral("rows.xls"));
        XlsWriter writer;
        // kMaxCells rows of one empty string, each written as a 10-byte blank record.
        QCOMPARE(writer.XlsSave(TextTable(XlsWriter::kMaxCells, QStringList{""}), path),
                 XlsSaveResult::Saved);
        const QByteArray bytes = readFile(path);
        QCOMPARE(bytes.size(), kHead.size() + 10 * XlsWriter::kMaxCells + kEof.size());
        // The last blank record starts 10 bytes before EOF and its row field lies 4 bytes in,
        // hence the offset 6; row 65535 is the largest 16-bit value, so the rows are numbered 0 to
        // 65535 without wrapping.
        QCOMPARE(numberAt(bytes, bytes.size() - kEof.size() - 6), quint16(65535));
    }

    // Sizes that the 16-bit fields cannot hold are refused, and an existing file stays as it was.
    void oversizedTablesAreRefused_data() {
        QTest::addColumn<TextTable>("table");
        QTest::addColumn<XlsSaveResult>("result");
        QTest::newRow("text of 65528 bytes")
            << TextTable{{"a", QString(XlsWriter::kMaxTextBytes + 1, u'b')}}
            << XlsSaveResult::TextTooLong;
        // Each 参 takes two GBK bytes, so 32764 of them need 65528 bytes, one over the limit
        // although the string has only 32764 QChars: the limit is on encoded bytes.
        QTest::newRow("chinese text of 65528 bytes")
            << TextTable{{QString(32764, u'参')}} << XlsSaveResult::TextTooLong;
        QTest::newRow("65537 rows") << TextTable(XlsWriter::kMaxCells + 1, QStringList{"a"})
                                    << XlsSaveResult::TableTooLarge;
        // The second row has one cell more than the 16-bit column numbers can address; the refusal
        // comes even though the first row is small.
        QTest::newRow("row of 65537 texts")
            << TextTable{{"a"}, QStringList(XlsWriter::kMaxCells + 1, QStringLiteral("a"))}
            << XlsSaveResult::TableTooLarge;
    }
    void oversizedTablesAreRefused() {
        QFETCH(TextTable, table);
        QFETCH(XlsSaveResult, result);
        const QString path = m_dir.filePath(QStringLiteral("keep.xls"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous export");
        old.close();
        XlsWriter writer;
        QCOMPARE(writer.XlsSave(table, path), result);
        // A refused table leaves the destination untouched, so the earlier contents read back
        // unchanged.
        QCOMPARE(readFile(path), QByteArray("previous export"));
    }

    void unwritableFileIsReported_data() {
        QTest::addColumn<QString>("name");
        // XlsSave does not create missing parent folders.
        QTest::newRow("missing folder") << QStringLiteral("no-such-folder/a.xls");
        QTest::newRow("name of a folder") << QStringLiteral("folder.xls");
    }
    void unwritableFileIsReported() {
        QFETCH(QString, name);
        // Runs for both rows; mkpath succeeds when the folder already exists. In the "name of a
        // folder" row XlsSave tries to write over this directory.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.xls")));
        XlsWriter writer;
        QCOMPARE(writer.XlsSave({{"a"}}, m_dir.filePath(name)), XlsSaveResult::FileNotWritten);
    }

    // A desktop in any language reads the texts back intact: the file names its code page.
    void libreOfficeReadsTheTexts_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Chinese desktop") << QStringLiteral("zh_CN.UTF-8");
        QTest::newRow("desktop without a Chinese locale") << QStringLiteral("C.UTF-8");
    }
    void libreOfficeReadsTheTexts() {
        QFETCH(QString, locale);
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed (scripts/install-deps.sh --test)");
        // Both rows require zh_CN.UTF-8 to be installed, whatever locale the row uses; a missing
        // locale fails the test instead of skipping it.
        locale_t zh = newlocale(LC_CTYPE_MASK, "zh_CN.UTF-8", locale_t(nullptr));
        QVERIFY2(zh, "locale zh_CN.UTF-8 missing: run scripts/install-deps.sh --test");
        freelocale(zh);

        const QString path = m_dir.filePath(QStringLiteral("药品.xls"));
        XlsWriter writer;
        const TextTable table = {{QStringLiteral("药物名称"), QStringLiteral("单位"), "a"},
                                 {QStringLiteral("人参 10g"), "", QStringLiteral("注射液×5")}};
        QCOMPARE(writer.XlsSave(table, path), XlsSaveResult::Saved);

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides LC_CTYPE and LANG fills in unset categories, so both are removed and
        // the row's LC_CTYPE alone sets the character locale LibreOffice runs under.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LANG"));
        env.insert(QStringLiteral("LC_CTYPE"), locale);
        process.setProcessEnvironment(env);
        const QString outDir = m_dir.filePath(QStringLiteral("csv"));
        process.start(soffice,
                      {"-env:UserInstallation=file://" + m_dir.filePath(QStringLiteral("profile")),
                       "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                       "--outdir", outDir, path});
        // waitForFinished returns false after two minutes without an exit, failing the test.
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 0);
        const QString csv =
            QString::fromUtf8(readFile(outDir + QStringLiteral("/药品.csv"))).trimmed();
        // The empty cell comes back as nothing between two commas.
        QCOMPARE(csv, QStringLiteral("药物名称,单位,a\n人参 10g,,注射液×5"));
    }

private:
    // Deleted with its contents when the test object is destroyed after the last test.
    QTemporaryDir m_dir;
};

// Creates a QCoreApplication rather than a GUI application and runs each private slot as a test.
QTEST_GUILESS_MAIN(TestXlsWriter)
#include "test_xls_writer.moc"
