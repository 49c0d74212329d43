// SPDX-License-Identifier: MIT
// Reading a 10,000-row x 8-column catalogue workbook (.xlsx by openpyxl and by LibreOffice,
// .xls by LibreOffice) beside Debian's openpyxl reading the same files in the same run, and
// importing its 10,000 new rows into a catalogue of 5,000 beside bare inserts of the same rows.
// And sheets of hostile tags (one row of 20,000 to 300,000 attributes; rows each as full of
// attributes as a read allows) beside sheets of plain rows as large once inflated.
#include "bench/support/run_benchmarks.h"
#include "bench/support/visit_database.h"
#include "clinic/data/recordset.h"
#include "clinic/data/statement.h"
#include "clinic/records/drug_import.h"
#include "clinic/records/workbook_reader.h"
#include "tests/updater/zip_builder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

const QString python = QStringLiteral("/usr/bin/python3");

QByteArray runOrExit(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    return process.readAllStandardOutput();
}

// The workbooks, made before any benchmark runs, and openpyxl's read times of the .xlsx files.
struct Workbooks {
    Workbooks() {
        const QString script = QStringLiteral(KORVAN_BENCH_DIR "/workbook_catalogue.py");
        runOrExit(python, {script, QStringLiteral("make"), openpyxlXlsx});
        // LibreOffice saves both from openpyxl's file, with a profile of its own.
        for (const char *format : {"xlsx", "xls"}) {
            QDir().mkpath(dir.filePath(QString::fromLatin1(format)));
            runOrExit(QStringLiteral("soffice"),
                      {QStringLiteral("--headless"),
                       QStringLiteral("-env:UserInstallation=file://") + dir.filePath("profile"),
                       QStringLiteral("--convert-to"), QString::fromLatin1(format),
                       QStringLiteral("--outdir"), dir.filePath(QString::fromLatin1(format)),
                       openpyxlXlsx});
        }
        const QByteArray times =
            runOrExit(python, {script, QStringLiteral("time"), openpyxlXlsx, libreOfficeXlsx});
        for (const QByteArray &line : times.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 3)
                openpyxl[QString::fromUtf8(fields[0])] = {fields[1].toDouble(),
                                                          fields[2].toDouble()};
        }
    }
    QTemporaryDir dir;
    QString openpyxlXlsx = dir.filePath(QStringLiteral("catalogue.xlsx"));
    QString libreOfficeXlsx = dir.filePath(QStringLiteral("xlsx/catalogue.xlsx"));
    QString libreOfficeXls = dir.filePath(QStringLiteral("xls/catalogue.xls"));
    std::map<QString, std::pair<double, double>> openpyxl; // default, read-only (ms)
};

Workbooks &workbooks() {
    static Workbooks made;
    return made;
}

void read(benchmark::State &state, const QString &path) {
    WorkbookLimits limits;
    limits.columns = 8;
    for (auto _ : state) {
        const WorkbookRead read = readWorkbook(path, limits);
        if (read.cells.cellCount() != 80000)
            state.SkipWithError("not 80,000 cells");
    }
}
void BM_ReadOpenpyxlXlsx(benchmark::State &state) {
    read(state, workbooks().openpyxlXlsx);
}
void BM_ReadLibreOfficeXlsx(benchmark::State &state) {
    read(state, workbooks().libreOfficeXlsx);
}
void BM_ReadLibreOfficeXls(benchmark::State &state) {
    read(state, workbooks().libreOfficeXls);
}

