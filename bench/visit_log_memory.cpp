// SPDX-License-Identifier: MIT
// The resident memory of a process that opens the clinic database in KORVAN_ROOT as the
// program does, shows the main window and then opens the visit log: the peak before the log
// opened, and the peak and the resident memory after its first paint. With --fill=N it only
// fills a new database there with N visits over twenty years, so that the measuring process
// starts as the program does, over a file it did not write.
#include "bench/support/visit_database.h"
#include "clinic/data/clinic_schema.h"
#include "clinic/data/database_template.h"
#include "clinic/main/main_window.h"
#include "clinic/util/paths.h"

#include <QApplication>
#include <QFile>
#include <QWindow>

#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

qint64 peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

int fill(int visits) {
    DatabaseTemplate::writeOutIfMissing();
    Connection db;
    if (!db.open(Paths::databaseFile(), ClinicSchema::databasePassword)) {
        std::fprintf(stderr, "opening the database failed: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    fillClinicRows(db, {.visits = visits, .visit = [visits](int index) {
                            QVariantList visit = typicalVisit(index);
                            visit[VisitDate] = dayOverTwentyYears(index, visits);
                            return visit;
                        }});
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strncmp(argv[1], "--fill=", 7) == 0)
        return fill(std::atoi(argv[1] + 7));
    QApplication app(argc, argv);
    MainWindow main;
    main.openDatabase();
    main.show();
    while (!main.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 before = peakKiB();
    const qint64 residentBefore = residentKiB();
    QWidget *log = main.loadWorkWindow(WorkWindowKind::VisitLog);
    log->repaint();
    QCoreApplication::processEvents();
    int cacheBytes = 0;
    int cachePeak = 0;
    sqlite3_db_status(main.数据库连接1.handle(), SQLITE_DBSTATUS_CACHE_USED, &cacheBytes,
                      &cachePeak, 0);
    std::printf("resident before the visit log %lld KiB (peak %lld KiB); after its first paint "
                "%lld KiB (peak %lld KiB), of which the database's page cache %d KiB\n",
                residentBefore, before, residentKiB(), peakKiB(), cacheBytes / 1024);
    return 0;
}
