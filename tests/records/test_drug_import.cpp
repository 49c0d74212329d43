// SPDX-License-Identifier: MIT
// The catalogue's import on a fresh clinic database: the sheet layout, the duplicate rule,
// the clinic's own export read back, refused rows and unreadable files.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/data/recordset.h"
#include "clinic/records/drug_import.h"
#include "clinic/records/workbook_reader.h"
#include "clinic/util/paths.h"
#include "clinic/util/xls_writer.h"
#include "tests/support/fixture_path.h"
#include "tests/support/fresh_database.h"
#include "tests/support/full_disk.h"
#include "tests/support/other_copy.h"
#include "tests/support/temp_root.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

// A freshly written clinic database with its connection and recordset.
struct Clinic : FreshDatabase {
    // The stored rows of that name: yaoname, yongfa, danwei, danjia, douwei, ping, fenlei.
    QList<QStringList> medicines(const QString &name) {
        QList<QStringList> rows;
        recordset.open(QStringLiteral("select * from yaopin where yaoname = ?"),
                       Recordset::SelectStatement, {name});
        for (recordset.first(); !recordset.endReached(); recordset.next()) {
            QStringList row;
            for (const char *column :
                 {"yaoname", "yongfa", "danwei", "danjia", "douwei", "ping", "fenlei"})
                row << recordset.text(QString::fromLatin1(column));
            rows << row;
        }
        recordset.close();
        return rows;
    }
    // Every stored medicine with every column, in ID order.
    QList<QStringList> catalogue() {
        QList<QStringList> rows;
        recordset.open(QStringLiteral("select * from yaopin order by ID"),
                       Recordset::SelectStatement);
        const std::shared_ptr<const ResultTable> result = recordset.result();
        for (int r = 0; r < result->rowCount(); ++r) {
            QStringList row;
            for (int column = 0; column < result->columnCount(); ++column)
                row << result->textAt(r, column);
            rows << row;
        }
        recordset.close();
        return rows;
    }
    int count() {
        recordset.open(QStringLiteral("select yaoname from yaopin"), Recordset::SelectStatement);
        const int n = recordset.recordCount();
        recordset.close();
        return n;
    }
};

// The most memory this process has held so far, in bytes.
qint64 peakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

class TestDrugImport : public QObject {
    Q_OBJECT

private slots:
    void importsByTheSheetLayout() {
        Clinic clinic;
        // The catalogue holds only the one medicine of the sheet that is present.
        QVERIFY(clinic.connection.execute(QStringLiteral("DELETE FROM yaopin")));
        QVERIFY(clinic.connection.execute(
            QStringLiteral("INSERT INTO yaopin (yaoname,yongfa,danwei,danjia,douwei,ping,fenlei) "
                           "VALUES (?,?,?,?,?,?,?)"),
            {QStringLiteral("布洛芬缓释胶囊 0.3g×20粒"), QStringLiteral("旧用法"),
             QStringLiteral("瓶"), QStringLiteral("99"), QString(), QStringLiteral("old"),
             QStringLiteral("西成药·其他")}));
        const int before = clinic.count();

        const DrugImport import = importDrugWorkbook(
            clinic.connection, clinic.recordset, fixturePath(QStringLiteral("import_rows.xlsx")));
        QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
        QCOMPARE(import.inserted, 3);
        QCOMPARE(import.present, 3);
        QCOMPARE(drugImportMessage(import),
                 QStringLiteral("1 行未能导入：\n第 1 行：单价“单价”不是金额"));
        QCOMPARE(clinic.count(), before + 3);

        // The title row is read like any row: its price is no amount.
        QVERIFY(clinic.medicines(QStringLiteral("药品名称 规格")).isEmpty());
        // Twice in the sheet, stored once with the first row's fields; the price as its text.
        QCOMPARE(clinic.medicines(QStringLiteral("阿莫西林胶囊 0.25g×24粒")),
                 QList<QStringList>({{QStringLiteral("阿莫西林胶囊 0.25g×24粒"),
                                      QStringLiteral("口服 一次2粒 一日3次"), QStringLiteral("盒"),
                                      QStringLiteral("12.5"), QStringLiteral("A3"),
                                      QStringLiteral("amxljn"), QStringLiteral("西成药·抗生素")}}));
        // Empty A and B: one medicine named by a single blank, from the first such row.
        QCOMPARE(clinic.medicines(QStringLiteral(" ")),
                 QList<QStringList>({{QStringLiteral(" "), QStringLiteral("肌注"),
                                      QStringLiteral("支"), QStringLiteral("3"), QString(),
                                      QStringLiteral("kb"), QStringLiteral("收费项目")}}));
        // Empty B leaves the name's blank; empty G an empty pinyin; a price as its amount.
        QCOMPARE(
            clinic.medicines(QStringLiteral("板蓝根颗粒 ")),
            QList<QStringList>({{QStringLiteral("板蓝根颗粒 "), QStringLiteral("冲服"),
                                 QStringLiteral("袋"), QStringLiteral("8"), QStringLiteral("C1"),
                                 QString(), QStringLiteral("西成药·中成药")}}));
        // A present name keeps its stored fields.
        QCOMPARE(clinic.medicines(QStringLiteral("布洛芬缓释胶囊 0.3g×20粒")).value(0).value(3),
                 QStringLiteral("99"));

        // Every sheet row is read, imported or not.
        QCOMPARE(import.rows, 7);
    }

