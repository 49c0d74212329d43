// SPDX-License-Identifier: MIT
// Creating the prescription desk and opening its name pick list on a database of 200,000
// visits and 5,000 catalogue rows, against a bare sqlite3 read of the same rows.
#include "clinic/data/statement.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/main/main_window.h"
#include "clinic/util/paths.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

constexpr int kVisits = 200000;
constexpr int kMedicines = 5000;

struct DeskDatabase {
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> main;

    DeskDatabase() {
        qputenv("KORVAN_ROOT", dir.path().toUtf8());
        QDir().mkpath(Paths::counterFolder());
        main = std::make_unique<MainWindow>();
        main->openDatabase();
        Connection &db = main->数据库连接1;
        db.execute(QStringLiteral("BEGIN"));
        db.execute(QStringLiteral("delete from yaopin"));
        for (int i = 0; i < kMedicines; ++i) {
            db.execute(QStringLiteral("insert into yaopin (yaoname, yongfa, danwei, danjia, "
                                      "douwei, ping, fenlei) values (?,?,?,?,?,?,?)"),
                       {QStringLiteral("药品%1 0.25g×24粒").arg(i), QStringLiteral("口服"),
                        QStringLiteral("盒"), QStringLiteral("6.5"), QStringLiteral("A%1").arg(i),
                        QStringLiteral("yp"), QStringLiteral("西成药·抗生素")});
        }
        for (int i = 0; i < kVisits; ++i) {
            db.execute(QStringLiteral(
                           "insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,"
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
        db.execute(QStringLiteral("COMMIT"));
        main->show();
    }
};

DeskDatabase &database() {
    static DeskDatabase db;
    return db;
}

// Reads the columns of every row as text, as the desk shows them.
qsizetype readColumns(const QString &sql, std::initializer_list<int> columns) {
    qsizetype chars = 0;
    Statement statement(database().main->数据库连接1.handle(), sql);
    sqlite3_stmt *stmt = statement.handle();
    while (statement.step() == SQLITE_ROW) {
        for (int c : columns) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            chars += QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)).size();
        }
    }
    return chars;
}

// The first creation of a run: no page of the database has been decrypted yet.
void BM_CreatePrescriptionWindowFirstInRun(benchmark::State &state) {
    MainWindow &main = *database().main;
    for (auto _ : state) {
        state.PauseTiming();
        main.数据库连接1.close();
        main.openDatabase();
        state.ResumeTiming();
        QWidget *window = main.loadWorkWindow(WorkWindowKind::Prescription);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

void BM_CreatePrescriptionWindow(benchmark::State &state) {
    MainWindow &main = *database().main;
    for (auto _ : state) {
        QWidget *window = main.loadWorkWindow(WorkWindowKind::Prescription);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// The rows the creation reads: the catalogue's names and IDs, six columns of every visit
// newest first, and the settings row.
void BM_BareReadOfTheDesksRows(benchmark::State &state) {
    database();
    for (auto _ : state) {
        qsizetype chars = readColumns(QStringLiteral("select * from yaopin"), {0, 1});
        chars += readColumns(QStringLiteral("select * from 门诊日志 order by ID desc"),
                             {0, 1, 2, 3, 11, 12});
        chars += readColumns(QStringLiteral("select * from shezhi"), {2, 3, 4});
        benchmark::DoNotOptimize(chars);
    }
}

void BM_OpenNamePickList(benchmark::State &state) {
    auto *window = static_cast<PrescriptionWindow *>(
        database().main->loadWorkWindow(WorkWindowKind::Prescription));
    QLineEdit *name = window->编辑框_姓名;
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), name->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(name, &press);
    }
    delete window;
}

} // namespace

BENCHMARK(BM_CreatePrescriptionWindowFirstInRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CreatePrescriptionWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadOfTheDesksRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNamePickList)->Unit(benchmark::kMillisecond);

namespace {

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void printSummary() const {
        const double create = m_times.at("BM_CreatePrescriptionWindow");
        const double bare = m_times.at("BM_BareReadOfTheDesksRows");
        std::printf("desk creation %.1f ms (goal under 300; first in a run %.1f ms), bare read "
                    "%.1f ms, ratio %.2f (goal at most 3); name pick list %.1f ms (goal under "
                    "150)\n",
                    create, m_times.at("BM_CreatePrescriptionWindowFirstInRun/iterations:3"), bare,
                    create / bare, m_times.at("BM_OpenNamePickList"));
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
