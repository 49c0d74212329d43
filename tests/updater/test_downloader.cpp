// SPDX-License-Identifier: MIT
// The download of the update archive against a real HTTP server on 127.0.0.1.
#include "tests/support/file_bytes.h"
#include "tests/support/http_test_server.h"
#include "updater/downloader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <mutex>

namespace {

// One download into a fresh folder, recording the events as they come.
struct DownloadRun {
    // Declared before downloader so that it exists when the constructor passes its path on, and so
    // that it outlives the downloader when the run is destroyed. C++ builds members in declaration
    // order.
    QTemporaryDir folder;
    // Stays -1 until the length callback fires. The tests expect -1 both when the reply carried no
    // length and when the download was refused before any length was passed on.
    std::atomic<qint64> announcedLength{-1};
    // Counts calls of the ending callback; every test waits for exactly one.
    std::atomic<int> endings{0};
    std::atomic<bool> succeeded{false};
    // Guards failureText, which unlike the flags is not atomic, so the test may read the outcome
    // whatever thread the callbacks run on.
    std::mutex mutex;
    QString failureText;
    // Declared last, so every field the two callbacks write through this is built before the
    // downloader can call them.
    Downloader downloader;

    // The first callback takes the announced total, and the second ends the task with a failure
    // text that is empty on success. The download starts at once, so each DownloadRun is a single
    // download. A default DownloadLimits gives the program's own bounds.
    explicit DownloadRun(const QString &server, DownloadLimits limits = {})
        : downloader(server, folder.path(),
                     {[this](qint64 total) { announcedLength = total; },
                      [this](const QString &failure) {
                          {
                              std::lock_guard lock(mutex);
                              failureText = failure;
                          }
                          // An empty failure text is the only sign of success.
                          succeeded = failure.isEmpty();
                          // Counted last, so a test that sees one ending already finds the flag
                          // and the text set.
                          ++endings;
                      }},
                     limits) {
        downloader.start();
    }
    QString failure() {
        std::lock_guard lock(mutex);
        return failureText;
    }
    // Tests compare this with the reply body even on failure: a 404 body or a cut-short body ends
    // up in the file as received.
    QByteArray saved() const { return readFile(folder.path() + "/rarudi.zip"); }
};

// Builds deterministic filler that starts with the ZIP signature and grows by the decimal size
// reached so far; left() trims the overshoot. For size 10: the 4 signature bytes, then "4", "5"
// and so on up to "9", give exactly ten bytes.
QByteArray archiveBytes(int size) {
    QByteArray bytes("PK\x03\x04");
    while (bytes.size() < size)
        bytes += QByteArray::number(bytes.size());
    return bytes.left(size);
}

} // namespace

class TestDownloader : public QObject {
    Q_OBJECT
private slots:
    void sendsTheRequestLineAndHeaders();
    void reportsTheOutcome_data();
    void reportsTheOutcome();
    void unreachableServerEndsTheTask();
    void tricklingServerIsGivenUp();
    void oversizedArchiveIsRefused_data();
    void oversizedArchiveIsRefused();
    void downloadThatTakesTooLongIsGivenUp();
    void httpsServerKeepsItsScheme();
};

// Checks the exact bytes of the single request: the archive path under /down, a Referer repeating
// the host, caching off, and the connection closed after the reply.
void TestDownloader::sendsTheRequestLineAndHeaders() {
    HttpTestServer server;
    server.setReply({200, archiveBytes(100)});
    DownloadRun run(server.address());
    QTRY_COMPARE_WITH_TIMEOUT(run.endings.load(), 1, 10000);

    const QByteArray address = server.address().toLatin1();
    QCOMPARE(server.lastRequest(),
             "GET /down/rarudi.zip HTTP/1.1\r\n"
             "Host: " +
                 address +
                 "\r\n"
                 "Accept: */*\r\n"
                 "Referer: http://" +
                 address +
                 "/down/rarudi.zip\r\n"
                 "User-Agent: Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n"
                 "Pragma: no-cache\r\n"
                 "Cache-Control: no-cache\r\n"
                 "Connection: close\r\n"
                 "\r\n");
    QCOMPARE(server.requestCount(), 1);
}

