// SPDX-License-Identifier: MIT
// The updater's progress window against a real HTTP server on 127.0.0.1.
#include "tests/support/http_test_server.h"
#include "updater/updater_window.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Steps = QList<QPair<qint64, int>>; // body bytes sent, percentage then shown

namespace {

// The body served is no archive: the update fails, and the failure is noted, not shown.
UpdaterOptions quietOptions(QStringList &told) {
    // The lambda holds a reference to the caller's list, so that list must outlive every use of
    // these options; each test declares `told` before the window, so the window is destroyed
    // first.
    UpdaterOptions options;
    options.reportFailure = [&told](QWidget *, const QString &text) { told << text; };
    return options;
}

} // namespace

// Each slot builds its own local server, temporary folder and window, so no state passes from one
// test to the next.
class TestUpdaterWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheFormWhileWaiting();
    void percentageFollowsTheBytesReceived_data();
    void percentageFollowsTheBytesReceived();
    void failureIsToldOnceAndTheClinicSkipsItsCheck_data();
    void failureIsToldOnceAndTheClinicSkipsItsCheck();
};

void TestUpdaterWindow::showsTheFormWhileWaiting() {
    HttpTestServer server;
    // A second argument of 0 is also used in the trickle case below, where the body is then
    // released with sendBodyUpTo; this test never releases any bytes, so the download cannot get
    // past 0%.
    server.setReply({200, QByteArray(1000, 'x')}, 0);
    QTemporaryDir folder;
    QStringList told;
    UpdaterWindow window(folder.path(), server.address(), quietOptions(told));
    // The children are found by object name, so renaming them in the window makes the QVERIFY
    // below fail before any check runs.
    auto *bar = window.findChild<QProgressBar *>("进度条1");
    auto *label = window.findChild<QLabel *>("标签进度");
    auto *timer = window.findChild<QTimer *>("时钟");
    QVERIFY(bar && label && timer);

    // The form is laid out before show(): a 600 by 32 window at (50, 50), a bar that fills it
    // exactly, and a 200-wide label at x 233 laid over the bar.
    QCOMPARE(window.geometry(), QRect(50, 50, 600, 32));
    QCOMPARE(bar->geometry(), QRect(0, 0, 600, 32));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(label->geometry(), QRect(233, 7, 200, 20));
    QCOMPARE(label->text(), QString("等待下载..."));
    // The 100 ms timer is already running once the constructor returns, before the window is
    // shown.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);

    window.show();
    // QTRY_COMPARE polls, so the label only needs to switch from the waiting text to the 0%
    // progress text after a few timer ticks.
    QTRY_COMPARE(label->text(), QString("软件更新中，已下载：0%"));
    QCOMPARE(bar->value(), 0);
}

void TestUpdaterWindow::percentageFollowsTheBytesReceived_data() {
    QTest::addColumn<bool>("sendLength");
    QTest::addColumn<Steps>("steps");
    // The percentage is rounded, not truncated: 250 of 1000 gives 25, 755 gives 75.5 and is shown
    // as 76, and 999 gives 99.9 and is shown as 100 before the body is complete; without a length
    // the display stays at 0.
    QTest::newRow("length sent") << true << Steps{{250, 25}, {755, 76}, {999, 100}};
    QTest::newRow("no length sent") << false << Steps{{400, 0}, {999, 0}};
}