// A workbook of one sheet around the given sheet data, written into the folder.
QString writeSheet(const QTemporaryDir &dir, const QString &name, const QByteArray &sheetData) {
    const QDateTime time(QDate(2024, 1, 1), QTime(0, 0));
    const QString path = dir.filePath(name);
    const bool written = writeZip(
        path,
        {zipFileEntry("xl/workbook.xml",
                      "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                      "r:id=\"rId1\"/></sheets></workbook>",
                      time),
         zipFileEntry("xl/_rels/workbook.xml.rels",
                      "<Relationships><Relationship Id=\"rId1\" Type=\"urn:x/worksheet\" "
                      "Target=\"worksheets/sheet1.xml\"/></Relationships>",
                      time),
         zipFileEntry("xl/worksheets/sheet1.xml",
                      "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>", time)});
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

// Rows of one cell each, numbered from 1, up to the given size.
QByteArray plainRows(qsizetype bytes) {
    QByteArray rows;
    for (int r = 1; rows.size() < bytes; ++r) {
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c></row>";
    }
    return rows;
}

// The given number of attributes, each with its own name.
QByteArray attributes(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " x" + QByteArray::number(i) + "=\"\"";
    return text;
}

// Each hostile sheet, and a sheet of plain rows of the same size, by the benchmark's argument:
// the attributes of one row, or 0 for 100,000 rows of 64 attributes each.
struct HostileSheets {
    QTemporaryDir dir;
    std::map<int, std::pair<QString, QString>> sheets; // hostile, plain
    const std::pair<QString, QString> &sheet(int attributeCount) {
        auto found = sheets.find(attributeCount);
        if (found != sheets.end())
            return found->second;
        QByteArray hostile;
        if (attributeCount > 0) {
            hostile =
                "<row r=\"1\"" + attributes(attributeCount) + "><c r=\"A1\"><v>1</v></c></row>";
        } else {
            const QByteArray most = attributes(63); // and r="...": as many as a read allows
            for (int r = 1; r <= 100000; ++r)
                hostile += "<row r=\"" + QByteArray::number(r) + "\"" + most + "/>";
        }
        const QString name = QString::number(attributeCount);
        return sheets[attributeCount] = {
                   writeSheet(dir, QStringLiteral("hostile%1.xlsx").arg(name), hostile),
                   writeSheet(dir, QStringLiteral("plain%1.xlsx").arg(name),
                              plainRows(hostile.size()))};
    }
};

HostileSheets &hostileSheets() {
    static HostileSheets made;
    return made;
}

// Refused or read, it takes the time it takes: only the time is measured.
void BM_ReadHostileTags(benchmark::State &state) {
    const QString path = hostileSheets().sheet(int(state.range(0))).first;
    for (auto _ : state)
        benchmark::DoNotOptimize(readWorkbook(path));
}
void BM_ReadPlainRowsAsLarge(benchmark::State &state) {
    const QString path = hostileSheets().sheet(int(state.range(0))).second;
    for (auto _ : state) {
        if (!readWorkbook(path).ok())
            state.SkipWithError("plain rows not read");
    }
}

// A catalogue of 5,000 medicines, and the sheet's 10,000 rows, all new to it.
struct ImportSetup {
    VisitDatabase db{{.medicines = 5000}};
    WorkbookRead sheet = readWorkbook(workbooks().openpyxlXlsx);
    void removeImported() {
        db.connection.execute(QStringLiteral("DELETE FROM yaopin WHERE ID > 5000"));
    }
};

ImportSetup &importSetup() {
    static ImportSetup setup;
    return setup;
}

void BM_Import10000Into5000(benchmark::State &state) {
    ImportSetup &setup = importSetup();
    Recordset recordset;
    recordset.bind(&setup.db.connection);
    for (auto _ : state) {
        const DrugImport import = importDrugRows(setup.db.connection, recordset, setup.sheet.cells);
        if (import.inserted != 10000)
            state.SkipWithError("not 10,000 rows inserted");
        state.PauseTiming();
        setup.removeImported();
        state.ResumeTiming();
    }
}

// The same rows inserted in one transaction through one prepared statement, unchecked.
void BM_BareInsert10000(benchmark::State &state) {
    ImportSetup &setup = importSetup();
    const WorksheetCells &cells = setup.sheet.cells;
    for (auto _ : state) {
        setup.db.connection.execute(QStringLiteral("BEGIN"));
        Statement insert(setup.db.connection.handle(),
                         QStringLiteral("INSERT INTO yaopin (yaoname,yongfa,danwei,danjia,douwei,"
                                        "ping,fenlei) VALUES (?,?,?,?,?,?,?)"));
        for (int row = 1; row <= cells.lastRow(); ++row) {
            sqlite3_reset(insert.handle());
            insert.bind({cells.text(row, 1) + QLatin1Char(' ') + cells.text(row, 2),
                         cells.text(row, 4), cells.text(row, 3), cells.text(row, 5),
                         cells.text(row, 6), cells.text(row, 7), cells.text(row, 8)});
            insert.step();
        }
        setup.db.connection.execute(QStringLiteral("COMMIT"));
        state.PauseTiming();
        setup.removeImported();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ReadOpenpyxlXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLibreOfficeXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLibreOfficeXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import10000Into5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareInsert10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHostileTags)
    ->Arg(20000)
    ->Arg(80000)
    ->Arg(300000)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlainRowsAsLarge)
    ->Arg(20000)
    ->Arg(80000)
    ->Arg(300000)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    workbooks(); // made before the benchmarks, outside their times
    return runBenchmarks(argc, argv, [](const TimingReporter &times) {
        const auto ms = [&times](const char *name) { return times.time(name); };
        const auto &openpyxl = workbooks().openpyxl;
        const auto baseline = [&openpyxl](const QString &path) {
            const auto found = openpyxl.find(path);
            return found == openpyxl.end() ? std::make_pair(std::nan(""), std::nan(""))
                                           : found->second;
        };
        const auto [pyDefault, pyReadOnly] = baseline(workbooks().openpyxlXlsx);
        const auto [loDefault, loReadOnly] = baseline(workbooks().libreOfficeXlsx);
        std::printf("read .xlsx (openpyxl's file): %.1f ms; openpyxl %.1f ms, read-only %.1f ms "
                    "(goal under 150 ms)\n",
                    ms("BM_ReadOpenpyxlXlsx"), pyDefault, pyReadOnly);
        std::printf("read .xlsx (LibreOffice's file): %.1f ms; openpyxl %.1f ms, read-only %.1f ms "
                    "(goal under 150 ms)\n",
                    ms("BM_ReadLibreOfficeXlsx"), loDefault, loReadOnly);
        std::printf("read .xls (LibreOffice's file): %.1f ms; openpyxl reads no .xls (goal under "
                    "150 ms)\n",
                    ms("BM_ReadLibreOfficeXls"));
        std::printf("import 10,000 rows into 5,000: %.1f ms; bare inserts %.1f ms (goal under "
                    "1000 ms)\n",
                    ms("BM_Import10000Into5000"), ms("BM_BareInsert10000"));
        for (const int count : {20000, 80000, 300000})
            std::printf("one row of %d attributes: %.1f ms; plain rows as large %.1f ms (goal "
                        "well under 1000 ms)\n",
                        count, ms(("BM_ReadHostileTags/" + std::to_string(count)).c_str()),
                        ms(("BM_ReadPlainRowsAsLarge/" + std::to_string(count)).c_str()));
        std::printf("100,000 rows of 64 attributes each: %.1f ms; plain rows as large %.1f ms\n",
                    ms("BM_ReadHostileTags/0"), ms("BM_ReadPlainRowsAsLarge/0"));
    });
}