// sendLength false leaves the length header out. declaredLength -1 declares the body's real size,
// and any other value is declared instead. In the last row 80000 bytes are promised but only 50000
// come, so the length is announced and the download still fails.
void TestDownloader::reportsTheOutcome_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("sendLength");
    QTest::addColumn<qint64>("declaredLength");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<qint64>("announcedLength");
    QTest::addColumn<QString>("failure");
    const QByteArray archive = archiveBytes(50000);
    QTest::newRow("archive with its length")
        << 200 << archive << true << -1LL << true << 50000LL << QString();
    QTest::newRow("archive without a length")
        << 200 << archive << false << -1LL << true << -1LL << QString();
    QTest::newRow("not found, with a body")
        << 404 << archive << true << -1LL << false << -1LL << QString("升级服务器回答 HTTP 404");
    QTest::newRow("server error") << 500 << QByteArray("<html>error</html>") << true << -1LL
                                  << false << -1LL << QString("升级服务器回答 HTTP 500");
    QTest::newRow("connection cut short") << 200 << archive << true << 80000LL << false << 80000LL
                                          << QString("下载中断，升级文件不完整");
}

void TestDownloader::reportsTheOutcome() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, sendLength);
    QFETCH(qint64, declaredLength);
    QFETCH(bool, succeeded);
    QFETCH(qint64, announcedLength);
    QFETCH(QString, failure);
    HttpTestServer server;
    server.setReply({status, body, sendLength, declaredLength});

    DownloadRun run(server.address());
    QTRY_COMPARE_WITH_TIMEOUT(run.endings.load(), 1, 10000);

    QCOMPARE(run.succeeded.load(), succeeded);
    // An empty expected text matches any start, so success rows rest on the flag alone. Failure
    // rows fix only the beginning, leaving room for details after it.
    QVERIFY2(run.failure().startsWith(failure), qPrintable(run.failure()));
    QCOMPARE(run.announcedLength.load(), announcedLength);
    QCOMPARE(run.saved(), body);
    // Counts every body byte received, failures included.
    QCOMPARE(run.downloader.bytesReceived(), qint64(body.size()));
}

void TestDownloader::unreachableServerEndsTheTask() {
    // Nothing listens at this address, so the connection itself fails and no length or byte
    // arrives.
    DownloadRun run(HttpTestServer::unusedAddress());
    QTRY_COMPARE_WITH_TIMEOUT(run.endings.load(), 1, 10000);
    QVERIFY(!run.succeeded);
    QCOMPARE(run.failure(), QString("无法连接升级服务器"));
    QCOMPARE(run.announcedLength.load(), -1);
    QCOMPARE(run.downloader.bytesReceived(), 0);
}

// 10 bytes a second would keep the updater waiting for days: a transfer that stays under
// the least rate for the stall time ends as failed (the program waits 30 s; here 1 s).
void TestDownloader::tricklingServerIsGivenUp() {
    HttpTestServer server;
    // The body is held back and then released through sendBodyUpTo, one byte per 100 ms tick. That
    // is about 10 bytes a second, far under the 4096 the limits ask for, so after the 1 s stall
    // time fewer than 100 bytes have arrived.
    server.setReply({200, archiveBytes(100000)}, 0);
    qint64 sent = 0;
    QTimer trickle;
    connect(&trickle, &QTimer::timeout, [&] { server.sendBodyUpTo(sent += 1); });
    trickle.start(100);
    // The braces set the least rate and the stall time, which the expected text repeats as 4096
    // and 1.
    DownloadRun run(server.address(), {4096, 1});
    QTRY_COMPARE_WITH_TIMEOUT(run.endings.load(), 1, 10000);
    QVERIFY(!run.succeeded);
    QVERIFY2(run.failure().startsWith("下载太慢：连续 1 秒每秒不到 4096 字节"),
             qPrintable(run.failure()));
    QVERIFY(run.downloader.bytesReceived() < 100);
}

