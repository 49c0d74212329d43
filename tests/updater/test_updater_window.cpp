// SPDX-License-Identifier: MIT
// The updater's progress window against a real HTTP server on 127.0.0.1.
#include "tests/updater/http_test_server.h"
#include "updater/updater_window.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Steps = QList<QPair<qint64, int>>; // body bytes sent, percentage then shown

class TestUpdaterWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheFormWhileWaiting();
    void percentageFollowsTheBytesReceived_data();
    void percentageFollowsTheBytesReceived();
};

void TestUpdaterWindow::showsTheFormWhileWaiting() {
    HttpTestServer server;
    server.setReply({200, QByteArray(1000, 'x')}, 0);
    QTemporaryDir folder;
    UpdaterWindow window(folder.path(), server.address());
    auto *bar = window.findChild<QProgressBar *>("进度条1");
    auto *label = window.findChild<QLabel *>("标签进度");
    auto *timer = window.findChild<QTimer *>("时钟");
    QVERIFY(bar && label && timer);

    QCOMPARE(window.geometry(), QRect(50, 50, 600, 32));
    QCOMPARE(bar->geometry(), QRect(0, 0, 600, 32));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(label->geometry(), QRect(233, 7, 200, 20));
    QCOMPARE(label->text(), QString("等待下载..."));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);

    window.show();
    QTRY_COMPARE(label->text(), QString("软件更新中，已下载：0%"));
    QCOMPARE(bar->value(), 0);
}

void TestUpdaterWindow::percentageFollowsTheBytesReceived_data() {
    QTest::addColumn<bool>("sendLength");
    QTest::addColumn<Steps>("steps");
    QTest::newRow("length sent") << true << Steps{{250, 25}, {755, 76}, {999, 100}};
    QTest::newRow("no length sent") << false << Steps{{400, 0}, {999, 0}};
}

void TestUpdaterWindow::percentageFollowsTheBytesReceived() {
    QFETCH(bool, sendLength);
    QFETCH(Steps, steps);
    HttpTestServer server;
    server.setReply({200, QByteArray(1000, 'x'), sendLength}, 0);
    QTemporaryDir folder;
    UpdaterWindow window(folder.path(), server.address());
    window.show();
    auto *bar = window.findChild<QProgressBar *>("进度条1");
    auto *label = window.findChild<QLabel *>("标签进度");
    QVERIFY(bar && label);

    for (const auto &[sent, percentage] : steps) {
        server.sendBodyUpTo(sent);
        const QString shown = QString("软件更新中，已下载：%1%").arg(percentage);
        QTRY_COMPARE(label->text(), shown);
        QTest::qWait(300); // the received bytes have long arrived: the display holds
        QCOMPARE(label->text(), shown);
        QCOMPARE(bar->value(), percentage);
    }

    server.sendBodyUpTo(1000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    QVERIFY(!window.findChild<QTimer *>("时钟")->isActive());
    QVERIFY(!QFile::exists(folder.filePath("rarudi.zip")));
}

QTEST_MAIN(TestUpdaterWindow)
#include "test_updater_window.moc"