    // Column E is stored only as one non-negative amount below a million yuan, as its plain
    // text; any other row is listed with why, and the rows around it are imported.
    void priceMustBeAnAmount_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refusal"); // empty: stored
        const QString medicine = QStringLiteral("西成药·其他");
        QTest::newRow("thousands") << "1,200" << medicine << "1200"
                                   << "";
        QTest::newRow("full-width") << "１２.５" << medicine << "12.5"
                                    << "";
        QTest::newRow("yuan sign") << "￥12.5" << medicine << "12.5"
                                   << "";
        QTest::newRow("trailing zeros") << "8.00" << medicine << "8"
                                        << "";
        QTest::newRow("a number cell's exponent") << "1E-2" << medicine << "0.01"
                                                  << "";
        QTest::newRow("usage text without price") << ""
                                                  << "用法"
                                                  << ""
                                                  << "";
        QTest::newRow("comma as decimal point") << "12,5" << medicine << ""
                                                << "单价“12,5”不是金额";
        QTest::newRow("letters") << "abc" << medicine << ""
                                 << "单价“abc”不是金额";
        QTest::newRow("truth value") << "TRUE" << medicine << ""
                                     << "单价“TRUE”不是金额";
        QTest::newRow("error value") << "#VALUE!" << medicine << ""
                                     << "单价“#VALUE!”不是金额";
        QTest::newRow("empty cell") << "" << medicine << ""
                                    << "单价为空";
        QTest::newRow("negative") << "-5" << medicine << ""
                                  << "单价不能是负数（-5）";
        QTest::newRow("1e309") << "1e309" << medicine << ""
                               << "单价“1e309”超出上限，须小于 1000000 元";
    }
    void priceMustBeAnAmount() {
        QFETCH(QString, price);
        QFETCH(QString, category);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        Clinic clinic;
        const int before = clinic.count();
        WorksheetCells cells;
        const QStringList names = {QStringLiteral("甲"), QStringLiteral("乙"),
                                   QStringLiteral("丙")};
        for (int row = 1; row <= 3; ++row) {
            cells.setText(row, 1, names[row - 1]);
            cells.setText(row, 2, QStringLiteral("1盒"));
            cells.setText(row, 5, row == 2 ? price : QStringLiteral("3"));
            cells.setText(row, 8, row == 2 ? category : QStringLiteral("西成药·其他"));
        }
        const DrugImport import = importDrugRows(clinic.connection, clinic.recordset, cells);
        QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
        QCOMPARE(import.rows, 3);
        QCOMPARE(clinic.medicines(QStringLiteral("甲 1盒")).value(0).value(3), QStringLiteral("3"));
        QCOMPARE(clinic.medicines(QStringLiteral("丙 1盒")).value(0).value(3), QStringLiteral("3"));
        const QList<QStringList> middle = clinic.medicines(QStringLiteral("乙 1盒"));
        if (refusal.isEmpty()) {
            QCOMPARE(import.inserted, 3);
            QCOMPARE(drugImportMessage(import), QString());
            QCOMPARE(middle.size(), 1);
            QCOMPARE(middle[0][3], stored);
            return;
        }
        QCOMPARE(import.inserted, 2);
        QCOMPARE(clinic.count(), before + 2);
        QVERIFY(middle.isEmpty());
        QCOMPARE(drugImportMessage(import), QStringLiteral("1 行未能导入：\n第 2 行：") + refusal);
    }

    // The catalogue's name column folds A to Z and nothing else: a name that differs only in
    // those letters' case is present, one that differs in any other character is new.
    void presentNamesCompareAsTheCatalogueColumn_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("present");
        QTest::newRow("letters in another case") << "Vc片 100mg"
                                                 << "VC片 100MG" << true;
        QTest::newRow("all lower") << "VC片 100mg"
                                   << "vc片 100mg" << true;
        QTest::newRow("full-width letters differ") << "ＶＣ片 100mg"
                                                   << "ｖｃ片 100mg" << false;
        QTest::newRow("accented letters differ") << "Éthanol 75%"
                                                 << "éthanol 75%" << false;
        QTest::newRow("another character") << "Vc片 100mg"
                                           << "Vc片 200mg" << false;
    }
    void presentNamesCompareAsTheCatalogueColumn() {
        QFETCH(QString, stored);
        QFETCH(QString, sheet);
        QFETCH(bool, present);
        Clinic clinic;
        QVERIFY(clinic.connection.execute(QStringLiteral("DELETE FROM yaopin")));
        QVERIFY(clinic.connection.execute(
            QStringLiteral("INSERT INTO yaopin (yaoname,danjia) VALUES (?,'1')"), {stored}));
        // The sheet holds the name twice, in the stored and in its own spelling.
        WorksheetCells cells;
        const qsizetype blank = sheet.indexOf(u' ');
        cells.setText(1, 1, sheet.left(blank));
        cells.setText(1, 2, sheet.mid(blank + 1));
        cells.setText(2, 1, stored.left(stored.indexOf(u' ')));
        cells.setText(2, 2, stored.mid(stored.indexOf(u' ') + 1));
        cells.setText(1, 5, QStringLiteral("2"));
        cells.setText(2, 5, QStringLiteral("2"));
        const DrugImport import = importDrugRows(clinic.connection, clinic.recordset, cells);
        QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
        QCOMPARE(import.inserted, present ? 0 : 1);
        QCOMPARE(import.present, present ? 2 : 1);
        QCOMPARE(clinic.count(), present ? 1 : 2);
        QCOMPARE(clinic.medicines(stored).value(0).value(3), QStringLiteral("1"));
    }

    // The export writes the joined name in A and a title row: read with the import's layout,
    // its usage becomes part of the name and the other columns shift.
    void readsOwnExportShifted() {
        Clinic clinic;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("数据共1条.xls"));
        XlsWriter writer;
        QCOMPARE(
            writer.XlsSave({{QStringLiteral("药物名称"), QStringLiteral("用法用量"),
                             QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("斗位"),
                             QStringLiteral("拼音"), QStringLiteral("分类")},
                            {QStringLiteral("O'Brien氏片 10mg"), QStringLiteral("口服"),
                             QStringLiteral("盒"), QStringLiteral("6.5"), QString(),
                             QStringLiteral("obsp"), QStringLiteral("西成药·其他")}},
                           path),
            XlsSaveResult::Saved);
        const DrugImport import = importDrugWorkbook(clinic.connection, clinic.recordset, path);
        QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
        // Shifted, column E holds the drawer: no row has a price.
        QCOMPARE(import.inserted, 0);
        QCOMPARE(drugImportMessage(import),
                 QStringLiteral("2 行未能导入：\n第 1 行：单价“斗位”不是金额\n第 2 行：单价为空"));
    }

    // Rows are read up to the last used row, not the used range's row count from row 1.
    void readsToTheLastUsedRow() {
        Clinic clinic;
        const DrugImport import = importDrugWorkbook(clinic.connection, clinic.recordset,
                                                     fixturePath(QStringLiteral("from_row3.xlsx")));
        QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
        QCOMPARE(import.rows, 5);
        // Rows 3 to 5 are read: they hold no price.
        QList<int> refused;
        for (const RefusedDrugRow &row : import.refused)
            refused << row.row;
        QCOMPARE(refused, (QList<int>{3, 4, 5}));
        QCOMPARE(import.refused.value(0).reason, QStringLiteral("单价为空"));
    }

    // Empty rows up to the last used row are read and are no medicine; they cost no memory
    // or time of their own, even below a cell at the sheet's last row.
    void emptyRowsUpToTheLastRow_data() {
        QTest::addColumn<QList<int>>("heldRows"); // each with A, B and E
        QTest::newRow("one cell at the last row") << QList<int>{1048576};
        QTest::newRow("gaps between rows") << QList<int>{2, 5, 6, 9};
    }
    void emptyRowsUpToTheLastRow() {
        QFETCH(QList<int>, heldRows);
        Clinic clinic;
        const int before = clinic.count();
        WorksheetCells cells;
        for (int row : heldRows) {
            cells.setText(row, 1, QStringLiteral("甘草%1").arg(row));
            cells.setText(row, 2, QStringLiteral("10g"));
            cells.setText(row, 5, QStringLiteral("0.08"));
        }
        const qint64 memoryBefore = peakMemory();
        const DrugImport import = importDrugRows(clinic.connection, clinic.recordset, cells);
        QVERIFY2(
            peakMemory() - memoryBefore < qint64(64) << 20,
            qPrintable(
                QStringLiteral("peak grew by %1 MB").arg((peakMemory() - memoryBefore) >> 20)));
        QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
        QCOMPARE(import.rows, heldRows.last());
        QCOMPARE(import.inserted, heldRows.size());
        QCOMPARE(import.present, 0);
        QVERIFY(import.refused.isEmpty());
        QCOMPARE(clinic.count(), before + heldRows.size());
        QCOMPARE(clinic.medicines(QStringLiteral(" ")).size(), 0);
        for (int row : heldRows)
            QCOMPARE(clinic.medicines(QStringLiteral("甘草%1 10g").arg(row)).size(), 1);
    }

    void listsRefusedRows() {
        Clinic clinic;
        const int before = clinic.count();
        const DrugImport import = importDrugWorkbook(clinic.connection, clinic.recordset,
                                                     fixturePath(QStringLiteral("long_name.xlsx")));
        QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
        QCOMPARE(import.inserted, 2);
        QCOMPARE(clinic.count(), before + 2);
        QCOMPARE(import.refused.size(), 1);
        QCOMPARE(drugImportMessage(import), QStringLiteral("1 行未能导入：\n第 2 行：单价为空"));
        QCOMPARE(clinic.medicines(QStringLiteral("葡萄糖注射液 250ml")).size(), 1);
        // With a price, the long name is what the catalogue refuses.
        WorksheetCells cells;
        cells.setText(1, 1, QString(300, u'长'));
        cells.setText(1, 5, QStringLiteral("1"));
        QCOMPARE(drugImportMessage(importDrugRows(clinic.connection, clinic.recordset, cells)),
                 QStringLiteral("1 行未能导入：\n第 1 行：药物名称超过 255 个字符"));
    }

    void unreadableFileChangesNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("text named .xlsx") << "list.xlsx" << QByteArray("阿莫西林,盒\n")
                                          << QStringLiteral("无法读取文件：文件不是 Excel 工作簿");
        QFile encrypted(fixturePath(QStringLiteral("encrypted.xls")));
        QVERIFY(encrypted.open(QIODevice::ReadOnly));
        QTest::newRow("encrypted") << "encrypted.xls" << encrypted.readAll()
                                   << QStringLiteral("无法读取文件：工作簿有密码保护");
    }
    void unreadableFileChangesNothing() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Clinic clinic;
        QTemporaryDir dir;
        QFile out(dir.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        const int before = clinic.count();
        const DrugImport import =
            importDrugWorkbook(clinic.connection, clinic.recordset, out.fileName());
        QCOMPARE(drugImportMessage(import), message);
        QCOMPARE(import.rows, 0);
        QCOMPARE(clinic.count(), before);
    }

    // The disk fills up midway through a long sheet, or a rule of the file ends the
    // transaction: the import stores none of the sheet's rows, not those inserted before nor
    // any after, and says why. With room again the same sheet imports whole.
    void aFailedWriteImportsNothing_data() {
        QTest::addColumn<int>("longNameRow"); // refused for its name before the failure; 0: none
        QTest::addColumn<bool>("ruleEndsTransaction"); // else the disk is full
        QTest::addColumn<QString>("reason");
        const QString full = QStringLiteral("磁盘空间不足");
        QTest::newRow("disk full") << 0 << false << full;
        QTest::newRow("disk full after a refused row") << 3 << false << full;
        QTest::newRow("a rule ends the transaction")
            << 0 << true << QStringLiteral("数据库拒绝了这次写入（ended）");
    }
    void aFailedWriteImportsNothing() {
        QFETCH(int, longNameRow);
        QFETCH(bool, ruleEndsTransaction);
        QFETCH(QString, reason);
        Clinic clinic;
        constexpr int rows = 5000;
        WorksheetCells cells;
        for (int row = 1; row <= rows; ++row) {
            cells.setText(row, 1, QStringLiteral("满盘药品%1").arg(row));
            cells.setText(row, 2, QStringLiteral("0.25g×24粒"));
            cells.setText(row, 3, QStringLiteral("盒"));
            cells.setText(row, 5, QStringLiteral("6.5"));
        }
        if (longNameRow > 0)
            cells.setText(longNameRow, 1, QString(256, u'长'));
        const QList<QStringList> before = clinic.catalogue();
        if (ruleEndsTransaction)
            QVERIFY(clinic.connection.execute(QStringLiteral(
                "create trigger 结束 before insert on yaopin when new.yaoname = '满盘药品40 "
                "0.25g×24粒' begin select raise(rollback, 'ended'); end")));
        else
            QVERIFY(FillDisk(clinic.connection));

        const DrugImport import = importDrugRows(clinic.connection, clinic.recordset, cells);
        QCOMPARE(clinic.catalogue().size(), before.size());
        QCOMPARE(clinic.catalogue(), before);
        QCOMPARE(drugImportMessage(import),
                 QStringLiteral("无法写入数据库：%1，没有导入任何药品。").arg(reason));
        QCOMPARE(import.inserted, 0);
        QVERIFY(import.refused.isEmpty());

        QVERIFY(clinic.connection.execute(QStringLiteral("PRAGMA max_page_count = 1000000")));
        QVERIFY(clinic.connection.execute(QStringLiteral("drop trigger if exists 结束")));
        const DrugImport again = importDrugRows(clinic.connection, clinic.recordset, cells);
        QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
        QCOMPARE(again.inserted, longNameRow > 0 ? rows - 1 : rows);
        QCOMPARE(clinic.count(), before.size() + again.inserted);
    }

    void importWhileAnotherCopyWrites_data() {
        QTest::addColumn<int>("releaseAfterMs"); // -1: held until the import has ended
        QTest::addColumn<QString>("error");
        QTest::newRow("a save of a moment") << 300 << QString();
        QTest::newRow("held beyond the wait")
            << -1
            << QStringLiteral(
                   "无法写入数据库：数据库正被另一台电脑或另一个程序使用，没有导入任何药品。");
    }
    // The import waits for another copy's save as a save does; a file that stays held fails
    // the import once, not every row of the sheet.
    void importWhileAnotherCopyWrites() {
        QFETCH(int, releaseAfterMs);
        QFETCH(QString, error);
        Clinic clinic;
        clinic.connection.setBusyTimeout(1000);
        constexpr int rows = 200;
        WorksheetCells cells;
        for (int row = 1; row <= rows; ++row) {
            cells.setText(row, 1, QStringLiteral("导入药%1").arg(row));
            cells.setText(row, 2, QStringLiteral("10mg"));
            cells.setText(row, 5, QStringLiteral("1.5"));
        }
        const int before = clinic.count();
        DrugImport import;
        {
            OtherCopy other(OtherCopy::Lock::Writing);
            QVERIFY(other.ready);
            if (releaseAfterMs >= 0)
                other.releaseAfter(std::chrono::milliseconds(releaseAfterMs));
            import = importDrugRows(clinic.connection, clinic.recordset, cells);
        }
        QCOMPARE(drugImportMessage(import), error);
        QVERIFY(import.refused.isEmpty());
        QCOMPARE(import.inserted, error.isEmpty() ? rows : 0);
        QCOMPARE(clinic.count(), before + import.inserted);
    }
};

QTEST_GUILESS_MAIN(TestDrugImport)
#include "test_drug_import.moc"