void TestDownloader::oversizedArchiveIsRefused_data() {
    QTest::addColumn<qint64>("declaredLength"); // -1: none sent
    QTest::addColumn<qint64>("maxArchiveBytes");
    QTest::addColumn<QString>("failure");
    // 1 << 30 is 1 GiB, reported as 1024 MB against the default bound, which the text gives as 256
    // MB. The second row sends no length and sets a bound of 1 << 20, so the refusal comes only
    // once the body passes 1 MB.
    QTest::newRow("declares 1 GiB") << (qint64(1) << 30) << DownloadLimits().maxArchiveBytes
                                    << QString("升级文件过大：服务器声明 1024 MB，上限为 256 MB");
    QTest::newRow("sends more than the bound, no length")
        << -1LL << (qint64(1) << 20) << QString("升级文件过大：超过了上限 1 MB");
}

// A server that claims or sends more than a program folder holds is refused, not waited for.
void TestDownloader::oversizedArchiveIsRefused() {
    QFETCH(qint64, declaredLength);
    QFETCH(qint64, maxArchiveBytes);
    QFETCH(QString, failure);
    HttpTestServer server;
    // 3 << 20 is 3 MB, more than the 1 MB bound of the second row.
    const QByteArray body = archiveBytes(3 << 20);
    server.setReply({200, body, declaredLength >= 0, declaredLength});
    DownloadLimits limits;
    limits.maxArchiveBytes = maxArchiveBytes;
    DownloadRun run(server.address(), limits);
    QTRY_COMPARE_WITH_TIMEOUT(run.endings.load(), 1, 10000);
    QVERIFY(!run.succeeded);
    QCOMPARE(run.failure(), failure);
    // A refused length is never passed on, not even the declared 1 GiB.
    QCOMPARE(run.announcedLength.load(), -1);
    QVERIFY(run.downloader.bytesReceived() <= maxArchiveBytes);
    QVERIFY(run.saved().size() <= maxArchiveBytes);
}

// A server that keeps just above the least rate is given up once the whole download has
// taken its time (the program allows 30 minutes; here 1 s).
void TestDownloader::downloadThatTakesTooLongIsGivenUp() {
    HttpTestServer server;
    server.setReply({200, archiveBytes(100000)}, 0);
    qint64 sent = 0;
    QTimer trickle;
    // 200 bytes per 100 ms is about 2000 bytes a second, over the least rate of 100, so only the 1
    // s bound on the whole download can end it. The 100000 bytes would take some 50 s to arrive.
    connect(&trickle, &QTimer::timeout, [&] { server.sendBodyUpTo(sent += 200); });
    trickle.start(100);
    DownloadLimits limits;
    limits.minBytesPerSecond = 100;
    limits.wholeSeconds = 1;
    DownloadRun run(server.address(), limits);
    QTRY_COMPARE_WITH_TIMEOUT(run.endings.load(), 1, 10000);
    QVERIFY(!run.succeeded);
    QCOMPARE(run.failure(), QString("下载超过 1 秒仍未完成，已停止"));
    QVERIFY(run.downloader.bytesReceived() < 100000);
}

// No request is made. Only the built address and the first header are checked, and both keep the
// given scheme and port.
void TestDownloader::httpsServerKeepsItsScheme() {
    QTemporaryDir folder;
    Downloader downloader("https://updates.example.org:8443", folder.path(), {});
    QCOMPARE(downloader.url(), QString("https://updates.example.org:8443/down/rarudi.zip"));
    QCOMPARE(downloader.requestHeaders().first(), QByteArray("Host: updates.example.org:8443"));
}

// Runs with a core event loop, which the timers and the in-process server need.
QTEST_GUILESS_MAIN(TestDownloader)
#include "test_downloader.moc"
