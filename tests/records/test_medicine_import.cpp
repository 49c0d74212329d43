// SPDX-License-Identifier: MIT
// The catalogue's import button: the open dialog, the grid after an import, the window's own
// export read back, and what a user sees for a file that cannot be read or rows refused.
#include "clinic/util/paths.h"
#include "tests/records/medicine_catalogue.h"
#include "tests/support/fixture_path.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

class TestMedicineImport : public QObject {
    Q_OBJECT

private slots:
    void cancelChangesNothing() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        const CatalogueRows before = c.storedRows();
        QTest::mouseClick(c.w->按钮_导入, Qt::LeftButton);
        QCOMPARE(c.f.dialogs.openDialogs.size(), 1);
        QCOMPARE(c.f.dialogs.openDialogs[0].folder, Paths::programFolder());
        QCOMPARE(c.f.dialogs.openDialogs[0].filter, QStringLiteral("excel文件 (*.xlsx *.xls)"));
        QVERIFY(c.f.dialogs.messages.isEmpty());
        QCOMPARE(c.storedRows(), before);
    }

    // The grid is refilled from the catalogue by the search box: the new rows show, the
    // sheet's rows that were present do not show twice; the title row, whose price is no
    // amount, is named.
    void importedRowsShowInTheGrid() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        c.f.dialogs.fileAnswers << fixturePath(QStringLiteral("import_rows.xlsx"));
        QTest::mouseClick(c.w->按钮_导入, Qt::LeftButton);
        QCOMPARE(c.f.dialogs.texts(),
                 QStringList{QStringLiteral("1 行未能导入：\n第 1 行：单价“单价”不是金额")});
        const QStringList shown = c.shownNames();
        QCOMPARE(shown, c.storedNames());
        QCOMPARE(shown.count(QStringLiteral("阿莫西林胶囊 0.25g×24粒")), 1);
        QVERIFY(!shown.contains(QStringLiteral("药品名称 规格")));
        QVERIFY(shown.contains(QStringLiteral("板蓝根颗粒 ")));
        QCOMPARE(c.w->超级列表框1->selectedRow(), -1);
    }

    // What the export wrote comes back with the import's layout: the usage joins the name
    // and column E holds the drawer, so no row has a price and nothing is added.
    void ownExportComesBackShifted() {
        MedicineCatalogue c({{"甘草", "", "g", "0.08", "C4", "中药"},
                             {"维生素C片 100mg", "口服", "瓶", "2", "E1", "西成药·维生素激素"}});
        QVERIFY(c.ready);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("数据共2条.xls"));
        c.f.dialogs.fileAnswers << file << file;
        QTest::mouseClick(c.w->按钮_导出, Qt::LeftButton);
        QTest::mouseClick(c.w->按钮_导入, Qt::LeftButton);
        QCOMPARE(
            c.f.dialogs.texts(),
            (QStringList{QStringLiteral("导出完毕"),
                         QStringLiteral("3 行未能导入：\n第 1 行：单价“斗位”不是金额\n"
                                        "第 2 行：单价“C4”不是金额\n第 3 行：单价“E1”不是金额")}));
        QCOMPARE(c.storedRows().size(), 2);
    }

    // A file that cannot be read is named with its reason; the grid keeps what it showed.
    void unreadableFileKeepsTheGrid() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        ReplaceText(c.w->编辑框_查询, QStringLiteral("zsy"));
        const QStringList shown = c.shownNames();
        QCOMPARE(shown.size(), 2);
        const CatalogueRows before = c.storedRows();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("药品.xlsx"));
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("阿莫西林,盒\n");
        text.close();
        c.f.dialogs.fileAnswers << file;
        QTest::mouseClick(c.w->按钮_导入, Qt::LeftButton);
        QCOMPARE(c.f.dialogs.texts(),
                 QStringList{QStringLiteral("无法读取文件：文件不是 Excel 工作簿")});
        QCOMPARE(c.shownNames(), shown);
        QCOMPARE(c.storedRows(), before);
    }

    void refusedRowsAreNamed() {
        MedicineCatalogue c;
        QVERIFY(c.ready);
        c.f.dialogs.fileAnswers << fixturePath(QStringLiteral("long_name.xlsx"));
        QTest::mouseClick(c.w->按钮_导入, Qt::LeftButton);
        QCOMPARE(c.f.dialogs.texts(),
                 QStringList{QStringLiteral("1 行未能导入：\n第 2 行：单价为空")});
        QVERIFY(c.shownNames().contains(QStringLiteral("维生素C片 100mg")));
        QVERIFY(c.shownNames().contains(QStringLiteral("葡萄糖注射液 250ml")));
    }
};

QTEST_MAIN(TestMedicineImport)
#include "test_medicine_import.moc"