void TestUpdaterWindow::percentageFollowsTheBytesReceived() {
    QFETCH(bool, sendLength);
    QFETCH(Steps, steps);
    HttpTestServer server;
    // The third field says whether the server announces the body's length; without that length the
    // window has no total to divide by.
    server.setReply({200, QByteArray(1000, 'x'), sendLength}, 0);
    QTemporaryDir folder;
    QStringList told;
    UpdaterWindow window(folder.path(), server.address(), quietOptions(told));
    window.show();
    auto *bar = window.findChild<QProgressBar *>("进度条1");
    auto *label = window.findChild<QLabel *>("标签进度");
    QVERIFY(bar && label);

    // Each step releases bytes up to `sent` and waits for the label; it then waits 300 ms, three
    // timer intervals, to check that the display holds steady and that the bar agrees with the
    // label.
    for (const auto &[sent, percentage] : steps) {
        server.sendBodyUpTo(sent);
        const QString shown = QString("软件更新中，已下载：%1%").arg(percentage);
        QTRY_COMPARE(label->text(), shown);
        QTest::qWait(300); // the received bytes have long arrived: the display holds
        QCOMPARE(label->text(), shown);
        QCOMPARE(bar->value(), percentage);
    }

    // Releasing the rest finishes a body that is no archive, so the update fails and the window
    // hides; the 10 s timeout allows for the whole failure path.
    server.sendBodyUpTo(1000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    // Once the window has gone, its timer must have stopped too, so it no longer polls a finished
    // download.
    QVERIFY(!window.findChild<QTimer *>("时钟")->isActive());
    // The downloaded file must not be left in the folder after the failed update.
    QVERIFY(!QFile::exists(folder.filePath("rarudi.zip")));
}

void TestUpdaterWindow::failureIsToldOnceAndTheClinicSkipsItsCheck_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("trickle");
    QTest::addColumn<QString>("reason");
    // Each row fails in its own way: an HTTP error status, a 200 reply whose bytes come too
    // slowly, and a 200 reply whose body starts with the ZIP signature but is not a real archive.
    QTest::newRow("server error") << 500 << false << QString("升级服务器回答 HTTP 500");
    QTest::newRow("trickle") << 200 << true << QString("下载太慢");
    QTest::newRow("damaged archive") << 200 << false << QString("下载的文件不是 ZIP 压缩包");
}

// A failed update says why in one message and starts the installed clinic with the argument
// that makes it skip the update check, so the two programs do not start each other for ever.
void TestUpdaterWindow::failureIsToldOnceAndTheClinicSkipsItsCheck() {
    QFETCH(int, status);
    QFETCH(bool, trickle);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    // A shell script stands where the installed program is expected; it appends its arguments to
    // started.txt beside itself, so the test can see whether and how it was started.
    QFile clinic(folder.filePath("KorvanMedvessa"));
    QVERIFY(clinic.open(QIODevice::WriteOnly));
    clinic.write("#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/started.txt\"\n");
    clinic.close();
    // Without the owner's execute bit the updater could not run the script, and started.txt would
    // never appear.
    clinic.setPermissions(clinic.permissions() | QFile::ExeOwner);
    HttpTestServer server;
    // The trickle row passes 0, so bytes flow only through the timer below; the other rows pass
    // -1.
    server.setReply({status, "PK\x03\x04 not really an archive"}, trickle ? 0 : -1);
    qint64 sent = 0;
    QTimer trickling;
    // Each tick releases one more byte, which is ten bytes a second at the 100 ms interval.
    connect(&trickling, &QTimer::timeout, [&] { server.sendBodyUpTo(sent += 1); });
    if (trickle)
        trickling.start(100);
    QStringList told;
    UpdaterOptions options = quietOptions(told);
    // These download settings apply to every row; only the trickle row expects the too-slow reason
    // from them.
    options.download = {4096, 1};
    UpdaterWindow window(folder.path(), server.address(), options);
    window.show();

    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    // Exactly one message is expected, and it has to begin with the failure prefix followed by the
    // row's reason; text may follow the reason.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith("升级失败：" + reason), qPrintable(told[0]));
    // The program is started asynchronously after the window hides, so the test polls for its
    // output file.
    QTRY_COMPARE(QFile(folder.filePath("started.txt")).exists(), true);
    QFile started(folder.filePath("started.txt"));
    QVERIFY(started.open(QIODevice::ReadOnly));
    // A single line holding only "--after-update" shows that the program was started once, with
    // that argument alone.
    QCOMPARE(started.readAll(), QByteArray("--after-update\n"));
    QVERIFY(!QFile::exists(folder.filePath("rarudi.zip")));
}

QTEST_MAIN(TestUpdaterWindow)
#include "test_updater_window.moc"
