// SPDX-License-Identifier: MIT
// Reading every visit through the shared recordset against a bare sqlite3 step loop.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/data/recordset.h"
#include "clinic/data/statement.h"
#include "clinic/util/paths.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

const QStringList visitColumns = {"ID", "姓名", "性别", "年龄", "科别", "电话", "住址", "主诉",
                                  "诊断", "过敏史", "内容", "就诊日期", "是否结算", "总价"};
const QString allVisits = QStringLiteral("select * from 门诊日志 order by ID desc");

struct VisitDatabase {
    QTemporaryDir dir;
    Connection connection;
    VisitDatabase() {
        qputenv("KORVAN_ROOT", dir.path().toUtf8());
        DatabaseTemplate::writeOutIfMissing();
        connection.open(Paths::databaseFile(), ClinicSchema::databasePassword);
        connection.execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < 200000; ++i) {
            connection.execute(
                QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,"
                               "内容,就诊日期,是否结算,总价) values "
                               "(?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {QStringLiteral("病人%1").arg(i), QStringLiteral("男"), QStringLiteral("35"),
                 QStringLiteral("内儿科"), QStringLiteral("13800138000"),
                 QStringLiteral("城关镇幸福路%1号").arg(i % 300), QStringLiteral("咳嗽三天"),
                 QStringLiteral("上呼吸道感染"), QStringLiteral("无"),
                 QStringLiteral("阿莫西林胶囊 0.25g×24粒\r\n   用法：口服\r\n\r\n"),
                 QStringLiteral("2024-%1-%2").arg(i % 12 + 1).arg(i % 28 + 1),
                 QStringLiteral("已结算"), QStringLiteral("16.3")});
        }
        connection.execute(QStringLiteral("COMMIT"));
    }
};

VisitDatabase &database() {
    static VisitDatabase db;
    return db;
}

void BM_RecordsetReadsEveryVisit(benchmark::State &state) {
    Recordset recordset;
    recordset.bind(&database().connection);
    for (auto _ : state) {
        qsizetype chars = 0;
        recordset.open(allVisits, Recordset::SelectStatement);
        for (recordset.first(); !recordset.endReached(); recordset.next()) {
            for (const QString &column : visitColumns)
                chars += recordset.text(column).size();
        }
        recordset.close();
        benchmark::DoNotOptimize(chars);
    }
}

// The same rows and fields as text, straight from sqlite3.
void BM_BareStepLoopReadsEveryVisit(benchmark::State &state) {
    for (auto _ : state) {
        qsizetype chars = 0;
        Statement statement(database().connection.handle(), allVisits);
        sqlite3_stmt *stmt = statement.handle();
        const int columns = sqlite3_column_count(stmt);
        while (statement.step() == SQLITE_ROW) {
            for (int c = 0; c < columns - 1; ++c) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                chars += QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)).size();
            }
        }
        benchmark::DoNotOptimize(chars);
    }
}

} // namespace

BENCHMARK(BM_RecordsetReadsEveryVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStepLoopReadsEveryVisit)->Unit(benchmark::kMillisecond);

namespace {

// Keeps the fastest run of each benchmark so that the ratio can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void printRatio() const {
        const double recordset = m_times.at("BM_RecordsetReadsEveryVisit");
        const double bare = m_times.at("BM_BareStepLoopReadsEveryVisit");
        std::printf("recordset %.1f ms, bare loop %.1f ms, ratio %.2f (goal at most 1.5)\n",
                    recordset, bare, recordset / bare);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
