// SPDX-License-Identifier: MIT
// The catalogue's worksheet export: the proposed file, the bytes written, and what a user
// sees when the file cannot be written.
#include "clinic/util/gbk.h"
#include "tests/records/medicine_catalogue.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>

namespace {

// Whether a file can be created in the folder, tried for real: root passes every permission.
bool folderTakesFiles(const QString &folder) {
    QFile probe(folder + QStringLiteral("/korvan-probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

const QStringList kTitles = {"药物名称", "用法用量", "单位", "单价", "斗位", "拼音", "分类"};

QByteArray numbers(std::initializer_list<quint16> values) {
    QByteArray bytes;
    for (quint16 value : values) {
        bytes.append(char(value & 0xFF));
        bytes.append(char(value >> 8));
    }
    return bytes;
}

// The worksheet of a table, record by record as the file format lays it out.
QByteArray worksheet(const QList<QStringList> &table) {
    QByteArray bytes = numbers({0x0809, 8, 0, 0x0010, 0, 0}) + numbers({0x0042, 2, 936});
    for (int row = 0; row < table.size(); ++row) {
        for (int column = 0; column < table[row].size(); ++column) {
            const QByteArray text = Gbk::fromUnicode(table[row][column]);
            if (text.isEmpty()) {
                bytes += numbers({0x0201, 6, quint16(row), quint16(column), 0x0017});
            } else {
                bytes += numbers({0x0204, quint16(8 + text.size()), quint16(row), quint16(column),
                                  0, quint16(text.size())});
                bytes += text;
            }
        }
    }
    return bytes + numbers({0x000A, 0});
}

const CatalogueRows kTwoRows = {
    {"甘草", "", "g", "0.08", "C4", "中药"},
    {"阿莫西林胶囊 0.25g", "口服", "盒", "6.5", "", "西成药·抗生素"},
};

} // namespace

class TestMedicineExport : public QObject {
    Q_OBJECT

private slots:
    // The titles first, then the shown rows; an empty cell is a BLANK record.
    void writesTheShownGrid() {
        MedicineCatalogue c(kTwoRows);
        QVERIFY(c.ready);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("目录.xls"));
        c.f.dialogs.fileAnswers << path;
        QTest::mouseClick(c.w->按钮_导出, Qt::LeftButton);

        QCOMPARE(c.f.dialogs.saveDialogs.size(), 1);
        const ShownSaveDialog &dialog = c.f.dialogs.saveDialogs.first();
        QCOMPARE(dialog.fileName, QStringLiteral("数据共2条.xls"));
        QCOMPARE(dialog.filter, QStringLiteral("Excel文件(*.xls)"));
        QCOMPARE(dialog.defaultSuffix, QStringLiteral("xls"));
        QCOMPARE(c.f.dialogs.texts(), QStringList{"导出完毕"});
        QCOMPARE(readFile(path), worksheet({kTitles,
                                            {"甘草", "", "g", "0.08", "C4", "gc", "中药"},
                                            {"阿莫西林胶囊 0.25g", "口服", "盒", "6.5", "",
                                             "amxljn025g", "西成药·抗生素"}}));
        // The first records spelled out: BOF, the code page 936, then 药物名称 (8 GBK bytes) at
        // row 0, column 0.
        QCOMPARE(readFile(path).left(30).toHex(' '),
                 QByteArray("09 08 08 00 00 00 10 00 00 00 00 00 42 00 02 00 a8 03 "
                            "04 02 10 00 00 00 00 00 00 00 08 00"));
    }

    // Characters GBK cannot hold are written as "?", and the user is told in how many cells.
    void cellsThatLostCharactersAreCounted() {
        MedicineCatalogue c({{"鱼油 1g", "口服 😀", "瓶", "58", "", "西成药·其他"},
                             {"人参 10g", "口服", "盒", "99", "한1", "中药"},
                             {"甘草", "", "g", "0.08", "C4", "中药"}});
        QVERIFY(c.ready);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("目录.xls"));
        c.f.dialogs.fileAnswers << path;
        QTest::mouseClick(c.w->按钮_导出, Qt::LeftButton);
        QCOMPARE(c.f.dialogs.texts(),
                 QStringList{QStringLiteral("导出完毕\n2 个单元格含有无法写入的字符，已写为“?”")});
        QVERIFY(Gbk::toUnicode(readFile(path)).contains(QStringLiteral("口服 ?")));
    }

    // Only what a search leaves in the grid is exported, and the proposed name counts it.
    void proposedNameCountsTheShownRows_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<int>("rows");
        QTest::newRow("all") << ""
                             << "数据共2条.xls" << 2;
        QTest::newRow("one") << "gc"
                             << "数据共1条.xls" << 1;
        QTest::newRow("none") << "xyz"
                              << "数据共0条.xls" << 0;
    }
    void proposedNameCountsTheShownRows() {
        QFETCH(QString, search);
        QFETCH(QString, proposed);
        QFETCH(int, rows);
        MedicineCatalogue c(kTwoRows);
        QVERIFY(c.ready);
        TypeText(c.w->编辑框_查询, search);
        QTemporaryDir dir;
        const QString path = dir.filePath(proposed);
        c.f.dialogs.fileAnswers << path;
        QTest::mouseClick(c.w->按钮_导出, Qt::LeftButton);
        QCOMPARE(c.f.dialogs.saveDialogs.first().fileName, proposed);
        QCOMPARE(c.f.dialogs.texts(), QStringList{"导出完毕"});
        QList<QStringList> table = {kTitles};
        for (int row = 0; row < rows; ++row) {
            QStringList texts;
            for (int column = 0; column < 7; ++column)
                texts << c.w->超级列表框1->cell(row, column);
            table << texts;
        }
        QCOMPARE(readFile(path), worksheet(table));
    }

