// SPDX-License-Identifier: MIT
// Reading a 10,000-row x 8-column catalogue workbook (.xlsx by openpyxl and by LibreOffice,
// .xls by LibreOffice) beside Debian's openpyxl reading the same files in the same run, and
// importing its 10,000 new rows into a catalogue of 5,000 beside bare inserts of the same rows.
#include "bench/support/run_benchmarks.h"
#include "bench/support/visit_database.h"
#include "clinic/data/recordset.h"
#include "clinic/data/statement.h"
#include "clinic/records/drug_import.h"
#include "clinic/records/workbook_reader.h"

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
    });
}