    void cancelWritesNothingAndSaysNothing() {
        MedicineCatalogue c(kTwoRows);
        QVERIFY(c.ready);
        QTest::mouseClick(c.w->按钮_导出, Qt::LeftButton);
        QCOMPARE(c.f.dialogs.saveDialogs.size(), 1);
        QVERIFY(c.f.dialogs.messages.isEmpty());
    }

    void existingFileIsReplacedEntirely() {
        MedicineCatalogue c(kTwoRows);
        QVERIFY(c.ready);
        TypeText(c.w->编辑框_查询, QStringLiteral("xyz"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.xls"));
        writeFile(path, QByteArray(10000, 'x'));
        c.f.dialogs.fileAnswers << path;
        QTest::mouseClick(c.w->按钮_导出, Qt::LeftButton);
        QCOMPARE(readFile(path), worksheet({kTitles}));
    }

    // A file that cannot be written is reported with the reason, never as done.
    void unwritableFileIsReported_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << QDir::tempPath() + "/no-such-folder-of-korvan/a.xls"
                                        << QStringLiteral("文件夹不存在");
        // Nobody, root included, creates files in a mounted /sys; a build root without it
        // has no such folder to offer.
        QTest::newRow("folder without write access")
            << "/sys/数据共2条.xls" << QStringLiteral("没有写入权限");
    }
    void unwritableFileIsReported() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        if (reason == QStringLiteral("没有写入权限") && folderTakesFiles(QFileInfo(path).path()))
            QSKIP("this system has no folder that refuses a file to this user");
        MedicineCatalogue c(kTwoRows);
        QVERIFY(c.ready);
        c.f.dialogs.fileAnswers << path;
        QTest::mouseClick(c.w->按钮_导出, Qt::LeftButton);
        QCOMPARE(c.f.dialogs.texts(),
                 QStringList{QStringLiteral("导出失败\n无法写入文件 %1：%2").arg(path, reason)});
        QVERIFY(!QFile::exists(path));
    }

    // A disk that fills up during the write: the file chosen keeps what it held, and no
    // half-written file is left in the folder.
    void writeFailingPartWayKeepsTheOldFile() {
        MedicineCatalogue c(kTwoRows);
        QVERIFY(c.ready);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("数据共2条.xls"));
        writeFile(path, "previous export");
        c.f.dialogs.fileAnswers << path;

        // Files may grow to 64 bytes only: the worksheet needs several hundred.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QTest::mouseClick(c.w->按钮_导出, Qt::LeftButton);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(
            c.f.dialogs.texts(),
            QStringList{
                QStringLiteral("导出失败\n无法写入文件 %1：文件超过了系统允许的大小").arg(path)});
        QCOMPARE(readFile(path), QByteArray("previous export"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"数据共2条.xls"});
    }
};

QTEST_MAIN(TestMedicineExport)
#include "test_medicine_export.moc"
